// The experience award: its numbers (what is saved when, where the bar
// fills to, which levels are gained), its panel and its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <vector>

#include "battle/exp_award.h"
#include "battle/growth.h"
#include "engine/engine.h"
#include "tests/battle/battle_fixture.h"

namespace {

using battle::growth;

class ExpAward : public battletest::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    battle::resetGrowthForBuild();
  }

  // The end of the fill line on screen, or no value while none is drawn.
  std::optional<float> fillEnd() const {
    auto line = std::dynamic_pointer_cast<engine::Line>(findByName("expFill"));
    if (!line || line->points().size() < 2) return std::nullopt;
    return line->y + line->points()[1].y;
  }

  struct Watched {
    std::vector<double> expWrites;  // each new EXP value seen, in order
    std::vector<float> fills;       // the fill line's end, frame by frame
    int framesRunning = 0;
  };

  // Runs frames until the award is over, noting what changes.
  // `before` is the EXP stored before the award began.
  Watched runAward(double before) {
    Watched w;
    w.expWrites.push_back(before);
    w.expWrites.push_back(slotNumber(save::expKeys));
    for (int i = 0; i < 30 * 120 && growth().expAwardRunning; ++i) {
      advanceFrames(1);
      ++w.framesRunning;
      const double exp = slotNumber(save::expKeys);
      if (exp != w.expWrites.back()) w.expWrites.push_back(exp);
      if (auto end = fillEnd()) w.fills.push_back(*end);
    }
    return w;
  }
};

struct AwardCase {
  const char* what;
  const char* species;
  double storedExp;
  double gain;
  std::vector<double> expWrites;  // at once, then at each level gained
  int levelsGained;
  float firstFill;  // the line's end in the frame the panel arrives
  float lastFill;   // where the bar stops
};

TEST_F(ExpAward, SavesTheGainAtOnceAndTheRemainderAtEachLevel) {
  const AwardCase cases[] = {
      {"no level", "nibbo", 0, 400, {400}, 0, 401, 519},
      {"one level on the 30th step", "nibbo", 900, 400, {1300, 300}, 1, 671, 489},
      {"two levels in one award", "nibbo", 0, 2300, {2300, 1300, 300}, 2, 401, 489},
      {"a gain ending on the level's end gains no level", "nibbo", 600, 400, {1000}, 0, 581, 699},
      {"a full bar gains its level at the first step", "nibbo", 1000, 400, {1400, 400 - 1000.0 / 300}, 1, 400,
       518},
      {"a species without a stage costs 1000 a level", "mystery", 0, 400, {400}, 0, 401, 519},
      {"a budlet pays 2000 a level", "doughlet", 0, 1000, {1000}, 0, 401, 549},
      {"a pinnark pays 6000 a level", "brastok", 5900, 3000, {8900, 2900}, 1, 696, 544},
  };
  for (const AwardCase& c : cases) {
    SCOPED_TRACE(c.what);
    setPet(c.species, 4);
    setSlot(save::expKeys, c.storedExp);
    battle::setIfLevelUp(false);

    battle::awardExpWithGain(c.gain);
    EXPECT_TRUE(growth().expAwardRunning);
    EXPECT_DOUBLE_EQ(slotNumber(save::expKeys), c.storedExp + c.gain);  // before any frame
    const Watched w = runAward(c.storedExp);

    EXPECT_FALSE(growth().expAwardRunning);
    ASSERT_EQ(w.expWrites.size(), c.expWrites.size() + 1);
    for (std::size_t i = 0; i < c.expWrites.size(); ++i) EXPECT_NEAR(w.expWrites[i + 1], c.expWrites[i], 1e-9);
    EXPECT_EQ(slotNumber(save::levelKeys), 4 + c.levelsGained);
    EXPECT_EQ(battle::getIfLevelUp(), c.levelsGained > 0);
    ASSERT_FALSE(w.fills.empty());
    EXPECT_FLOAT_EQ(w.fills.front(), c.firstFill);
    EXPECT_FLOAT_EQ(w.fills.back(), c.lastFill);
    EXPECT_LT(*std::max_element(w.fills.begin(), w.fills.end()), battle::kBarFull);
    EXPECT_FALSE(findByName("expAwardPanel"));
    EXPECT_FALSE(findByName("expBar"));
    EXPECT_FALSE(findByName("expAwardCover"));
  }
}

