// One frame of the evolution chart over the pet screen: the largest line
// (NIBBO, twelve sprites playing) open in its scroll view, the engine's
// update plus a software render of the whole 640 x 1152 content area.
// Budget: 10 % of the 33-ms frame, 3.3 ms.
#include <cstdio>
#include <memory>
#include <string>

#include "bench/frame_bench.h"
#include "chart/chart_screen.h"
#include "engine/engine.h"

namespace {

struct ChartScene {
  bench::TempFolder documents{"voxa-bench-chart"};
  engine::EngineContext engine;
  bench::OffscreenRender render;

  ChartScene() {
    bench::startPetScreen(documents.path, {});
    chart::showChart();
    // A tap on the first row (NIBBO) with the view at its top.
    const float rowY = engine::display::contentCenterY() - chart::kViewHeight / 2 + chart::kRowSpacing;
    engine.queueTouch(engine::TouchPhase::Began, 200, rowY);
    engine.stepFrame();
    engine.queueTouch(engine::TouchPhase::Ended, 200, rowY);
    engine.stepFrame();
    if (chart::chartView().line != 1) std::fprintf(stderr, "the NIBBO line did not open\n");
    frame();  // textures loaded before anything is timed
  }
  ~ChartScene() {
    render.renderer.reset();
    bench::endPetScreenRun();
  }

  void frame() {
    engine.stepFrame();
    render.draw();
  }
};

void BM_ChartLineFrame(benchmark::State& state) {
  ChartScene scene;
  for (auto _ : state) scene.frame();
  state.counters["sprites"] = static_cast<double>(chart::chartView().members.size());
  state.counters["objects"] = static_cast<double>(scene.render.renderer->lastStats().objects);
}
BENCHMARK(BM_ChartLineFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runFrameBenchmarks(argc, argv, [] {
    ChartScene scene;
    const std::string what = "chart frame, NIBBO line (" + std::to_string(chart::chartView().members.size()) +
                             " sprites playing) over the pet screen (update + 640x1152 software render)";
    return bench::reportFrameBudget(what, [&] { scene.frame(); });
  });
}
