#pragma once
// The pet's "refuse" reaction: it plays "refuse" while the food button (a
// starving pet) or the medical button (a sick or hurt pet) shakes; when the
// animation ends the pet stands at its home spot facing right ("wounded"
// when sick or hurt) and may walk again. The stats, food and battle buttons
// and feeding use it.
namespace care {

// The shake: from the button's home x to -15, +15, home, -15, +15, home.
inline constexpr double kShakeShortMs = 75, kShakeLongMs = 150;
inline constexpr float kShakeReach = 15;

// On the build in force (nothing while no pet screen stands).
void refuseCare();

}  // namespace care
