// One frame of the evolution chart over the pet screen: the largest line
// (NIBBO, twelve sprites playing) open in its scroll view, the engine's
// update plus a software render of the whole 640 x 1152 content area.
// Budget: 10 % of the 33-ms frame, 3.3 ms.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/games_service.h"
#include "chart/chart_screen.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "pet/pet_screen.h"
#include "save/save.h"
#include "services/notifications/recording_notifications.h"
#include "species/sheet_registry.h"

namespace {

constexpr double kBudgetMs = 33.3 * 0.10;

// A documents folder of its own, removed at the end.
struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "voxa-bench-chart-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path = made;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

struct ChartScene {
  TempFolder documents;
  engine::EngineContext engine;
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> target{nullptr, SDL_FreeSurface};
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> sdl{nullptr, SDL_DestroyRenderer};
  std::unique_ptr<engine::render::Renderer> renderer;

  ChartScene() {
    engine::platform::setDocumentsDirectory(documents.path);
    services::notifications::setLocalNotifications(
        std::make_shared<services::notifications::RecordingNotifications>());
    save::loadStores(documents.path);
    species::loadSheetModules();
    battle::setUpGamesService();
    save::setSaveArray(save::speciesKeys[1], "brastok");
    save::setSaveArray(save::levelKeys[1], 30);
    save::setSaveArray(save::hungerKeys[1], 6);
    pet::startGame();
    chart::showChart();
    // A tap on the first row (NIBBO) with the view at its top.
    const float rowY = 576 - chart::kViewHeight / 2 + chart::kRowSpacing;
    engine.queueTouch(engine::TouchPhase::Began, 200, rowY);
    engine.stepFrame();
    engine.queueTouch(engine::TouchPhase::Ended, 200, rowY);
    engine.stepFrame();
    if (chart::chartView().line != 1) std::fprintf(stderr, "the NIBBO line did not open\n");

    target.reset(SDL_CreateRGBSurfaceWithFormat(0, 640, 1152, 32, SDL_PIXELFORMAT_RGBA32));
    sdl.reset(SDL_CreateSoftwareRenderer(target.get()));
    renderer = std::make_unique<engine::render::Renderer>(sdl.get());
    renderer->setView(engine::render::letterbox(640, 1152));
    frame();  // textures loaded before anything is timed
  }
  ~ChartScene() {
    renderer.reset();
    save::resetStores();
    services::notifications::setLocalNotifications(nullptr);
  }

  void frame() {
    engine.stepFrame();
    renderer->drawFrame();
    SDL_RenderFlush(sdl.get());
  }
};

void BM_ChartLineFrame(benchmark::State& state) {
  ChartScene scene;
  for (auto _ : state) scene.frame();
  state.counters["sprites"] = static_cast<double>(chart::chartView().members.size());
  state.counters["objects"] = static_cast<double>(scene.renderer->lastStats().objects);
}
BENCHMARK(BM_ChartLineFrame)->Unit(benchmark::kMillisecond);

int reportBudget() {
  ChartScene scene;
  std::vector<double> ms;
  for (int i = 0; i < 300; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    scene.frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const double p95 = ms[ms.size() * 95 / 100];
  const bool ok = median < kBudgetMs;
  std::printf("chart frame, NIBBO line (%zu sprites) over the pet screen (update + 640x1152 software render): "
              "median %.3f ms, p95 %.3f ms (budget %.1f ms) %s\n",
              chart::chartView().members.size(), median, p95, kBudgetMs, ok ? "OK" : "OVER");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  engine::setConsoleEcho(false);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return reportBudget();
}
