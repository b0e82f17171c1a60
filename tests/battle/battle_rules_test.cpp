// The turn battle's numbers: the power ladder, the damage formula and its
// drain, the fill colours, the opponent's range and level, the foe's dodge
// chance and the dodge windows.
#include <gtest/gtest.h>

#include <set>

#include "battle/fight/battle_rules.h"
#include "engine/platform/platform.h"
#include "tests/battle/battle_fixture.h"

namespace battletest {
namespace {

using battle::Stage;

TEST(ShakeRules, PowerLadderAtEveryBoundary) {
  const std::pair<int, int> cases[] = {{0, 10},  {4, 10},  {5, 20},  {7, 20},  {8, 40},  {10, 40},
                                       {11, 60}, {13, 60}, {14, 80}, {17, 80}, {18, 100}, {60, 100}};
  for (const auto& [count, power] : cases) EXPECT_EQ(battle::powerFromShakes(count), power) << count;
}

TEST(ShakeRules, OnlyASwingOfAFifthOfGOrMoreCountsAndTheSignMatters) {
  EXPECT_TRUE(battle::countsAsShake(0.2));
  EXPECT_TRUE(battle::countsAsShake(1.5));
  EXPECT_FALSE(battle::countsAsShake(0.19));
  EXPECT_FALSE(battle::countsAsShake(-0.5));
}

TEST(DamageRules, MultipliersAndFactors) {
  const std::pair<double, double> power[] = {{10, 1},  {20, 1.2}, {30, 1.4}, {40, 1.6},  {50, 1.8},  {60, 2},
                                             {70, 2.1}, {80, 2.2}, {90, 2.3}, {100, 2.5}, {150, 15.5}};
  for (const auto& [value, factor] : power) EXPECT_DOUBLE_EQ(battle::powerUpMultiplier(value), factor) << value;
  EXPECT_DOUBLE_EQ(battle::stageDamageFactor(Stage::Sprigo), 2.3);
  EXPECT_DOUBLE_EQ(battle::stageDamageFactor(Stage::Pinnark), 4.5);
  EXPECT_DOUBLE_EQ(battle::defenceFactor(Stage::Sprigo, Stage::Fledgar), 5);
  EXPECT_DOUBLE_EQ(battle::defenceFactor(Stage::Budlet, Stage::Valorim), 10);
  EXPECT_DOUBLE_EQ(battle::defenceFactor(Stage::Pinnark, Stage::Sprigo), 10);
}

class DamageTable : public BattleTest {};

TEST_F(DamageTable, TheFormulaOnATableOfCases) {
  // Worked by hand from the "sprigo" records (power 36 + 18 L, defence
  // 4 + 4 L, HP 5 + 5 L), the stage factors and the defence factor.
  struct Case {
    battle::DamageSide attacker, defender;
    int raw, hit;
  } cases[] = {
      {{1, Stage::Sprigo, 10}, {1, Stage::Sprigo}, 23, 25},         // 22.95: floored to 25
      {{1, Stage::Sprigo, 100}, {1, Stage::Sprigo}, 57, 57},        // power 100 multiplies by 2.5
      {{5, Stage::Budlet, {}}, {3, Stage::Sprigo}, 79, 79},         // no power value: no multiplier
      {{10, Stage::Fledgar, 60}, {10, Stage::Valorim}, 22, 25},     // a "valorim" side: defence factor 10
      {{20, Stage::Zephran, {}}, {22, Stage::Pinnark}, 10, 25},
      {{3, Stage::Sprigo, 80}, {2, Stage::Budlet}, 95, 95},         // 94.966 rounds up
      {{1, Stage::Sprigo, 150}, {1, Stage::Sprigo}, 356, 356},      // no upper limit
      {{40, Stage::Pinnark, {}}, {1, Stage::Sprigo}, 24599, 24599},
      {{0, Stage::Sprigo, 10}, {-3, Stage::Sprigo}, 23, 25},        // a level below 1 fights as 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    const int raw = battle::rawDamage(c.attacker, c.defender);
    EXPECT_EQ(raw, c.raw);
    EXPECT_EQ(battle::hitDamage(raw), c.hit);
  }
  EXPECT_FALSE(printed("return power multiplied ERROR"));
  // A power value off the table multiplies by 1 and says so.
  EXPECT_EQ(battle::rawDamage({1, Stage::Sprigo, 0}, {1, Stage::Sprigo}), 23);
  EXPECT_TRUE(printed("return power multiplied ERROR"));
}

TEST(DamageRules, TheDrainTakesWholeStepsOf2125) {
  struct Case {
    double health;
    int damage;
    double after;
    int steps;
  } cases[] = {
      {170, 25, 144.5, 12},  // 25 takes 25.5
      {170, 34, 136, 16},    // 34 takes exactly 34
      {170, 500, 0, 80},     // a full bar empties in 80 steps
      {10, 25, 0, 5},        // never below 0
  };
  for (const Case& c : cases) {
    const battle::Drain d = battle::drainAfterHit(c.health, c.damage);
    EXPECT_DOUBLE_EQ(d.health, c.after) << c.damage;
    EXPECT_EQ(d.steps, c.steps) << c.damage;
  }
}

TEST(DamageRules, FillColoursByHealth) {
  using battle::FillColour;
  const std::pair<double, FillColour> cases[] = {
      {87.125, FillColour::Green}, {85, FillColour::Yellow}, {36.125, FillColour::Yellow}, {34, FillColour::Red},
      {30, FillColour::Red},       {40, FillColour::Yellow}, {90, FillColour::Green},     {0, FillColour::Red}};
  for (const auto& [health, colour] : cases) EXPECT_EQ(battle::fillColourFor(health), colour) << health;
}

TEST(OpponentRules, PoolRangesByOwnStage) {
  using R = std::pair<int, int>;
  EXPECT_EQ(battle::opponentPoolRange(Stage::Sprigo), R(1, 11));
  EXPECT_EQ(battle::opponentPoolRange(std::nullopt), R(1, 11));
  EXPECT_EQ(battle::opponentPoolRange(Stage::Budlet), R(1, 11));
  EXPECT_EQ(battle::opponentPoolRange(Stage::Fledgar), R(6, 41));
  EXPECT_EQ(battle::opponentPoolRange(Stage::Valorim), R(12, 41));
  EXPECT_EQ(battle::opponentPoolRange(Stage::Zephran), R(12, 41));
  EXPECT_EQ(battle::opponentPoolRange(Stage::Pinnark), R(35, 41));
}

TEST(OpponentRules, LevelOneAndTwoMeetTheirOwnLevelLaterLevelsMeetMinusTwoToPlusOne) {
  engine::platform::seedRandom(7);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(battle::produceOppLevel(std::nullopt, 1), 1);
    EXPECT_EQ(battle::produceOppLevel(std::nullopt, 0), 1);
    EXPECT_EQ(battle::produceOppLevel(std::nullopt, 2), 2);
  }
  for (int level : {3, 20}) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(battle::produceOppLevel(std::nullopt, level));
    EXPECT_EQ(seen, (std::set<int>{level - 2, level - 1, level, level + 1})) << level;
  }
  EXPECT_EQ(battle::produceOppLevel(9, 3), 9);  // a given level stays
}

