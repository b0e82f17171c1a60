#pragma once
// A hit's damage, the drain of the defender's health bar and the decision
// that follows: the next turn, a win or a loss.
#include <memory>

#include "battle/fight/battle_rules.h"
#include "battle/fight/battle_state.h"

namespace battle {

inline constexpr double kDrainStepMs = 2;
inline constexpr double kNextTurnAfterHitMs = 500;

// The damage the attacker named by whoGoes does to the other side (the
// console lines "POWER_ADD = " and "realDamage = " are written).
int damageOfHit(const BattleState& battle);

// Damage, drain, then the next turn 500 ms later, or the battle's end.
void applyDamage(const std::shared_ptr<BattleState>& battle);

}  // namespace battle
