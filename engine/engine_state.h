#pragma once
// The state of one engine, shared by the engine's own modules.
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/transition_system.h"
#include "engine/core/engine_context.h"
#include "engine/core/listener_list.h"
#include "engine/core/module_state.h"
#include "engine/input/input_system.h"
#include "engine/time/timer_system.h"

namespace engine {

class Sprite;

struct EngineContext::State {
  std::uint64_t serial = 0;
  std::uint64_t frame = 0;     // frames of the run, suspensions included
  double nowMs = 0;            // game time: stands still while suspended
  std::uint64_t gameFrame = 0; // frames that advanced game time
  GroupPtr stage, overlay, nativeLayer;
  float actualContentHeight = 1152;  // the window backend sets it
  internal::TransitionSystem transitions;
  internal::TimerSystem timers;
  internal::InputSystem input;
  std::vector<std::weak_ptr<Sprite>> playingSprites;
  internal::ListenerList<std::function<void(const FrameEvent&)>> frameHooks;
  std::function<void()> renderer;
  std::vector<std::function<void()>> teardownHooks;
  std::vector<std::unique_ptr<internal::ModuleState>> modules;  // by slot
  std::vector<std::size_t> moduleOrder;  // the slots in the order they were made
};

namespace internal {
// The current engine's state, or null when no engine exists.
EngineContext::State* currentState();
// The current engine's clock, or 0 when no engine exists.
double nowMsOrZero();

// `fn(state)` on the current engine; without one, `none` (so that clean-up
// that runs after the engine is gone stays harmless).
template <class R, class Fn>
R onEngine(R none, Fn&& fn) {
  EngineContext::State* s = currentState();
  return s ? fn(*s) : none;
}
template <class Fn>
void onEngine(Fn&& fn) {
  if (EngineContext::State* s = currentState()) fn(*s);
}
}  // namespace internal

}  // namespace engine
