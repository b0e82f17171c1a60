/*
 * Forwards the public transition calls to the current engine's transition system, passing handles
 * as bare ids and adding the engine's clock where starting, pausing or resuming needs it.
 */
#include "engine/anim/transition.h"

#include "engine/engine_state.h"

namespace engine::transition {
using internal::onEngine;
using State = EngineContext::State;

Handle to(const ObjectPtr& object, Params params) {
  // Unlike the calls below, this one needs a live engine: current() aborts when none exists.
  auto& s = EngineContext::current().state();
  // The frame number keeps the new transition from moving before the next frame.
  return s.transitions.start(object, std::move(params), s.nowMs, s.frame);
}

// The calls below do nothing without an engine (late clean-up stays harmless).
void cancel(Handle h) {
  if (h) onEngine([&](State& s) { s.transitions.cancel(h.id); });
}
void cancel(const ObjectPtr& object) {
  if (object) onEngine([&](State& s) { s.transitions.cancelObject(object.get()); });
}
void pause(Handle h) {
  if (h) onEngine([&](State& s) { s.transitions.pause(h.id, s.nowMs); });
}
void resume(Handle h) {
  if (h) onEngine([&](State& s) { s.transitions.resume(h.id, s.nowMs); });
}
void pauseAll() {
  onEngine([](State& s) { s.transitions.pauseAll(s.nowMs); });
}
void resumeAll() {
  onEngine([](State& s) { s.transitions.resumeAll(s.nowMs); });
}
bool isActive(Handle h) {
  // An empty handle is answered here, without asking the engine.
  return h && onEngine(false, [&](State& s) { return s.transitions.isActive(h.id); });
}
std::size_t activeCount() {
  return onEngine(std::size_t{0}, [](State& s) { return s.transitions.activeCount(); });
}

}  // namespace engine::transition
