// One frame of the evolution cut-scene at its busiest: the particle stream
// at its peak (one particle a frame at full speed-up, shortly before the
// stream stops), the flicker toggling the two silhouettes, the black cover
// and the pet, plus a software render of the whole 640 x 1152 content area.
// Budget: 10 % of the 33-ms frame, 3.3 ms.
#include <memory>
#include <string>
#include <vector>

#include "battle/evolution.h"
#include "battle/evolution_timeline.h"
#include "battle/fight_finished.h"
#include "bench/frame_bench.h"
#include "engine/engine.h"

namespace {

using namespace battle::evolution;
// The peak: the speed-up has reached its ceiling and the interval its
// floor, until the stream stops.
constexpr double kPeakFromMs = kBaseMs + 2000, kPeakToMs = kStreamStopMs;

struct EvolutionScene {
  bench::TempFolder documents{"voxa-bench-evolution"};
  engine::EngineContext engine;
  bench::OffscreenRender render;
  double timelineStart = 0;

  EvolutionScene() {
    // An outlined old form (bublet) becoming an outlined new one (embrik).
    bench::startPetScreen(documents.path, {.species = "bublet", .level = 10, .happiness = 4});
    timelineStart = engine.nowMs() + kMoveToCentreMs;
    battle::voxavolve();
    while (engine.nowMs() < timelineStart + kPeakFromMs) engine.stepFrame();
    render.draw();  // textures made before anything is timed
  }
  ~EvolutionScene() {
    render.renderer.reset();
    battle::installFightFinished(nullptr);
    bench::endPetScreenRun();
  }
  bool atPeak() const { return engine.nowMs() < timelineStart + kPeakToMs; }
  void frame() {
    engine.stepFrame();
    render.draw();
  }
};

void BM_EvolutionPeakRenderOnly(benchmark::State& state) {
  EvolutionScene scene;
  for (auto _ : state) scene.render.draw();
  state.counters["objects"] = static_cast<double>(scene.render.renderer->lastStats().objects);
}
BENCHMARK(BM_EvolutionPeakRenderOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runFrameBenchmarks(argc, argv, [] {
    // Every frame of the peak, update and render, over several scenes.
    std::vector<double> ms;
    std::size_t mostObjects = 0;
    for (int run = 0; run < 8; ++run) {
      EvolutionScene scene;
      while (scene.atPeak()) {
        ms.push_back(bench::timeFrame([&] { scene.frame(); }));
        mostObjects = std::max(mostObjects, scene.render.renderer->lastStats().objects);
      }
    }
    const std::string what = "evolution peak frame (update + 640x1152 software render, " + std::to_string(ms.size()) +
                             " frames, up to " + std::to_string(mostObjects) + " objects drawn)";
    return bench::reportFrameTimes(what, std::move(ms));
  });
}
