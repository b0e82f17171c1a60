// Start-up to the first frame shown: the game in a real window, run for one
// frame and closed (--frames 1), against a bare SDL program that opens the
// same window and shows one frame through the window's surface, as the game
// does on a machine without a graphics card. Each is timed from its launch to
// the return of its first present (a preloaded library reports the moment),
// and as a whole process to its exit, in interleaved pairs on one display (an
// Xvfb server of its own when there is none). Budget: the game's first frame
// within 1.3 x the bare program's at the median of the pairs' ratios.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/figures.h"
#include "bench/support/own_display.h"

extern char** environ;

namespace {

constexpr int kPairs = 15;
constexpr double kBudgetRatio = 1.3;

struct Run {
  double firstFrameMs = 0, wallMs = 0, cpuMs = 0;
  bool ok = false;
};

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The first line the preloaded library wrote: the moment of the first
// present, in ns of the monotonic clock; negative when there is none.
double readFirstPresentMs(int fd) {
  std::string text;
  char buffer[64];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  if (text.empty()) return -1;
  return std::strtod(text.c_str(), nullptr) / 1e6;
}

Run launch(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int report[2];
  if (::pipe(report) != 0) return {};
  // The child inherits the pipe's writing end and is told its number.
  std::vector<std::string> env{std::string("VOXA_FIRST_PRESENT_FD=") + std::to_string(report[1]),
                               std::string("LD_PRELOAD=") + VOXA_FIRST_PRESENT_LIBRARY};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "VOXA_FIRST_PRESENT_FD=", 22) != 0)
      env.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&quiet, report[0]);
  Run run;
  pid_t pid = -1;
  const double t0 = nowMs();
  const bool spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data()) == 0;
  ::close(report[1]);
  if (spawned) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
      run.wallMs = nowMs() - t0;
      run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                  (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
      const double presentedMs = readFirstPresentMs(report[0]);
      run.firstFrameMs = presentedMs - t0;
      run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && presentedMs > 0;
    }
  }
  ::close(report[0]);
  posix_spawn_file_actions_destroy(&quiet);
  return run;
}

}  // namespace

int main() {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  bench::OwnDisplay display;
  if (!display.ok()) {
    std::printf("no display and no Xvfb to start: nothing measured\n");
    return 1;
  }
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "voxa-bench-startup";
  std::filesystem::create_directories(data);
  const std::vector<std::string> game{VOXA_GAME_BINARY, "--frames", "1", "--data-dir", data.string()};
  const std::vector<std::string> bare{VOXA_BARE_WINDOW_BINARY};
  launch(game);  // the first run makes the save files; a warm-up for both
  launch(bare);
  std::vector<double> gameFirst, bareFirst, gameWall, bareWall, gameCpu, bareCpu, ratio, wholeRatio;
  for (int i = 0; i < kPairs; ++i) {
    const Run g = launch(game), b = launch(bare);
    if (!g.ok || !b.ok) {
      std::printf("a run failed or showed no frame (game %s, bare %s)\n", g.ok ? "ok" : "failed",
                  b.ok ? "ok" : "failed");
      continue;
    }
    gameFirst.push_back(g.firstFrameMs);
    bareFirst.push_back(b.firstFrameMs);
    gameWall.push_back(g.wallMs);
    bareWall.push_back(b.wallMs);
    gameCpu.push_back(g.cpuMs);
    bareCpu.push_back(b.cpuMs);
    ratio.push_back(g.firstFrameMs / b.firstFrameMs);
    wholeRatio.push_back(g.wallMs / b.wallMs);
  }
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  if (ratio.empty()) return 1;
  std::printf("start-up to the first frame shown, on %s, %zu interleaved pairs:\n", display.description().c_str(),
              ratio.size());
  std::printf("  game (--frames 1): first frame %s, whole process %s, CPU %s\n",
              bench::format(bench::spreadOf(gameFirst), "ms").c_str(),
              bench::format(bench::spreadOf(gameWall), "ms").c_str(),
              bench::format(bench::spreadOf(gameCpu), "ms").c_str());
  std::printf("  bare SDL window:   first frame %s, whole process %s, CPU %s\n",
              bench::format(bench::spreadOf(bareFirst), "ms").c_str(),
              bench::format(bench::spreadOf(bareWall), "ms").c_str(),
              bench::format(bench::spreadOf(bareCpu), "ms").c_str());
  std::printf("  game / bare, whole process: %s min/median/p95 (no budget: the game also saves and closes)\n",
              bench::format(bench::spreadOf(wholeRatio), "x").c_str());
  return bench::reportAgainstBudget("  game / bare, first frame shown", bench::spreadOf(ratio), kBudgetRatio, "x")
             ? 0
             : 1;
}
