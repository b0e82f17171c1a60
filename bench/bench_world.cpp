// The world on the largest map (the maze): one frame while the player walks
// (the engine's update with physics, the world step, and a software render
// of the 640 x 1152 content area; budget 10 % of the 33-ms frame), a frame
// in the busiest areas with every inhabitant's poller running (the same
// budget), the load
// of that map (budget 50 ms), and the frames on which a step changes the
// tile and the misc store is written (budget 2 ms at p99), beside the other
// updates and beside what one misc-store write costs the caller when it waits
// for the disk and when it is handed to the background writer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/frame_bench.h"
#include "bench/support/figures.h"
#include "engine/storage/storage.h"
#include "engine/tilemap/tile_engine.h"
#include "world/loc_save.h"
#include "world/world_tables.h"
#include "world/visit_state.h"
#include "world/world_shell.h"

namespace {

using bench::kFrameBudgetMs;
constexpr double kLoadBudgetMs = 50;
constexpr double kStepBudgetMs = 2;
constexpr const char* kLargestMap = "map/maze.tmx";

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
  bench::TempFolder documents{"voxa-bench-world"};
  engine::EngineContext engine;
  bench::OffscreenRender render;
  world::Tile last{};
  int heading = 0;

  WorldScene() {
    // As the battle menu opens the world: the pet screen goes first.
    bench::startPetScreen(documents.path, {.species = "embrik", .level = 3});
    pet::teardownGameScreen();
    save::setNewSaveArray(world::kLocSaveEntry, {{"location", "maze"}, {"x", 44}, {"y", 2}});
    world::enterWorld();
    planRoute();
    last = {44, 2};
    frame();
  }
  ~WorldScene() {
    if (world::visit()) world::teardownWorld();
    bench::endPetScreenRun();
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
    render.draw();
  }
};

