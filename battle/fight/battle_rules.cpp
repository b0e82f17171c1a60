/*
 * Works out a turn battle's numbers without touching the screen. A shake count becomes a power
 * value, rawDamage weighs it with both sides' levels and stages, hitDamage lifts weak hits to the
 * minimum, and drainAfterHit takes the result off the bar in fixed steps. The rest sets the foe's
 * range, level and dodging, and the bar's colour.
 */
#include "battle/fight/battle_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "save/stored_numbers.h"
#include "species/lookups.h"

namespace battle {

bool countsAsShake(double xInstant) { return xInstant >= kShakeThreshold; }

int powerFromShakes(int count) {
  if (count >= 18) return 100;
  if (count >= 14) return 80;
  if (count >= 11) return 60;
  if (count >= 8) return 40;
  if (count >= 5) return 20;
  return 10;
}

double powerUpMultiplier(double value) {
  static constexpr std::pair<double, double> kTable[] = {
      {10, 1},   {20, 1.2}, {30, 1.4}, {40, 1.6}, {50, 1.8},  {60, 2},
      {70, 2.1}, {80, 2.2}, {90, 2.3}, {100, 2.5}, {150, 15.5},
  };
  // The match is exact, with no interpolation: 55 falls through to factor 1. What powerFromShakes
  // returns is always in the table.
  for (const auto& [power, factor] : kTable)
    if (value == power) return factor;
  engine::print("return power multiplied ERROR");
  return 1;
}

// rawDamage uses this factor twice per side, so it counts squared: at equal levels Pinnark does
// Sprigo 20.25 / 5.29, about 3.8 times a Sprigo's damage, before defenceFactor's 10 halves that.
double stageDamageFactor(Stage stage) {
  switch (stage) {
    case Stage::Sprigo: return 2.3;
    case Stage::Budlet: return 2.5;
    case Stage::Fledgar: return 3;
    case Stage::Valorim: return 3.5;
    case Stage::Zephran: return 4;
    case Stage::Pinnark: return 4.5;
  }
  return 2.3;
}

double defenceFactor(Stage a, Stage b) {
  auto late = [](Stage s) { return stageNumber(s) >= stageNumber(Stage::Valorim); };
  return late(a) || late(b) ? 10 : 5;
}

int rawDamage(const DamageSide& attacker, const DamageSide& defender) {
  const species::StatBlock& base = species::baseStatsFor("sprigo");
  const species::StatBlock& gain = species::levelAddFor("sprigo");
  const double k = defenceFactor(attacker.stage, defender.stage);

  const double la = std::max(attacker.level, 1);
  const double ma = stageDamageFactor(attacker.stage);
  double power = base.power + la * gain.power;
  if (attacker.powerValue) power *= powerUpMultiplier(*attacker.powerValue);

  const double ld = std::max(defender.level, 1);
  const double md = stageDamageFactor(defender.stage);
  const double defence = (base.defence + ld * gain.defence) * md * k;
  const double hp = (base.HP + ld * gain.HP) * md;

  const double a = la * ma;
  // The factor 170, a full bar, turns a share of the defender's hp into bar units.
  const double damage = a * (power * ma) / defence / hp * 170;
  return static_cast<int>(std::floor(damage + 0.5));
}

int hitDamage(int raw) { return std::max(raw, kMinimumDamage); }

Drain drainAfterHit(double health, int damage) {
  Drain d{health, 0};
  double drained = 0;
  // A damage of 25 takes 12 steps and 25.5 health, because 11 steps reach only 23.375.
  while (drained < damage && d.health > 0) {
    d.health = std::max(0.0, d.health - kDrainStep);
    drained += kDrainStep;
    ++d.steps;
  }
  return d;
}

FillColour fillColourFor(double health) {
  if (health <= 34) return FillColour::Red;
  if (health <= 85) return FillColour::Yellow;
  return FillColour::Green;
}

std::pair<int, int> opponentPoolRange(std::optional<Stage> ownStage) {
  switch (ownStage.value_or(Stage::Sprigo)) {
    case Stage::Sprigo:
    case Stage::Budlet: return {1, 11};
    case Stage::Fledgar: return {6, 41};
    case Stage::Valorim:
    case Stage::Zephran: return {12, 41};
    case Stage::Pinnark: return {35, 41};
  }
  return {1, 11};
}

int produceOppLevel(std::optional<int> level, int petLevel) {
  if (level) return *level;
  // Held within int at the largest levels a save can give.
  const int r = engine::platform::randomInt(save::saturatingAdd(petLevel, -2), save::saturatingAdd(petLevel, 1));
  // r is already drawn here, so low levels use up a random number too. Level 3 gives 1 to 4.
  if (petLevel <= 1) return 1;
  if (petLevel == 2) return 2;
  return r;
}

int foeDodgeThreshold(std::optional<Stage> stage) {
  // Draws start at 1, so a threshold of 0 means the foe never dodges.
  if (!stage) return 0;
  return 50 + 50 * stageNumber(*stage);
}

DodgeWindow windowForFoeShot(float petY, float petWidth) {
  // The pet lies turned, so its width runs along y: y 1060 and width 200 give 810 to 910.
  return {petY - petWidth / 2 - 150, petY - petWidth / 2 - 50};
}

DodgeWindow windowForAllyShot(float foeY, float foeWidth) {
  return {foeY + foeWidth / 2 + 50, foeY + foeWidth / 2 + 100};
}

}  // namespace battle
