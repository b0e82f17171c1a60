#pragma once
// The pet's "refuse" reaction: it plays "refuse" while the food button (a
// starving pet) or the medical button (a sick or hurt pet) shakes; when the
// animation ends the pet stands at its home spot facing right ("wounded"
// when sick or hurt) and may walk again. The stats, food and battle buttons
// and feeding use it.
#include "pet/button_gates.h"

namespace care {

// The shake: from the button's home x to -15, +15, home, -15, +15, home.
inline constexpr double kShakeShortMs = 75, kShakeLongMs = 150;
inline constexpr float kShakeReach = 15;

// On the build in force (nothing while no pet screen stands).
void refuseCare();

// The gate of a care button's release: false when a mode flag holds the
// button, or when the pet is sick or hurt (it refuses: refuseCare runs).
bool mayCareFor(pet::ActionButton button);

}  // namespace care
