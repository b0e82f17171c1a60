// The pet-screen frame as a player gets it: the game in a real 450 x 810
// window (an Xvfb server of its own when there is no display), the process's
// CPU time per frame, all threads counted (a renderer's helper threads too):
// input, update, drawing and showing the frame. Every way the window can be
// drawn is measured, in interleaved rounds so all see the same machine:
// the engine's own choice, then for each renderer SDL offers here that
// renderer drawing the tree, and the engine's software path streamed to it.
// Budget: the engine's choice under 3 ms at the median (under 10 % of the
// 33-ms frame).
#include <SDL.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/figures.h"
#include "bench/support/own_display.h"
#include "bench/support/pet_screen_scene.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/sdl/window_backend.h"

namespace {

using engine::sdl::WindowBackend;

constexpr double kBudgetMs = 3.0;
constexpr int kRounds = 6;
constexpr int kFramesPerRound = 50;  // 300 frames a way of drawing
constexpr int kWarmUpFrames = 10;    // pictures fitted to the window's size, first textures

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double wallMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Way {
  std::string label;
  WindowBackend::Options options;
  std::string drawing;  // what the window settled on
  std::vector<double> cpu, wall;
  bool failed = false;
};

// One round of one way: a fresh window, a few frames to settle, then the
// frames that count. Each frame's CPU runs from its start to the next one's,
// so work a renderer leaves to its threads after showing the frame counts.
void runRound(Way& way, bench::PetScreenScene& scene) {
  std::string error;
  auto window = WindowBackend::open("VOXA-R9 bench", way.options, &error);
  if (!window) {
    if (!way.failed) std::printf("%s: cannot open (%s)\n", way.label.c_str(), error.c_str());
    way.failed = true;
    return;
  }
  way.drawing = window->drawingName();
  engine::hooks::setRenderer([&window] { window->drawAndPresent(); });
  auto frame = [&] {
    window->pumpEvents(scene.engine());
    scene.keepWalking();
    scene.engine().stepFrame();
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  double cpu0 = cpuMs(), wall0 = wallMs();
  for (int i = 0; i < kFramesPerRound; ++i) {
    frame();
    const double cpu1 = cpuMs(), wall1 = wallMs();
    way.cpu.push_back(cpu1 - cpu0);
    way.wall.push_back(wall1 - wall0);
    cpu0 = cpu1;
    wall0 = wall1;
  }
  engine::hooks::setRenderer({});
}

}  // namespace

// With an argument, only the ways whose label contains it are measured.
int main(int argc, char** argv) {
  engine::setConsoleEcho(false);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  bench::OwnDisplay display;
  if (!display.ok()) {
    std::printf("no display and no Xvfb to start: nothing measured\n");
    return 1;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::printf("cannot start SDL's video: %s\n", SDL_GetError());
    return 1;
  }
  std::printf("pet-screen frame in a %dx%d window on %s, %d frames a way in %d interleaved rounds\n",
              WindowBackend::kDefaultWidth, WindowBackend::kDefaultHeight, display.description().c_str(),
              kRounds * kFramesPerRound, kRounds);

  std::vector<Way> ways;
  ways.push_back({"the engine's choice", {}, {}, {}, {}, false});
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
    const std::string name = info.name;
    WindowBackend::Options drawn, streamed;
    drawn.drawing = WindowBackend::Drawing::Accelerated;
    drawn.renderDriver = name;
    streamed.drawing = WindowBackend::Drawing::Software;
    streamed.renderDriver = name;
    ways.push_back({name + " drawing the tree", drawn, {}, {}, {}, false});
    ways.push_back({"software path streamed to " + name, streamed, {}, {}, {}, false});
  }

  if (argc > 1) {
    const std::string only = argv[1];
    std::erase_if(ways, [&](const Way& w) { return w.label.find(only) == std::string::npos; });
  }
  int failures = 0;
  {
    bench::PetScreenScene scene;
    for (int round = 0; round < kRounds; ++round)
      for (Way& way : ways) runRound(way, scene);
  }
  for (const Way& way : ways) {
    if (way.cpu.empty()) continue;
    const bench::Spread cpu = bench::spreadOf(way.cpu), wall = bench::spreadOf(way.wall);
    const std::string what = way.label + " [" + way.drawing + "]";
    if (way.label == "the engine's choice") {
      failures += bench::reportAgainstBudget(what + ", CPU a frame", cpu, kBudgetMs, "ms") ? 0 : 1;
    } else {
      std::printf("%s, CPU a frame: %s min/median/p95\n", what.c_str(), bench::format(cpu, "ms").c_str());
    }
    std::printf("    wall a frame: %s min/median/p95\n", bench::format(wall, "ms").c_str());
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return failures == 0 ? 0 : 1;
}
