#pragma once
// What the frame benchmarks share: a documents folder of their own, a pet
// screen built over fresh save stores, a 640 x 1152 software render target
// with the game's renderer, the timing of 300 frames against the budget
// (10 % of the 33-ms frame), and main's set-up.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/games_service.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/storage/storage.h"
#include "pet/pet_screen.h"
#include "save/save.h"
#include "services/notifications/recording_notifications.h"
#include "species/sheet_registry.h"

namespace bench {

inline constexpr double kFrameBudgetMs = 33.3 * 0.10;

// A fresh folder, removed at the end.
struct TempFolder {
  std::filesystem::path path;
  explicit TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (char* made = ::mkdtemp(pattern.data())) path = made;
  }
  ~TempFolder() {
    engine::storage::flushPendingWrites();  // writes still waiting land before the folder goes
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

struct StoredPet {
  std::string species = "brastok";
  int level = 30, hunger = 6, happiness = 6, droppings = 0;
};

// Fresh save stores in `documents` holding the pet in slot 1, and the pet
// screen built over them (the engine must exist).
inline void startPetScreen(const std::filesystem::path& documents, const StoredPet& pet) {
  engine::platform::setDocumentsDirectory(documents);
  services::notifications::setLocalNotifications(std::make_shared<services::notifications::RecordingNotifications>());
  save::loadStores(documents);
  species::loadSheetModules();
  battle::setUpGamesService();
  save::setSaveArray(save::speciesKeys[1], pet.species);
  save::setSaveArray(save::levelKeys[1], pet.level);
  save::setSaveArray(save::hungerKeys[1], pet.hunger);
  save::setSaveArray(save::happinessKeys[1], pet.happiness);
  save::setSaveArray(save::poopKeys[1], pet.droppings);
  pet::startGame();
}

// Lets go of the stores and services that startPetScreen set up.
inline void endPetScreenRun() {
  save::resetStores();
  services::notifications::setLocalNotifications(nullptr);
}

// The whole content area drawn in software, as the headless runs draw it.
struct OffscreenRender {
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> target{nullptr, SDL_FreeSurface};
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> sdl{nullptr, SDL_DestroyRenderer};
  std::unique_ptr<engine::render::Renderer> renderer;

  OffscreenRender() {
    target.reset(SDL_CreateRGBSurfaceWithFormat(0, 640, 1152, 32, SDL_PIXELFORMAT_RGBA32));
    sdl.reset(SDL_CreateSoftwareRenderer(target.get()));
    renderer = std::make_unique<engine::render::Renderer>(sdl.get());
    renderer->setTargetSurface(target.get());
    renderer->setView(engine::render::letterbox(640, 1152));
  }
  void draw() {
    renderer->drawFrame();
    SDL_RenderFlush(sdl.get());
  }
};

// How long one call of `frame` takes, in ms.
inline double timeFrame(const std::function<void()>& frame) {
  const auto t0 = std::chrono::steady_clock::now();
  frame();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Prints the median and the 95th percentile of frame times against the
// budget; 0 when the median is within it.
inline int reportFrameTimes(const std::string& what, std::vector<double> ms) {
  if (ms.empty()) return 1;
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const double p95 = ms[ms.size() * 95 / 100];
  const bool ok = median < kFrameBudgetMs;
  std::printf("%s: median %.3f ms, p95 %.3f ms (budget %.1f ms) %s\n", what.c_str(), median, p95, kFrameBudgetMs,
              ok ? "OK" : "OVER");
  return ok ? 0 : 1;
}

// Times 300 frames and reports them against the budget.
inline int reportFrameBudget(const std::string& what, const std::function<void()>& frame) {
  std::vector<double> ms;
  for (int i = 0; i < 300; ++i) ms.push_back(timeFrame(frame));
  return reportFrameTimes(what, std::move(ms));
}

// main's body: offscreen video, silent audio, the registered benchmarks,
// then the budget report.
inline int runFrameBenchmarks(int argc, char** argv, const std::function<int()>& report) {
  engine::setConsoleEcho(false);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return report();
}

}  // namespace bench
