// Start-up to the first frame shown: the game in a real window, run for one
// frame and closed (--frames 1), against a bare SDL program that opens the
// same window and shows one frame, each as a whole process from launch to
// exit, in interleaved pairs on one display (an Xvfb server of its own when
// there is none). Budget: the game within 1.3 x the bare program at the
// median of the pairs' ratios.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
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
  double wallMs = 0, cpuMs = 0;
  bool ok = false;
};

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

Run launch(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  Run run;
  pid_t pid = -1;
  const double t0 = nowMs();
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
      run.wallMs = nowMs() - t0;
      run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                  (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
      run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
  }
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
  std::vector<double> gameWall, bareWall, gameCpu, bareCpu, ratio;
  for (int i = 0; i < kPairs; ++i) {
    const Run g = launch(game), b = launch(bare);
    if (!g.ok || !b.ok) {
      std::printf("a run failed (game %s, bare %s)\n", g.ok ? "ok" : "failed", b.ok ? "ok" : "failed");
      continue;
    }
    gameWall.push_back(g.wallMs);
    bareWall.push_back(b.wallMs);
    gameCpu.push_back(g.cpuMs);
    bareCpu.push_back(b.cpuMs);
    ratio.push_back(g.wallMs / b.wallMs);
  }
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  if (ratio.empty()) return 1;
  std::printf("start-up to the first frame shown, on %s, %zu interleaved pairs:\n", display.description().c_str(),
              ratio.size());
  std::printf("  game (--frames 1): wall %s, CPU %s\n", bench::format(bench::spreadOf(gameWall), "ms").c_str(),
              bench::format(bench::spreadOf(gameCpu), "ms").c_str());
  std::printf("  bare SDL window:   wall %s, CPU %s\n", bench::format(bench::spreadOf(bareWall), "ms").c_str(),
              bench::format(bench::spreadOf(bareCpu), "ms").c_str());
  return bench::reportAgainstBudget("  game / bare, wall", bench::spreadOf(ratio), kBudgetRatio, "x") ? 0 : 1;
}
