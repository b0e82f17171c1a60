// The world on the largest map (the maze): one frame while the player walks
// (the engine's update with physics, the world step, and a software render
// of the 640 x 1152 content area; budget 10 % of the 33-ms frame), the load
// of that map (budget 50 ms), and the frames on which a step changes the
// tile and the misc store is written (budget 2 ms at p99).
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
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/tilemap/tile_engine.h"
#include "pet/pet_screen.h"
#include "save/save.h"
#include "services/notifications/recording_notifications.h"
#include "species/sheet_registry.h"
#include "world/loc_save.h"
#include "world/visit_state.h"
#include "world/world_shell.h"

namespace {

constexpr double kFrameBudgetMs = 33.3 * 0.10;
constexpr double kLoadBudgetMs = 50;
constexpr double kStepBudgetMs = 2;
constexpr const char* kLargestMap = "map/maze.tmx";

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "voxa-bench-world-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path = made;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

bool solidAt(const engine::tilemap::MapData& m, int column, int row) {
  if (column < 1 || row < 1 || column > m.width || row > m.height) return true;
  for (const auto& layer : m.layers) {
    if (layer.kind != engine::tilemap::LayerKind::Tiles) continue;
    const auto gid = layer.gids[static_cast<std::size_t>(row - 1) * m.width + (column - 1)] & ~engine::tilemap::kGidFlipMask;
    if (const auto* ts = m.tilesetFor(gid))
      if (const auto* p = ts->tileProperties(static_cast<int>(gid - ts->firstGid)))
        if (const auto* v = engine::tilemap::findProperty(*p, "solid"); v && *v == "true") return true;
  }
  return false;
}

struct WorldScene {
  TempFolder documents;
  engine::EngineContext engine;
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> target{nullptr, SDL_FreeSurface};
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> sdl{nullptr, SDL_DestroyRenderer};
  std::unique_ptr<engine::render::Renderer> renderer;
  world::Tile last{};
  int heading = 0;

  WorldScene() {
    engine::platform::setDocumentsDirectory(documents.path);
    services::notifications::setLocalNotifications(std::make_shared<services::notifications::RecordingNotifications>());
    save::loadStores(documents.path);
    species::loadSheetModules();
    battle::setUpGamesService();
    save::setSaveArray(save::speciesKeys[1], "embrik");
    save::setSaveArray(save::hungerKeys[1], 6);
    save::setNewSaveArray(world::kLocSaveEntry, {{"location", "maze"}, {"x", 44}, {"y", 2}});
    world::enterWorld();
    target.reset(SDL_CreateRGBSurfaceWithFormat(0, 640, 1152, 32, SDL_PIXELFORMAT_RGBA32));
    sdl.reset(SDL_CreateSoftwareRenderer(target.get()));
    renderer = std::make_unique<engine::render::Renderer>(sdl.get());
    renderer->setView(engine::render::letterbox(640, 1152));
    planRoute();
    last = {44, 2};
    frame();
  }
  ~WorldScene() {
    if (world::visit()) world::teardownWorld();
    renderer.reset();
    save::resetStores();
    services::notifications::setLocalNotifications(nullptr);
  }

