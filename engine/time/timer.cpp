#include "engine/time/timer.h"

#include "engine/engine_state.h"

namespace engine::timer {
using internal::onEngine;
using State = EngineContext::State;

Handle after(double ms, std::function<void()> fn, int iterations) {
  auto& s = EngineContext::current().state();
  return {s.timers.start(ms, std::move(fn), iterations, s.nowMs, s.frame)};
}

// The calls below do nothing without an engine, so that clean-up code that
// runs late (a destructor after the engine is gone) stays harmless.
void cancel(Handle h) {
  if (h) onEngine([&](State& s) { s.timers.cancel(h.id); });
}
void pause(Handle h) {
  if (h) onEngine([&](State& s) { s.timers.pause(h.id, s.nowMs); });
}
void resume(Handle h) {
  if (h) onEngine([&](State& s) { s.timers.resume(h.id, s.nowMs); });
}
bool isActive(Handle h) {
  return h && onEngine(false, [&](State& s) { return s.timers.isActive(h.id); });
}
bool isPaused(Handle h) {
  return h && onEngine(false, [&](State& s) { return s.timers.isPaused(h.id); });
}
std::size_t activeCount() {
  return onEngine(std::size_t{0}, [](State& s) { return s.timers.activeCount(); });
}

}  // namespace engine::timer
