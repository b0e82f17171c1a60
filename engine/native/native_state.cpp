#include "engine/native/native_state.h"

#include "engine/core/engine_context.h"
#include "engine/display/display.h"

namespace engine::native::internal {

NativeState& nativeState() {
  if (NativeState* s = engine::internal::moduleState<NativeState>()) return *s;
  // Late clean-up with no engine (a field destroyed after it): nothing to keep.
  static NativeState none;
  none.alerts.clear();
  none.focus.reset();
  return none;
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

void NativeState::release() {
  // Moved out first: completion calls may own objects whose destruction runs
  // more engine code.
  auto closing = std::move(alerts);
  alerts.clear();
  focus.reset();
  for (const OpenAlert& a : closing) display::remove(a.view.lock());
}

}  // namespace engine::native::internal
