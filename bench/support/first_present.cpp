// Preloaded into a program that start-up is measured on: the first time the
// program shows a frame (SDL_UpdateWindowSurface or SDL_RenderPresent
// returns), the monotonic clock is written as decimal nanoseconds to the file
// descriptor named by VOXA_FIRST_PRESENT_FD. The same library goes into the
// game and into the bare program, so both are timed by the same rule.
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<bool> g_reported{false};

void reportOnce() {
  if (g_reported.exchange(true)) return;
  const char* fdText = std::getenv("VOXA_FIRST_PRESENT_FD");
  if (!fdText) return;
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  char line[32];
  const int n = std::snprintf(line, sizeof line, "%lld\n",
                              static_cast<long long>(t.tv_sec) * 1000000000LL + static_cast<long long>(t.tv_nsec));
  if (n > 0 && ::write(std::atoi(fdText), line, static_cast<size_t>(n)) < 0) {
    // Nothing to tell: the bench then sees no time and says so.
  }
}

template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static auto real = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  const int result = real ? real(window) : -1;
  reportOnce();
  return result;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static auto real = next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
  if (real) real(renderer);
  reportOnce();
}

}  // extern "C"
