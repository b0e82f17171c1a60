#pragma once
// The battle waits with transitions that change nothing, not with timers:
// the one-time tips pause every transition while their alert is up, and that
// stops the battle's clock with them. Timers, which the pause does not stop,
// are kept for the few steps that must run on regardless.
#include <functional>

#include "battle/fight/battle_state.h"

namespace battle {

// Runs fn after ms of transition time, through the battle's scope.
void battleWait(BattleState& battle, double ms, std::function<void()> fn);

}  // namespace battle