TEST(OpponentRules, ALevelDrawIsMadeEvenWhereItIsNotUsed) {
  // The draw moves the generator for levels 1 and 2 as well, so what is
  // drawn next is the same whatever the pet's level.
  engine::platform::seedRandom(11);
  battle::produceOppLevel(std::nullopt, 1);
  const int afterLevelOne = engine::platform::randomInt(1, 1000000);
  engine::platform::seedRandom(11);
  battle::produceOppLevel(std::nullopt, 5);
  EXPECT_EQ(engine::platform::randomInt(1, 1000000), afterLevelOne);
}

TEST(OpponentRules, FoeDodgeThresholdsByStage) {
  EXPECT_EQ(battle::foeDodgeThreshold(Stage::Sprigo), 100);
  EXPECT_EQ(battle::foeDodgeThreshold(Stage::Budlet), 150);
  EXPECT_EQ(battle::foeDodgeThreshold(Stage::Fledgar), 200);
  EXPECT_EQ(battle::foeDodgeThreshold(Stage::Valorim), 250);
  EXPECT_EQ(battle::foeDodgeThreshold(Stage::Zephran), 300);
  EXPECT_EQ(battle::foeDodgeThreshold(Stage::Pinnark), 350);
  EXPECT_EQ(battle::foeDodgeThreshold(std::nullopt), 0);
}

TEST(DodgeWindows, ATapJustInsideCountsJustOutsideDoesNot) {
  // The pet at y 1060, 200 wide: the foe's shot is dodgeable while its y is
  // strictly between 810 and 910.
  const battle::DodgeWindow pet = battle::windowForFoeShot(1060, 200);
  EXPECT_FALSE(pet.contains(810));
  EXPECT_TRUE(pet.contains(810.5f));
  EXPECT_TRUE(pet.contains(909.5f));
  EXPECT_FALSE(pet.contains(910));
  // The foe at y 88, 180 wide: the ally's shot from 228 to 278.
  const battle::DodgeWindow foe = battle::windowForAllyShot(88, 180);
  EXPECT_FALSE(foe.contains(228));
  EXPECT_TRUE(foe.contains(228.5f));
  EXPECT_TRUE(foe.contains(277.5f));
  EXPECT_FALSE(foe.contains(278));
}

}  // namespace
}  // namespace battletest
