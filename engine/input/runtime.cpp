// The runtime-wide listeners of the current engine.
#include "engine/engine_state.h"
#include "engine/input/events.h"

namespace engine::runtime {
namespace {
internal::InputSystem& input() { return EngineContext::current().state().input; }
}  // namespace

ListenerId addEnterFrameListener(FrameListener fn) { return input().frame.add(std::move(fn)); }
ListenerId addKeyListener(KeyListener fn) { return input().keys.add(std::move(fn)); }
ListenerId addSystemListener(SystemListener fn) { return input().system.add(std::move(fn)); }
ListenerId addAccelerometerListener(AccelerometerListener fn) { return input().accelerometer.add(std::move(fn)); }
ListenerId addTouchListener(TouchListener fn) { return input().touch.add(std::move(fn)); }

bool removeListener(ListenerId id) {
  // Safe while the engine is being taken down or after it is gone.
  auto* s = internal::currentState();
  return s && id != 0 && s->input.removeRuntimeListener(id);
}

void setFocus(const ObjectPtr& object, std::uint64_t touchId) {
  if (auto* s = internal::currentState()) s->input.setFocus(object, touchId);
}

double getTimer() { return internal::nowMsOrZero(); }

std::uint64_t frameCount() {
  auto* s = internal::currentState();
  return s ? s->frame : 0;
}

}  // namespace engine::runtime
