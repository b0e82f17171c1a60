// The runner behind the battle menu's "VOXA-DASH", over a standing pet
// screen: the level select, a run's start, its two ends and the panel.
#include "runner/dash_entry.h"

#include <gtest/gtest.h>

#include "battle/games_service.h"
#include "battle/growth.h"
#include "care/battle_menu.h"
#include "pet/pet_screen.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "tests/support/game_fixture.h"

namespace {
using engine::TouchPhase;

class DashEntryTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    installSettings();
    runner::installDashEntry();
  }
  void build(const std::string& species = "embrik", int level = 12, int happiness = 4) {
    save::setSaveArray("save", 1);
    save::setSaveArray(save::speciesKeys[1], species);
    save::setSaveArray(save::levelKeys[1], level);
    save::setSaveArray(save::hungerKeys[1], 4);
    save::setSaveArray(save::happinessKeys[1], happiness);
    pet::startGame();
    advanceFrames(1);
  }
  static pet::PetScreenBuild& b() { return pet::build(); }
  static const runner::DashView& view() { return runner::dashView(); }

  void openSelect() {
    ASSERT_TRUE(tap(b().battleButtonTouch));
    advanceMs(150);
    auto entry = findByName("VOXA-DASH");
    ASSERT_TRUE(entry);
    ASSERT_TRUE(tap(entry));
    advanceMs(350);  // the menu slides out, then the select is made
    ASSERT_TRUE(view().dashLevelMenu);
    advanceMs(350);  // and slides in
  }
  void tapCard(int n) {
    // The view shows one card at a time: scroll to it first.
    view().dashLevelMenu->scrollToPosition(-600.0f * static_cast<float>(n - 1), std::nullopt, 0);
    advanceFrames(1);
    auto card = view().cards[static_cast<std::size_t>(n - 1)];
    ASSERT_TRUE(card);
    const auto box = card->contentBounds();
    tapAt((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
  }
  void startLevel(int n) {
    openSelect();
    tapCard(n);
    ASSERT_TRUE(view().run);
    ASSERT_EQ(view().run->dashLevel, n);
  }
  bool awaitPanel() {
    return advanceUntil([] { return runner::dashView().panelLive; }, 30 * 120);
  }
  void release(const engine::ObjectPtr& bar) {
    const auto box = bar->contentBounds();
    tapAt((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
  }
  static int stored(const save::SlotKeyTable& keys) { return save::currentSlotInt(keys, -1); }
};

TEST_F(DashEntryTest, TheSelectShowsSixCardsOfWhichThreePlayAndTheBattleButtonClosesIt) {
  build();
  b().walkSteps = 7;
  openSelect();
  EXPECT_NEAR(view().dashLevelMenu->x, 320, 1);
  for (int i = 0; i < runner::kCardCount; ++i) {
    const auto& card = view().cards[static_cast<std::size_t>(i)];
    EXPECT_EQ(card->hasTouchListener(), i < 3) << i;
    EXPECT_FLOAT_EQ(card->alpha, i < 3 ? 1.0f : 0.5f);
  }
  EXPECT_TRUE(findByText("Coming Soon"));
  ASSERT_TRUE(tap(b().battleButtonTouch));
  EXPECT_FALSE(b().isBusy);
  EXPECT_EQ(b().walkSteps, 7);
  EXPECT_FALSE(b().walkHalted);
  advanceMs(350);
  EXPECT_FALSE(view().dashLevelMenu);
  EXPECT_FALSE(view().run);
  // The battle button opens the battle menu again.
  ASSERT_TRUE(tap(b().battleButtonTouch));
  advanceMs(150);
  EXPECT_TRUE(findByName("VOXA-DASH"));
}

TEST_F(DashEntryTest, ACardReleasedDuringTheClosingSlideStartsNothing) {
  build();
  openSelect();
  ASSERT_TRUE(tap(b().battleButtonTouch));
  tapCard(1);
  advanceMs(400);
  EXPECT_FALSE(view().run);
  EXPECT_FALSE(b().isBusy);
}

TEST_F(DashEntryTest, ACardStartsARunWithTheBannersHeldAndThePetInTheScene) {
  build();
  startLevel(2);
  ASSERT_TRUE(view().run);
  EXPECT_FALSE(view().dashLevelMenu);
  EXPECT_TRUE(b().isBusy);
  EXPECT_FALSE(battle::gamesService.notificationOkay);
  EXPECT_TRUE(b().walkHalted);
  EXPECT_EQ(pet::petSprite->parent(), view().run->dashGroup);
  EXPECT_LT(pet::petSprite->xScale, 0);
  advanceMs(2000);
  EXPECT_FLOAT_EQ(pet::petSprite->rotation, 90);
  EXPECT_NEAR(pet::petSprite->y, runner::kRunPetY, 2);
}

TEST_F(DashEntryTest, ALostRunAwardsRaisesHappinessAndReplayStartsTheSameLevelAfresh) {
  build("embrik", 12, 6);
  startLevel(3);
  ASSERT_TRUE(view().run);
  advanceMs(2000);
  const int expBefore = save::currentSlotInt(save::expKeys, 0);
  auto first = view().run;
  first->dashOver = true;
  ASSERT_TRUE(awaitPanel());
  EXPECT_EQ(stored(save::happinessKeys), 6);
  EXPECT_GT(save::currentSlotInt(save::expKeys, 0) + 1000 * (stored(save::levelKeys) - 12), expBefore);
  EXPECT_EQ(save::getSaveArray("time3"), save::Value(0));  // only a finish writes it
  EXPECT_TRUE(b().isBusy);
  release(view().replayBar);
  ASSERT_TRUE(view().run);
  EXPECT_NE(view().run, first);
  EXPECT_EQ(view().run->dashLevel, 3);
  EXPECT_FALSE(view().run->flyMode);
  EXPECT_FALSE(first->scope.isOpen());  // no step of the old run is left
  EXPECT_FALSE(battle::gamesService.notificationOkay);
  EXPECT_TRUE(b().isBusy);
}

TEST_F(DashEntryTest, HomeAfterALossGivesThePetScreenBack) {
  build("embrik", 12, 0);
  startLevel(1);
  ASSERT_TRUE(view().run);
  advanceMs(2000);
  view().run->dashOver = true;
  ASSERT_TRUE(awaitPanel());
  EXPECT_EQ(stored(save::happinessKeys), 1);
  release(view().homeBar);
  advanceMs(1200);
  EXPECT_FALSE(b().isBusy);
  EXPECT_TRUE(battle::gamesService.notificationOkay);
  EXPECT_TRUE(b().walkHalted);  // the walk stays halted
  ASSERT_TRUE(tap(b().battleButtonTouch));
  advanceMs(150);
  EXPECT_TRUE(findByName("VOXA-DASH"));
}

TEST_F(DashEntryTest, AFinishShowsTheBannerAwardsStoresTime3AndGoesHome) {
  for (int level : {3, 1}) {
    SCOPED_TRACE(level);
    build("embrik", 12, 4);
    startLevel(level);
    ASSERT_TRUE(view().run);
    advanceMs(2000);
    view().run->levelFinished = true;
    view().run->finishedLevel = level;
    view().run->dashOver = true;
    advanceFrames(2);
    ASSERT_TRUE(view().finishBanner);
    EXPECT_TRUE(findByText("Level " + std::to_string(level) + " Finish"));
    ASSERT_TRUE(advanceUntil([] { return !pet::build().isBusy; }, 30 * 120));
    EXPECT_EQ(save::getSaveArray("time3"), save::Value(level == 3 ? 2 : 1));
    EXPECT_EQ(stored(save::happinessKeys), 4);  // a finish leaves happiness alone
    advanceMs(1200);
    EXPECT_TRUE(battle::gamesService.notificationOkay);
    pet::teardownGameScreen();
  }
}

}  // namespace
