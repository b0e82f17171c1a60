#pragma once
// The shake phase, the first thing a running battle shows: a black panel
// slides over the battle, READY and COUNT pass across it, the player shakes
// the phone during a five-second COUNT window, and the counted samples give
// the power value shown under "POWER" and kept as the battle's POWER_ADD.
// It ends by starting the first turn. The first COUNT ever shows a one-time
// tip (misc entry 2), which stops the window's clock until "OK".
#include <memory>

#include "battle/fight/battle_state.h"

namespace battle {

inline constexpr double kCountWindowMs = 5000;
inline constexpr double kShakeTipDelayMs = 500;
inline constexpr int kShakeTipShownIndex = 2;  // misc entry: the shake tip was shown
inline constexpr const char* kShakeTipText = "Shake during 'COUNT'";

// Runs the phase's twelve steps on the battle, then takeTurn.
void powerPhase(const std::shared_ptr<BattleState>& battle);

}  // namespace battle
