/*
 * Carries a hit from the formula to its outcome. applyDamage fixes the damage once, then drainStep
 * calls itself through battleWait, passing the drained total along, until the damage is spent or
 * the health is gone. Then the turn passes on or the battle's end callback runs.
 */
#include "battle/fight/damage.h"

#include <algorithm>
#include <string>

#include "battle/fight/attack.h"
#include "battle/fight/battle_hud.h"
#include "battle/fight/battle_waits.h"
#include "battle/fight/peer_link.h"
#include "engine/core/log.h"

namespace battle {
namespace {

// Drops trailing zeros and a bare point: 40.000000 becomes 40.
std::string numberText(double v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

void drainStep(const std::shared_ptr<BattleState>& battle, bool allyHit, int damage, double drained) {
  BattleState& b = *battle;
  Fighter& defender = allyHit ? b.ally : b.foe;
  if (drained < damage && defender.health > 0) {
    defender.health = std::max(0.0, defender.health - kDrainStep);
    drawFill(b, defender);
    battleWait(b, kDrainStepMs,
               [battle, allyHit, damage, drained] { drainStep(battle, allyHit, damage, drained + kDrainStep); });
    return;
  }
  // Reached once per hit, as the steps above return early.
  if (allyHit && b.afterAllyHit) b.afterAllyHit(b);
  if (defender.health > 0) {
    // The side that was hit attacks next. The turn must be set before takeTurn runs.
    turnOf(b) = allyHit ? "ally" : "foe";
    battleWait(b, kNextTurnAfterHitMs, [battle] { takeTurn(battle); });
    return;
  }
  if (allyHit) {
    if (b.onLost) b.onLost(battle);
  } else if (b.onWon) {
    b.onWon(battle);
  }
}

}  // namespace

int damageOfHit(const BattleState& b) {
  const bool allyAttacks = turnOf(b) == "ally";
  const Fighter& attacker = allyAttacks ? b.ally : b.foe;
  const Fighter& defender = allyAttacks ? b.foe : b.ally;
  engine::print("POWER_ADD = " + numberText(b.POWER_ADD));
  int raw = rawDamage({attacker.level, attacker.stage, attacker.powerValue}, {defender.level, defender.stage});
  engine::print("realDamage = " + std::to_string(raw));
  // Adjusted before hitDamage, so the minimum of 25 still holds for an online battle.
  if (b.peer) raw = b.peer->adjustRawDamage(raw);
  return hitDamage(raw);
}

void applyDamage(const std::shared_ptr<BattleState>& battle) {
  BattleState& b = *battle;
  const bool allyHit = turnOf(b) == "foe";
  const int damage = damageOfHit(b);
  if (b.ally.sprite) {
    b.ally.sprite->x = battleXFor(b.ally.name);
    b.ally.sprite->y = kAllyY;
  }
  drainStep(battle, allyHit, damage, 0);
}

}  // namespace battle
