// One frame of the pet screen: the engine's update (timers, transitions,
// sprites, listeners) with the pet walking and three droppings animating,
// plus a software render of the whole 640 x 1152 content area. Budget: 10 %
// of the 33-ms frame, 3.3 ms.
#include <memory>

#include "bench/frame_bench.h"
#include "engine/engine.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen_state.h"

namespace {

struct PetScreenScene {
  bench::TempFolder documents{"voxa-bench-pet"};
  engine::EngineContext engine;
  bench::OffscreenRender render;

  PetScreenScene() {
    bench::startPetScreen(documents.path, {.droppings = 3});
    pet::walkStep();
    frame();  // textures loaded before anything is timed
  }
  ~PetScreenScene() {
    render.renderer.reset();
    bench::endPetScreenRun();
  }

  void updateOnly() {
    // The walk ends after 60 steps; keep the pet moving for the whole run.
    if (pet::build().walkSteps == 0) pet::walkStep();
    engine.stepFrame();
  }
  void renderOnly() { render.draw(); }
  void frame() {
    updateOnly();
    renderOnly();
  }
};

void BM_PetScreenFrame(benchmark::State& state) {
  PetScreenScene scene;
  for (auto _ : state) scene.frame();
  state.counters["objects"] = static_cast<double>(scene.render.renderer->lastStats().objects);
}
BENCHMARK(BM_PetScreenFrame)->Unit(benchmark::kMillisecond);

void BM_PetScreenUpdateOnly(benchmark::State& state) {
  PetScreenScene scene;
  for (auto _ : state) scene.updateOnly();
}
BENCHMARK(BM_PetScreenUpdateOnly)->Unit(benchmark::kMillisecond);

void BM_PetScreenRenderOnly(benchmark::State& state) {
  PetScreenScene scene;
  for (auto _ : state) scene.renderOnly();
}
BENCHMARK(BM_PetScreenRenderOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runFrameBenchmarks(argc, argv, [] {
    PetScreenScene scene;
    return bench::reportFrameBudget("pet-screen frame (update + 640x1152 software render)", [&] { scene.frame(); });
  });
}
