#pragma once
// One turn: the attacker winds up, a shot flies across the screen in
// 1000 ms, the defender may dodge it inside a window near its end (the
// player by a well-timed first tap on the pet, which spends a dodge square;
// the opponent by chance, rolled every frame in its window), and a hit goes
// on to the damage. Turns alternate strictly after the first, which the
// faster side takes (the player on equal speeds).
#include <memory>
#include <string_view>

#include "battle/fight/battle_state.h"

namespace battle {

inline constexpr float kAllyY = 1060;
inline constexpr double kWindUpMs = 1200, kBrastokWindUpMs = 1100;
inline constexpr double kFlightMs = 1000;
inline constexpr double kNextTurnAfterMissMs = 250, kStandAfterMissMs = 1500;
inline constexpr int kDodgeTipShownIndex = 1;  // misc entry: the dodge tip was shown
inline constexpr const char* kDodgeTipText =
    "Tap your Zindle right before the enemy attack hits to dodge. One try per attack.";

// The x of a species in the battle layout; a key the table lacks is placed
// as the catalogue's fallback species is.
float battleXFor(std::string_view species);

// A side's speed: base + level x gain of its own species records.
double speedOf(const Fighter& side);

// Runs the attack of the side named by whoGoes.
void takeTurn(const std::shared_ptr<BattleState>& battle);
void attackFunction(const std::shared_ptr<BattleState>& battle);

}  // namespace battle
