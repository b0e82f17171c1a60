// One frame of a run at its busiest: the level's own start with the track
// segment that lays out the most pieces (found by laying out every segment
// of the three levels once) coming down the track, the frame's update (the
// pieces' moves, the physics step with its contacts, the camera and the end
// test) and a software render of the 640 x 1152 content area, from the
// segment's layout until the run ends or its pieces have passed. Budget: 10 %
// of the 33-ms frame, 3.3 ms. Also level 3's start, every frame from the
// run's building through the entry glide to the end of its set-up, each
// frame's update and render, against the same budget. Also the physics world's step alone within
// those frames (Box2D's fixed steps, the bodies' objects kept in step, the
// contacts), the update alone and the render alone.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/frame_bench.h"
#include "engine/core/hooks.h"
#include "engine/physics/physics.h"
#include "pet/pet_screen_state.h"
#include "runner/dash_entry.h"
#include "runner/level_plan.h"
#include "runner/level_scripts.h"

namespace {

constexpr double kWatchMs = 5000;  // the densest segment's pieces have passed by then

struct Densest {
  int level = 1, segment = 1;
  std::size_t bodies = 0;
};

struct RunScene {
  bench::TempFolder documents{"voxa-bench-runner"};
  engine::EngineContext engine;
  bench::OffscreenRender render;
  runner::RunPtr run;

  // The physics world's step inside each frame: the engine runs its frame
  // hooks in the order they were added, and the run adds the world's.
  std::chrono::steady_clock::time_point stepStart{};
  double lastStepMs = 0;

  explicit RunScene(int level) {
    bench::startPetScreen(documents.path, {.species = "embrik", .level = 12});
    runner::installDashEntry();
    engine::hooks::addFrameHook([this](const engine::FrameEvent&) { stepStart = std::chrono::steady_clock::now(); });
    runner::startDash(level);
    engine::hooks::addFrameHook([this](const engine::FrameEvent&) {
      lastStepMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepStart).count();
    });
    run = runner::dashView().run;
  }
  ~RunScene() {
    render.renderer.reset();
    pet::teardownGameScreen();
    engine::physics::stop();
    bench::endPetScreenRun();
  }
  // Until the set-up is done, as a player's run would be.
  void settle() {
    while (!run->dashSetupDone && !run->ended) engine.stepFrame();
  }
  std::size_t bodies() const {
    const auto* w = engine::physics::world();
    return w ? w->bodyCount() : 0;
  }
  void frame() {
    engine.stepFrame();
    render.draw();
  }
};

Densest findDensest() {
  Densest best;
  for (int level = 1; level <= runner::kLastLevel; ++level)
    for (const auto& step : runner::levelSteps(level)) {
      RunScene scene(level);
      const std::size_t before = scene.bodies();
      runner::layOutSegment(*scene.run, level, step.segment);
      scene.engine.stepFrame();
      const std::size_t made = scene.bodies() - before;
      if (made > best.bodies) best = {level, step.segment, made};
    }
  return best;
}

Densest& densest() {
  static Densest d = findDensest();
  return d;
}

// The densest segment laid out once the run is set up.
struct BusyRun : RunScene {
  double until = 0;
  BusyRun() : RunScene(densest().level) {
    settle();
    runner::layOutSegment(*run, densest().level, densest().segment);
    render.draw();  // textures made before anything is timed
    until = engine.nowMs() + kWatchMs;
  }
  bool busy() const { return !run->ended && engine.nowMs() < until; }
};

constexpr int kStartLevel = 3;

// The frames of a level's start (glide and set-up), each update + render.
std::vector<double> startFrames(int level) {
  RunScene scene(level);
  std::vector<double> ms;
  while (!scene.run->dashSetupDone && !scene.run->ended)
    ms.push_back(bench::timeFrame([&] { scene.frame(); }));
  return ms;
}

void BM_RunStartFrames(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(startFrames(kStartLevel).size());
}
BENCHMARK(BM_RunStartFrames)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RunFrameUpdateAndRender(benchmark::State& state) {
  BusyRun scene;
  for (auto _ : state) {
    if (!scene.busy()) {
      state.SkipWithError("the run ended before the timing did");
      break;
    }
    scene.frame();
  }
}
BENCHMARK(BM_RunFrameUpdateAndRender)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_RunFrameRenderAlone(benchmark::State& state) {
  BusyRun scene;
  for (auto _ : state) scene.render.draw();
  const auto stats = scene.render.renderer->lastStats();
  state.counters["copies"] = static_cast<double>(stats.copies);
  state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(BM_RunFrameRenderAlone)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
  return bench::runFrameBenchmarks(argc, argv, [] {
    std::vector<double> frames, updates, renders, steps;
    std::size_t mostBodies = 0, mostObjects = 0;
    for (int i = 0; i < 8; ++i) {
      BusyRun scene;
      while (scene.busy()) {
        const double update = bench::timeFrame([&] { scene.engine.stepFrame(); });
        const double render = bench::timeFrame([&] { scene.render.draw(); });
        updates.push_back(update);
        steps.push_back(scene.lastStepMs);
        renders.push_back(render);
        frames.push_back(update + render);
        mostBodies = std::max(mostBodies, scene.bodies());
        mostObjects = std::max(mostObjects, scene.render.renderer->lastStats().objects);
      }
    }
    const auto& d = densest();
    const auto print = [](const char* what, std::vector<double> ms) {
      if (ms.empty()) return;
      std::sort(ms.begin(), ms.end());
      std::printf("%s: median %.3f ms, p95 %.3f ms\n", what, ms[ms.size() / 2], ms[ms.size() * 95 / 100]);
    };
    print("physics world step alone (Box2D's fixed steps, the bodies' objects kept in step, the contacts)", steps);
    print("run frame, update alone (with the physics step)", updates);
    print("run frame, render alone", renders);
    const std::string what = "run frame at its busiest (level " + std::to_string(d.level) + " segment " +
                             std::to_string(d.segment) + ", " + std::to_string(d.bodies) +
                             " bodies laid out; update with physics + 640x1152 software render, " +
                             std::to_string(frames.size()) + " frames, up to " + std::to_string(mostBodies) +
                             " bodies and " + std::to_string(mostObjects) + " objects drawn)";
    int over = bench::reportFrameTimes(what, std::move(frames));
    std::vector<double> start;
    for (int i = 0; i < 4; ++i) {
      const std::vector<double> one = startFrames(kStartLevel);
      start.insert(start.end(), one.begin(), one.end());
    }
    const std::size_t count = start.size();
    over += bench::reportFrameTimes("level " + std::to_string(kStartLevel) + "'s start (entry glide and set-up, " +
                                        std::to_string(count) + " frames of 4 starts; update + 640x1152 software render)",
                                    std::move(start));
    return over;
  });
}