void BM_WorldFrameOnTheMaze(benchmark::State& state) {
  WorldScene scene;
  for (auto _ : state) scene.frame();
  state.counters["objects"] = static_cast<double>(scene.render.renderer->lastStats().objects);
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

// The busiest areas: those with the most inhabitants, each a frame with
// every inhabitant's poller running (the player stands where no one sees
// it, so nobody stops to challenge), offscreen.
struct BusyArea {
  const char* area;
  world::Tile stand;
};

std::vector<BusyArea> busiestAreas() {
  std::map<std::string_view, int> counts;
  for (const auto& row : world::inhabitantTiles) ++counts[row.area];
  int most = 0;
  for (const auto& [area, n] : counts) most = std::max(most, n);
  // Where the player stands in each: a door's arrival, out of every sight line.
  static const std::map<std::string_view, world::Tile> stands{{"route1", {64, 8}}, {"maze", {44, 2}},
                                                              {"route3", {3, 30}}};
  std::vector<BusyArea> busiest;
  for (const auto& [area, n] : counts)
    if (n == most && stands.count(area)) busiest.push_back({area.data(), stands.at(area)});
  return busiest;
}

struct BusyAreaFrames {
  double median = 0, p95 = 0, updateMedian = 0;
  std::size_t inhabitants = 0;
  bool pollersRan = false;
};

BusyAreaFrames timeBusyArea(const BusyArea& a) {
  bench::TempFolder documents{"voxa-bench-world-busy"};
  engine::EngineContext engine;
  bench::OffscreenRender render;
  bench::startPetScreen(documents.path, {.species = "embrik", .level = 3});
  pet::teardownGameScreen();
  save::setNewSaveArray(world::kLocSaveEntry, {{"location", a.area}, {"x", a.stand.x}, {"y", a.stand.y}});
  world::enterWorld();
  std::vector<double> frames, updates;
  for (int i = 0; i < 330; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    engine.stepFrame();
    const double update = msSince(t0);
    render.draw();
    if (i < 30) continue;  // the first second settles the map's set-up
    updates.push_back(update);
    frames.push_back(msSince(t0));
  }
  BusyAreaFrames r{percentile(frames, 50), percentile(frames, 95), percentile(updates, 50),
                   world::currentVisit().worldPeople.size(), true};
  for (const auto& [index, p] : world::currentVisit().worldPeople) r.pollersRan = r.pollersRan && p->poller != 0;
  r.pollersRan = r.pollersRan && !world::currentVisit().npcLock;
  world::teardownWorld();
  bench::endPetScreenRun();
  return r;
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

// Wall and thread-CPU time of each sample. The wall time is what the frame
// waits (a flush to the device costs wall time, not CPU); the CPU time leaves
// out the moments this shared machine gave the processor to someone else.
struct Samples {
  std::vector<double> wall, cpu;
  template <class F>
  void time(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    cpu.push_back(bench::threadCpuMs(f));
    wall.push_back(msSince(t0));
  }
};

void printP99(const char* what, const Samples& s) {
  std::printf("%s (%zu): wall p50 %.3f ms, p99 %.3f ms, max %.3f ms; CPU p50 %.3f ms, p99 %.3f ms\n", what,
              s.wall.size(), percentile(s.wall, 50), percentile(s.wall, 99), percentile(s.wall, 100),
              percentile(s.cpu, 50), percentile(s.cpu, 99));
}

int reportBudgets() {
  std::vector<double> frames, loads;
  Samples steps, otherUpdates, plainWrites, backgroundWrites;
  {
    WorldScene scene;
    for (int i = 0; i < 1800; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      const std::size_t before = scene.reached;
      Samples update;
      update.time([&] { scene.update(); });
      Samples& into = scene.reached != before ? steps : otherUpdates;
      into.wall.push_back(update.wall.back());
      into.cpu.push_back(update.cpu.back());
      scene.render.draw();
      frames.push_back(msSince(t0));
    }
    // What one write of the misc store costs the caller, side by side: a
    // write that waits for the disk (as every store write did) and one
    // handed to the background writer (as they are now). Each round's bytes
    // differ, and the background write has landed before the next round.
    const auto file = scene.documents.path / "misc-copy.txt";
    for (int i = 0; i < 200; ++i) {
      world::locSave()["x"] = i % 50 + 1;
      const std::string bytes = save::newSaveArray().dump();
      plainWrites.time([&] { engine::storage::writeFileAtomically(file, bytes + " "); });
      backgroundWrites.time([&] { engine::storage::writeFileAtomically(file, bytes, nullptr, {.inBackground = true}); });
      engine::storage::flushPendingWrites();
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
  const double frame = percentile(frames, 50), load = percentile(loads, 50), step = percentile(steps.wall, 99);
  bool busyOk = true;
  std::vector<std::pair<BusyArea, BusyAreaFrames>> busy;
  for (const auto& a : busiestAreas()) {
    busy.push_back({a, timeBusyArea(a)});
    busyOk = busyOk && busy.back().second.median < kFrameBudgetMs && busy.back().second.pollersRan;
  }
  const bool ok = frame < kFrameBudgetMs && load < kLoadBudgetMs && step < kStepBudgetMs && busyOk && !busy.empty();
  std::printf("world frame on the maze (update + physics + 640x1152 software render): median %.3f ms, p95 %.3f ms (budget %.1f ms)\n",
              frame, percentile(frames, 95), kFrameBudgetMs);
  std::printf("load of %s: median %.3f ms (budget %.0f ms)\n", kLargestMap, load, kLoadBudgetMs);
  printP99("updates whose step changed the tile", steps);
  printP99("other updates, for comparison", otherUpdates);
  std::printf("updates whose step changed the tile: p99 %.3f ms of wall time (budget %.0f ms)\n", step, kStepBudgetMs);
  printP99("a misc-store write that waits for the disk", plainWrites);
  printP99("a misc-store write handed to the background", backgroundWrites);
  for (const auto& [a, f] : busy)
    std::printf("world frame in the busiest area %s (%zu inhabitants, pollers %s; update + 640x1152 software render): "
                "median %.3f ms, p95 %.3f ms (budget %.1f ms); the update alone: median %.3f ms\n",
                a.area, f.inhabitants, f.pollersRan ? "running" : "STOPPED", f.median, f.p95, kFrameBudgetMs,
                f.updateMedian);
  std::printf("%s\n", ok ? "OK" : "OVER");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) { return bench::runFrameBenchmarks(argc, argv, reportBudgets); }
