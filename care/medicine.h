#pragma once
// Medicine: a hurt pet is healed at the cost of one happiness, a sick one is
// cured and loses all of it, and a well pet turns the medicine down.
#include "engine/display/object.h"

namespace care {

// After the medical button has set isHealing, on the build in force.
void giveMedicine();

bool onMedicalButtonTouch(const engine::TouchEvent& event);

}  // namespace care
