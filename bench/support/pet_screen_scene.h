#pragma once
// The pet screen as the frame benchmarks see it: a grown pet on its own
// documents folder, walking, with three droppings animating. The scene makes
// its own engine and takes it down with the screen.
#include "bench/frame_bench.h"
#include "engine/core/engine_context.h"

namespace bench {

class PetScreenScene {
 public:
  PetScreenScene();
  ~PetScreenScene();
  PetScreenScene(const PetScreenScene&) = delete;
  PetScreenScene& operator=(const PetScreenScene&) = delete;

  engine::EngineContext& engine() { return engine_; }
  // Restarts the walk when it has ended (it ends after 60 steps), so the pet
  // moves for the whole run.
  void keepWalking();
  // keepWalking, and a cleaning sweep and an experience award always under
  // way: the busiest the pet screen gets without a panel open.
  void keepBusy();

 private:
  TempFolder documents_{"voxa-bench-pet"};
  engine::EngineContext engine_;
  int busyFrames_ = 0;
};

}  // namespace bench
