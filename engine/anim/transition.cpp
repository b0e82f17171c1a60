#include "engine/anim/transition.h"

#include "engine/engine_state.h"

namespace engine::transition {

Handle to(const ObjectPtr& object, Params params) {
  auto& s = EngineContext::current().state();
  return s.transitions.start(object, std::move(params), s.nowMs, s.frame);
}

// The calls below do nothing without an engine (late clean-up stays harmless).
void cancel(Handle handle) {
  if (auto* s = internal::currentState(); s && handle) s->transitions.cancel(handle.id);
}
void cancel(const ObjectPtr& object) {
  if (auto* s = internal::currentState(); s && object) s->transitions.cancelObject(object.get());
}
void pause(Handle handle) {
  if (auto* s = internal::currentState(); s && handle) s->transitions.pause(handle.id, s->nowMs);
}
void resume(Handle handle) {
  if (auto* s = internal::currentState(); s && handle) s->transitions.resume(handle.id, s->nowMs);
}
void pauseAll() {
  if (auto* s = internal::currentState()) s->transitions.pauseAll(s->nowMs);
}
void resumeAll() {
  if (auto* s = internal::currentState()) s->transitions.resumeAll(s->nowMs);
}
bool isActive(Handle handle) {
  auto* s = internal::currentState();
  return s && handle && s->transitions.isActive(handle.id);
}
std::size_t activeCount() {
  auto* s = internal::currentState();
  return s ? s->transitions.activeCount() : 0;
}

}  // namespace engine::transition
