#include "engine/native/native_state.h"

#include "engine/core/engine_context.h"
#include "engine/core/hooks.h"
#include "engine/display/display.h"

namespace engine::native::internal {

NativeState& nativeState() {
  static NativeState state;
  if (EngineContext::exists()) {
    const std::uint64_t serial = hooks::contextSerial();
    if (state.serial != serial) {
      // A new engine: what the previous one left behind is dropped unseen.
      state = NativeState{};
      state.serial = serial;
    }
  }
  return state;
}

bool isShownOnScreen(const Object& object, float* alpha) {
  float a = 1;
  const Object* top = &object;
  for (const Object* o = &object; o; o = o->parent().get()) {
    if (o->isRemoved() || !o->isVisible || o->alpha <= 0) return false;
    a *= o->alpha;
    top = o;
  }
  if (alpha) *alpha = a;
  if (!EngineContext::exists()) return false;
  return top == display::stage().get() || top == display::overlay().get();
}

void reset() {
  // Moved out first: completion calls may own objects whose destruction runs
  // more engine code.
  NativeState old = std::move(nativeState());
  nativeState() = NativeState{};
  nativeState().serial = old.serial;
  if (!EngineContext::exists()) return;
  for (const OpenAlert& a : old.alerts) display::remove(a.view.lock());
}

}  // namespace engine::native::internal
