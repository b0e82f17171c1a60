// One frame of the pet screen offscreen: the engine's update (timers,
// transitions, sprites, listeners) with the pet walking and three droppings
// animating, plus the software render of the whole 640 x 1152 content area
// that headless screenshots use. Budget: 5 % of the 33-ms frame, 1.67 ms.
// Also the update alone on a busy screen (a walk, a cleaning sweep and an
// experience award under way), against the same budget it is a part of.
// The figures come from interleaved rounds (a frame, then a busy update,
// and again) so both see the same machine.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/frame_bench.h"
#include "bench/support/figures.h"
#include "bench/support/pet_screen_scene.h"
#include "engine/core/log.h"
#include "engine/render/canvas.h"

namespace {

constexpr double kBudgetMs = 33.3 * 0.05;

struct Scene {
  bench::PetScreenScene pet;
  std::unique_ptr<engine::render::Canvas> canvas = engine::render::Canvas::make(640, 1152);

  Scene() { frame(); }  // textures loaded before anything is timed
  void updateOnly() {
    pet.keepWalking();
    pet.engine().stepFrame();
  }
  void busyUpdate() {
    pet.keepBusy();
    pet.engine().stepFrame();
  }
  void renderOnly() { canvas->draw(); }
  void frame() {
    updateOnly();
    renderOnly();
  }
};

void BM_PetScreenFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.frame();
  state.counters["objects"] = static_cast<double>(scene.canvas->renderer().lastStats().objects);
}
BENCHMARK(BM_PetScreenFrame)->Unit(benchmark::kMillisecond);

void BM_PetScreenBusyUpdateOnly(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.busyUpdate();
}
BENCHMARK(BM_PetScreenBusyUpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_PetScreenRenderOnly(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.renderOnly();
}
BENCHMARK(BM_PetScreenRenderOnly)->Unit(benchmark::kMillisecond);

template <class F>
double timeMs(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

int reportBudget() {
  std::vector<double> frames, busy;
  double objects = 0, transitions = 0, timers = 0;
  int failures = 0;
  // One engine at a time: rounds alternate between a quiet scene's frames and
  // a busy scene's updates, each scene made afresh for its turn.
  constexpr int kRounds = 6, kFramesPerRound = 50;
  for (int round = 0; round < kRounds; ++round) {
    {
      Scene scene;
      for (int i = 0; i < kFramesPerRound; ++i) frames.push_back(timeMs([&] { scene.frame(); }));
    }
    {
      Scene scene;
      for (int i = 0; i < kFramesPerRound; ++i) {
        busy.push_back(timeMs([&] { scene.busyUpdate(); }) * 1000);
        const engine::LiveCounts live = scene.pet.engine().liveCounts();
        objects += static_cast<double>(live.objects);
        transitions += static_cast<double>(live.transitions);
        timers += static_cast<double>(live.timers);
      }
    }
  }
  failures += bench::reportAgainstBudget("pet-screen frame (update + 640x1152 software render)",
                                         bench::spreadOf(frames), kBudgetMs, "ms") ? 0 : 1;
  const double n = static_cast<double>(busy.size());
  char what[200];
  std::snprintf(what, sizeof what,
                "busy pet-screen update alone (walk, sweep, award; on average %.0f objects, %.1f transitions, %.1f "
                "timers)",
                objects / n, transitions / n, timers / n);
  failures += bench::reportAgainstBudget(what, bench::spreadOf(busy), kBudgetMs * 1000, "us") ? 0 : 1;
  return failures;
}

}  // namespace

int main(int argc, char** argv) { return bench::runFrameBenchmarks(argc, argv, [] { return reportBudget(); }); }