  // The walk: a right-hand wall follower traced on the grid beforehand, one
  // direction per tile; the direction of the next tile is set while the
  // current move is under way (the order goes out as the move ends).
  std::vector<int> route;
  std::size_t reached = 0;
  void planRoute() {
    auto& v = world::currentVisit();
    const auto& m = *v.worldEngine->mapData();
    const auto t = v.worldEngine->spriteTile(v.playerSprite.get());
    static const int dx[] = {0, 1, 0, -1}, dy[] = {-1, 0, 1, 0};
    int c = t->column, r = t->row, heading = 2;
    for (int step = 0; step < 4000; ++step) {
      for (int k = 0; k < 4; ++k) {
        const int d = (heading + 1 + 4 - k) % 4;  // right, straight, left, back
        const int nc = c + dx[d], nr = r + dy[d];
        if (!solidAt(m, nc, nr) && !v.worldEngine->objectsAt(1, nc, nr)) {
          heading = d;
          c = nc;
          r = nr;
          break;
        }
      }
      route.push_back(heading);
    }
  }
  void steer() {
    static const char* names[] = {"0", "90", "180", "270"};
    auto& v = world::currentVisit();
    const int d = route[std::min(reached, route.size() - 1)];
    v.upHeld = d == 0;
    v.rightHeld = d == 1;
    v.downHeld = d == 2;
    v.leftHeld = d == 3;
    world::worldRun().movement = names[d];
  }
  bool tileChanged() {
    auto& v = world::currentVisit();
    const auto t = v.worldEngine->spriteTile(v.playerSprite.get());
    const world::Tile now{t->column, t->row};
    const bool changed = !(now == last);
    last = now;
    if (changed) ++reached;
    return changed;
  }
  void update() {
    steer();
    engine.stepFrame();
    tileChanged();
  }
  void frame() {
    update();
    renderer->drawFrame();
    SDL_RenderFlush(sdl.get());
  }
};

void BM_WorldFrameOnTheMaze(benchmark::State& state) {
  WorldScene scene;
  for (auto _ : state) scene.frame();
  state.counters["objects"] = static_cast<double>(scene.renderer->lastStats().objects);
}
BENCHMARK(BM_WorldFrameOnTheMaze)->Unit(benchmark::kMillisecond);

void BM_LoadTheLargestMap(benchmark::State& state) {
  engine::EngineContext engine;
  engine::tilemap::TileEngine tiles;
  tiles.enablePhysics(0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(tiles.loadMap(kLargestMap));
}
BENCHMARK(BM_LoadTheLargestMap)->Unit(benchmark::kMillisecond);

double percentile(std::vector<double> v, int p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, v.size() * p / 100)];
}

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// How long one write of the location record takes (the misc store's whole file).
void BM_WriteTheLocationRecord(benchmark::State& state) {
  WorldScene scene;
  int x = 0;
  for (auto _ : state) {
    world::locSave()["x"] = ++x % 50 + 1;  // changed bytes: a real write
    world::writeLocSave();
  }
}
BENCHMARK(BM_WriteTheLocationRecord)->Unit(benchmark::kMillisecond);

int reportBudgets() {
  std::vector<double> frames, steps, loads;
  {
    WorldScene scene;
    for (int i = 0; i < 900; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      const std::size_t before = scene.reached;
      scene.update();
      const double updateMs = msSince(t0);
      if (scene.reached != before) steps.push_back(updateMs);
      scene.renderer->drawFrame();
      SDL_RenderFlush(scene.sdl.get());
      frames.push_back(msSince(t0));
    }
  }
  {
    engine::EngineContext engine;
    engine::tilemap::TileEngine tiles;
    tiles.enablePhysics(0, 0);
    for (int i = 0; i < 20; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      tiles.loadMap(kLargestMap);
      loads.push_back(msSince(t0));
    }
  }
  const double frame = percentile(frames, 50), load = percentile(loads, 50), step = percentile(steps, 99);
  const bool ok = frame < kFrameBudgetMs && load < kLoadBudgetMs && step < kStepBudgetMs;
  std::printf("world frame on the maze (update + physics + 640x1152 software render): median %.3f ms, p95 %.3f ms (budget %.1f ms)\n",
              frame, percentile(frames, 95), kFrameBudgetMs);
  std::printf("load of %s: median %.3f ms (budget %.0f ms)\n", kLargestMap, load, kLoadBudgetMs);
  std::printf("frames whose step changed the tile (%zu): p99 %.3f ms (budget %.0f ms)\n", steps.size(), step, kStepBudgetMs);
  std::printf("%s\n", ok ? "OK" : "OVER");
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
  return reportBudgets();
}
