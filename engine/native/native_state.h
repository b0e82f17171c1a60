#pragma once
// What the native UI keeps for the current engine: the open alerts and the
// field with keyboard focus. A new engine starts with none of either.
#include <memory>
#include <vector>

#include "engine/core/module_state.h"
#include "engine/native/native.h"

namespace engine::native::internal {

struct OpenAlert {
  AlertInfo info;
  AlertListener onComplete;
  std::weak_ptr<Group> view;  // owned by the native layer
  std::vector<std::weak_ptr<Object>> buttons;  // the keys, in button order
  std::vector<bool> armed;    // a touch began on button i and has not left the alert
};

struct NativeState : engine::internal::ModuleState {
  std::vector<OpenAlert> alerts;
  std::weak_ptr<TextField> focus;
  // The engine goes away: every alert and the focus are dropped unheard.
  void release() override;
};

// The state of the current engine (fresh when the engine is new). Without an
// engine, an empty state that keeps nothing.
NativeState& nativeState();

// True when the object and all its ancestors are shown and it hangs from the
// stage or the overlay; `alpha` gets the product of their alphas.
bool isShownOnScreen(const Object& object, float* alpha = nullptr);

}  // namespace engine::native::internal
