#include "engine/time/timer.h"

#include "engine/engine_state.h"

namespace engine::timer {

Handle after(double ms, std::function<void()> fn, int iterations) {
  auto& s = EngineContext::current().state();
  return {s.timers.start(ms, std::move(fn), iterations, s.nowMs, s.frame)};
}

// The calls below do nothing without an engine, so that clean-up code that
// runs late (a destructor after the engine is gone) stays harmless.
void cancel(Handle handle) {
  if (auto* s = internal::currentState(); s && handle) s->timers.cancel(handle.id);
}
void pause(Handle handle) {
  if (auto* s = internal::currentState(); s && handle) s->timers.pause(handle.id, s->nowMs);
}
void resume(Handle handle) {
  if (auto* s = internal::currentState(); s && handle) s->timers.resume(handle.id, s->nowMs);
}
bool isActive(Handle handle) {
  auto* s = internal::currentState();
  return s && handle && s->timers.isActive(handle.id);
}
bool isPaused(Handle handle) {
  auto* s = internal::currentState();
  return s && handle && s->timers.isPaused(handle.id);
}
std::size_t activeCount() {
  auto* s = internal::currentState();
  return s ? s->timers.activeCount() : 0;
}

}  // namespace engine::timer
