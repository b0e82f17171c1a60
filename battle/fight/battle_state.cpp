/*
 * Keeps the running battle and the global turn, and builds the battle's waits from transitions on
 * its root group.
 */
#include "battle/fight/battle_state.h"

#include "battle/fight/battle_waits.h"

namespace battle {

std::string whoGoes = "ally";

std::shared_ptr<BattleState>& currentBattle() {
  static std::shared_ptr<BattleState> battle;
  return battle;
}

std::string& turnOf(BattleState& battle) { return battle.ownTurn ? *battle.ownTurn : whoGoes; }
const std::string& turnOf(const BattleState& battle) { return battle.ownTurn ? *battle.ownTurn : whoGoes; }

void dropBattle() {
  // The global pointer is emptied before the screen closes, so currentBattle is already null
  // during the close.
  auto battle = std::move(currentBattle());
  currentBattle().reset();
  if (battle) battle->screen.close();
}

void battleWait(BattleState& battle, double ms, std::function<void()> fn) {
  battle.scope().transitionTo(battle.group(), {.time = ms, .onComplete = std::move(fn)});
}

}  // namespace battle
