#pragma once
// Touch handling shared by the care screens' buttons: a touch that begins
// beeps, a touch that ends acts, and the touch is taken.
#include <functional>

#include "app/sound_setting.h"
#include "engine/display/object.h"

namespace care {

inline bool beepThenAct(const engine::TouchEvent& event, const std::function<void()>& onRelease) {
  if (event.phase == engine::TouchPhase::Began) {
    app::playBeep();
  } else if (event.phase == engine::TouchPhase::Ended && onRelease) {
    onRelease();
  }
  return true;
}

// Takes a listener off an object (nothing when either is gone) and clears the id.
inline void detachListener(const engine::ObjectPtr& object, engine::ListenerId& id) {
  if (object && id) object->removeListener(id);
  id = 0;
}

}  // namespace care