TEST_F(ExpAward, TheNextAwardStartsWhereTheLastOneStopped) {
  setPet("nibbo", 2);
  setSlot(save::expKeys, 0);
  battle::awardExpWithGain(400);
  runAward(0);
  battle::awardExpWithGain(400);
  const Watched second = runAward(400);
  ASSERT_FALSE(second.fills.empty());
  // 400 EXP of 1000 is 120 units above the empty end: 520, and one unit drawn.
  EXPECT_FLOAT_EQ(second.fills.front(), 521);
  EXPECT_NEAR(slotNumber(save::expKeys), 800, 1e-9);
}

TEST_F(ExpAward, ThePanelSlidesInCountsShowsTheLevelAndLeavesBehindACover) {
  setPet("nibbo", 7);
  setSlot(save::expKeys, 900);
  const auto before = engine().liveCounts();
  battle::awardExpWithGain(400);

  auto panel = findByName("expAwardPanel");
  ASSERT_TRUE(panel);
  EXPECT_FLOAT_EQ(panel->x, 1320);
  EXPECT_FLOAT_EQ(panel->y, 480);
  EXPECT_TRUE(findByText("lv 7"));
  advanceMs(400);
  EXPECT_FLOAT_EQ(panel->x, 320);
  ASSERT_TRUE(fillEnd());
  // The bar's frame lies over the line, turned with the panel.
  auto bar = findByName("expBar");
  ASSERT_TRUE(bar);
  EXPECT_FLOAT_EQ(bar->rotation, 90);
  EXPECT_EQ(bar->parent(), engine::display::stage());
  EXPECT_EQ(engine::display::stage()->children().back(), bar);

  // 30 units to the level's end, one a frame.
  ASSERT_TRUE(advanceUntil([&] { return findByText("lv 8") != nullptr; }, 40));
  EXPECT_EQ(slotNumber(save::levelKeys), 8);
  EXPECT_FLOAT_EQ(*fillEnd(), 400);

  // 89 more units, then a second's pause before the cover comes up.
  ASSERT_TRUE(advanceUntil([&] { return findByName("expAwardCover") != nullptr; }, 200));
  auto cover = findByName("expAwardCover");
  EXPECT_EQ(engine::display::stage()->children().back(), cover);
  EXPECT_FLOAT_EQ(cover->width(), 1920);
  EXPECT_FLOAT_EQ(cover->height(), 2880);
  EXPECT_TRUE(growth().expAwardRunning);
  advanceMs(250);
  EXPECT_GT(panel->x, 320);  // on its way out
  EXPECT_LT(panel->x, 1320);
  advanceMs(300);
  EXPECT_FALSE(growth().expAwardRunning);
  EXPECT_TRUE(panel->isRemoved());
  panel.reset();
  bar.reset();
  cover.reset();
  EXPECT_EQ(engine().liveCounts().objects, before.objects);
}

TEST_F(ExpAward, TheGainIsDrawnFromTheBeatenStagesRange) {
  for (int seed = 1; seed <= 20; ++seed) {
    for (int n = 1; n <= battle::kStageCount; ++n) {
      const battle::Stage beaten = *battle::stageFromNumber(n);
      const battle::ExpGainRange range = battle::expGainByStage(beaten);
      engine::platform::seedRandom(static_cast<std::uint64_t>(seed * 10 + n));
      setPet("nibbo", 1);
      setSlot(save::expKeys, 0);
      battle::awardExp(beaten);
      const double gain = slotNumber(save::expKeys);
      EXPECT_GE(gain, range.low);
      EXPECT_LE(gain, range.high);
      EXPECT_EQ(gain, std::floor(gain));
      runAward(0);
    }
  }
}

TEST_F(ExpAward, ScreenshotMidAnimation) {
  setPet("nibbo", 3);
  setSlot(save::expKeys, 500);
  battle::awardExpWithGain(450);
  advanceMs(400);
  advanceFrames(60);  // 60 units in: the fill ends near 400 + 150 + 60
  const float end = *fillEnd();
  EXPECT_NEAR(end, 611, 1);
  // The fill, looked at without the bar's frame over it: white up to its
  // end, black past it.
  auto bar = findByName("expBar");
  ASSERT_TRUE(bar);
  bar->isVisible = false;
  const auto picture = this->picture();
  bar->isVisible = true;
  ASSERT_FALSE(picture.empty());
  EXPECT_GT(picture.at(320, 500).r, 0.9f);
  EXPECT_GT(picture.at(320, 605).g, 0.9f);
  EXPECT_LT(picture.at(320, 625).g, 0.1f);
  EXPECT_LT(picture.at(150, 300).g, 0.1f);  // the black panel

  const auto path = shotPath("exp_award_mid");
  std::string error;
  ASSERT_TRUE(screenshot(path, &error)) << error;
  std::cout << "screenshot: " << path << "\n";
}

}  // namespace
