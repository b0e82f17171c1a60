/*
 * Checks the timetable of the levels and the rules for rewards as plain functions of numbers, with
 * no scene or clock started. The steps that levelSteps returns are walked for their gaps, counts
 * and finish box, tierAfter is asked for the tier at a given segment, and tables of cases go
 * through the reward functions. The tests share no state, so they can run in any order.
 */
#include "runner/level_plan.h"

#include <gtest/gtest.h>

#include "runner/run_rewards.h"

namespace {
using battle::Stage;
using runner::levelSteps;
using runner::tierAfter;

TEST(LevelPlan, SegmentsComeEvery3000MsButLevel1sSixthLastsItsDelayLonger) {
  for (int level : {1, 2, 3}) {
    const auto& steps = levelSteps(level);
    for (std::size_t i = 1; i < steps.size(); ++i) {
      const double gap = steps[i].atMs - steps[i - 1].atMs;
      // The longer gap follows segment 6: it starts at 18000 and segment 7 at 18000 + 5500 =
      // 23500.
      const bool afterSix = level == 1 && steps[i - 1].segment == 6;
      EXPECT_EQ(gap, afterSix ? 5500 : 3000) << "level " << level << " segment " << steps[i].segment;
    }
    EXPECT_EQ(steps.front().atMs, 3000);
  }
  EXPECT_EQ(levelSteps(1).size(), 12u);
  // 3000 for the first step, ten gaps of 3000 and one of 5500 make 38500.
  EXPECT_EQ(levelSteps(1).back().atMs, 38500);
  EXPECT_EQ(levelSteps(2).size(), 12u);
  EXPECT_EQ(levelSteps(3).size(), 11u);
  // Addresses are compared, so an equal copy of level 1's steps would not pass.
  EXPECT_EQ(&levelSteps(7), &levelSteps(1));  // any other number runs level 1
}

TEST(LevelPlan, TheFinishBoxComesLastOrBeforeLevel1sEmptyStep) {
  auto finishAt = [](int level) {
    for (const auto& s : levelSteps(level))
      if (s.finishBox) return s.segment;
    return 0;
  };
  EXPECT_EQ(finishAt(1), 11);
  EXPECT_EQ(finishAt(2), 12);
  EXPECT_EQ(finishAt(3), 11);
}

TEST(LevelPlan, TiersByTheSegmentReached) {
  struct Case {
    int level, reached;
    Stage tier;
  };
  // A reached of 0 is a run that ended before its first segment. Neighbouring rows pin a
  // threshold: level 1 gives Sprigo at 8 and Valorim at 9.
  const Case cases[] = {
      {1, 0, Stage::Sprigo},  {1, 3, Stage::Sprigo},   {1, 8, Stage::Sprigo},   {1, 9, Stage::Valorim},
      {1, 11, Stage::Valorim}, {1, 12, Stage::Valorim}, {2, 2, Stage::Sprigo},   {2, 6, Stage::Fledgar},
      {2, 7, Stage::Fledgar}, {2, 9, Stage::Valorim},  {2, 11, Stage::Zephran}, {2, 12, Stage::Zephran},
      {3, 1, Stage::Sprigo},  {3, 3, Stage::Fledgar},  {3, 5, Stage::Valorim},  {3, 9, Stage::Zephran},
      {3, 11, Stage::Zephran},
  };
  for (const auto& c : cases) EXPECT_EQ(tierAfter(c.level, c.reached), c.tier) << c.level << "/" << c.reached;
}

TEST(RunRewards, HappinessAfterALossAndTime3) {
  EXPECT_EQ(runner::happinessAfterLoss(0), 1);
  EXPECT_EQ(runner::happinessAfterLoss(5), 6);
  EXPECT_EQ(runner::happinessAfterLoss(6), 6);
  EXPECT_EQ(runner::happinessAfterLoss(7), 6);
  EXPECT_EQ(runner::time3Value(1), 1);
  EXPECT_EQ(runner::time3Value(2), 2);
  EXPECT_EQ(runner::time3Value(3), 2);
}

TEST(RunRewards, TheEvolutionTableAfterALostRun) {
  struct Case {
    std::optional<Stage> stage;
    int level;
    const char* species;
    bool leveledUp, evolves;
  };
  // Sprigo needs the level-up as well as level 3, while Budlet evolves at 10 without one. From
  // Valorim on the species decides: at 24 kittarn evolves and pridor does not until 33.
  const Case cases[] = {
      {Stage::Sprigo, 3, "any", true, true},        {Stage::Sprigo, 3, "any", false, false},
      {Stage::Sprigo, 2, "any", true, false},       {Stage::Budlet, 10, "any", false, true},
      {Stage::Budlet, 9, "any", true, false},       {Stage::Fledgar, 15, "any", false, true},
      {Stage::Valorim, 24, "kittarn", false, true}, {Stage::Valorim, 24, "pridor", false, false},
      {Stage::Valorim, 32, "pridor", false, false}, {Stage::Valorim, 33, "pridor", false, true},
      {Stage::Valorim, 40, "other", false, false},  {Stage::Zephran, 33, "chromax", false, true},
      {Stage::Zephran, 32, "chromax", false, false}, {Stage::Zephran, 50, "other", false, false},
      {Stage::Pinnark, 42, "brastok", false, true}, {Stage::Pinnark, 42, "frostlupe", false, true},
      {Stage::Pinnark, 41, "brastok", false, false}, {std::nullopt, 99, "nothing", true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(runner::dashEvolves(c.stage, c.level, c.species, c.leveledUp), c.evolves)
        << c.species << " at " << c.level;
}

}  // namespace
