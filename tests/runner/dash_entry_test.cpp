// The runner behind the battle menu's "VOXA-DASH", over a standing pet
// screen: the level select, a run's start, its two ends and the panel.
#include "battle/games_service.h"
#include "battle/growth.h"
#include "species/lookups.h"
#include "tests/runner/dash_fixture.h"

namespace {
using engine::TouchPhase;

using DashEntryTest = runnertest::DashTest;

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

TEST_F(DashEntryTest, ThePanelsBarsDoNothingDuringItsSlide) {
  build("embrik", 12, 3);
  startLevel(1);
  advanceMs(2000);
  auto lost = view().run;
  lost->dashOver = true;
  ASSERT_TRUE(advanceUntil([] { return runner::dashView().panel != nullptr; }, 30 * 120));
  advanceMs(runner::kPanelSlideMs / 2);
  // The bars take no touch yet, and a release where REPLAY will stand does nothing.
  EXPECT_FALSE(view().replayBar->hasTouchListener());
  EXPECT_FALSE(view().homeBar->hasTouchListener());
  tapAt(420, 576);
  ASSERT_FALSE(view().panelLive);
  EXPECT_EQ(view().run, lost);
  EXPECT_TRUE(view().panel);
  EXPECT_TRUE(b().isBusy);
  ASSERT_TRUE(awaitPanel());
  release(view().replayBar);
  EXPECT_NE(view().run, lost);
}

TEST_F(DashEntryTest, HomeAfterALossGivesThePetScreenBack) {
  build("embrik", 12, 0);
  const auto before = engine().liveCounts();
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
  EXPECT_EQ(engine().liveCounts(), before);
  ASSERT_TRUE(tap(b().battleButtonTouch));
  advanceMs(150);
  EXPECT_TRUE(findByName("VOXA-DASH"));
}

TEST_F(DashEntryTest, AFinishShowsTheBannerAwardsStoresTime3AndGoesHome) {
  for (int level : {3, 1}) {
    SCOPED_TRACE(level);
    build("bublet", 10, 4);  // would evolve after a loss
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
    EXPECT_EQ(save::currentSpecies(), "bublet");  // and never evolves
    EXPECT_FALSE(battle::isVOXAVOLVING);
    advanceMs(1200);
    EXPECT_TRUE(battle::gamesService.notificationOkay);
    pet::teardownGameScreen();
  }
}

// A "budlet" at level 10 evolves after any lost run. The cut-scene plays
// under the panel while the frozen scene goes and the pet screen glides
// home; isBusy holds (the battle button only beeps) until Home or REPLAY.
TEST_F(DashEntryTest, ALostRunEvolvesUnderThePanelAndThePetScreenGlidesHomeMeanwhile) {
  build("bublet", 10, 4);
  startLevel(1);
  ASSERT_TRUE(view().run);
  advanceMs(2000);
  auto lost = view().run;
  lost->dashOver = true;
  ASSERT_TRUE(awaitPanel());
  EXPECT_TRUE(view().evolutionDue);
  EXPECT_TRUE(view().evolving);
  EXPECT_TRUE(battle::isVOXAVOLVING);
  EXPECT_EQ(save::currentSpecies(), "embrik");
  EXPECT_TRUE(lost->dashGroup);  // frozen until the scene has run 2 s

  advanceMs(runner::kEvolutionClearMs + runner::kHomeGlideMs);
  EXPECT_FALSE(lost->dashGroup);
  const auto& g = battle::growth();
  EXPECT_NEAR(b().backgroundImage->x, g.homeBackgroundX, 1);
  EXPECT_NEAR(pet::actionButtonGroup->y, g.homeButtonsY, 1);
  EXPECT_TRUE(battle::isVOXAVOLVING);

  ASSERT_TRUE(advanceUntil([] { return !battle::isVOXAVOLVING; }, 30 * 40));
  ASSERT_TRUE(advanceUntil([] { return !runner::dashView().evolving; }, 30 * 2));
  EXPECT_NEAR(pet::petSprite->x, g.homePetX, 1);
  EXPECT_NEAR(pet::petSprite->y, lost->dashHomeY, 1);
  EXPECT_FLOAT_EQ(pet::petSprite->rotation, 0);
  EXPECT_EQ(stored(save::happinessKeys), 6);
  EXPECT_EQ(save::currentSpecies(), "embrik");

  // The panel is up: the mode still holds the screen.
  EXPECT_TRUE(view().panel);
  EXPECT_TRUE(b().isBusy);
  ASSERT_TRUE(tap(b().battleButtonTouch));
  advanceMs(150);
  EXPECT_FALSE(findByName("VOXA-DASH"));

  release(view().replayBar);
  ASSERT_TRUE(view().run);
  ASSERT_NE(view().run, lost);
  EXPECT_FALSE(lost->scope.isOpen());
  advanceMs(runner::kEvolutionClearMs + 3000);
  EXPECT_TRUE(view().run->dashGroup);
  EXPECT_EQ(pet::petSprite->parent(), view().run->dashGroup);
  EXPECT_TRUE(b().isBusy);
  EXPECT_FALSE(battle::gamesService.notificationOkay);
}

// Home or REPLAY pressed while the cut-scene plays ends it there: its stored
// result stands (the new species, happiness 6, the new form's stats), the
// new form is the pet that goes home or runs, nothing of the scene or the
// old run acts later, and the bar's place takes no second press.
TEST_F(DashEntryTest, HomeOrReplayDuringTheCutSceneEndsItAndTakesTheNewFormOut) {
  struct Case {
    const char* what;
    double afterPanelMs;  // into the scene: before the new form, amid the flicker, in its last fade
    bool home;
  };
  const Case cases[] = {
      {"Home early", 0, true},          {"Home in the middle", 8000, true},
      {"Home near the end", 17000, true}, {"REPLAY early", 0, false},
      {"REPLAY in the middle", 8000, false}, {"REPLAY near the end", 17000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    build("bublet", 10, 2);
    const auto petScreen = engine().liveCounts();
    startLevel(c.home ? 1 : 2);
    advanceMs(2000);
    auto lost = view().run;
    lost->dashOver = true;
    ASSERT_TRUE(awaitPanel());
    ASSERT_TRUE(view().evolving);
    advanceMs(c.afterPanelMs);
    ASSERT_TRUE(battle::isVOXAVOLVING);

    release(c.home ? view().homeBar : view().replayBar);
    EXPECT_FALSE(battle::isVOXAVOLVING);
    EXPECT_FALSE(view().evolving);
    EXPECT_FALSE(view().panel);
    EXPECT_FALSE(lost->scope.isOpen());
    EXPECT_EQ(save::currentSpecies(), "ampheel");
    EXPECT_EQ(stored(save::happinessKeys), 6);
    const auto stats = species::statsAtLevel("ampheel", stored(save::levelKeys));
    EXPECT_EQ(save::getSaveArray("power"), save::Value(stats.power));
    EXPECT_EQ(save::getSaveArray("HP"), save::Value(stats.HP));
    ASSERT_TRUE(pet::petSprite);
    EXPECT_EQ(pet::petSprite->sheet()->path(), species::sheetPathFor("ampheel"));
    const auto after = view().run;

    // Home: long enough for every step the scene or the old run still had
    // (their scopes are closed); REPLAY: the new run's entry glide.
    advanceMs(c.home ? 20000 : runner::kEntryGlideMs + 100);
    EXPECT_FALSE(findByName("evolutionCover"));
    EXPECT_EQ(save::currentSpecies(), "ampheel");
    EXPECT_FLOAT_EQ(pet::petSprite->alpha, 1);
    EXPECT_EQ(pet::petSprite->sheet()->path(), species::sheetPathFor("ampheel"));
    if (c.home) {
      EXPECT_FALSE(b().isBusy);
      EXPECT_TRUE(battle::gamesService.notificationOkay);
      EXPECT_FLOAT_EQ(pet::petSprite->rotation, 0);
      EXPECT_NEAR(pet::petSprite->x, battle::growth().homePetX, 1);
      EXPECT_EQ(engine().liveCounts(), petScreen);
      tapAt(220, 576);  // where Home stood
      advanceMs(1200);
      EXPECT_EQ(view().run, after);
      EXPECT_FALSE(b().isBusy);
      EXPECT_EQ(engine().liveCounts(), petScreen);
    } else {
      ASSERT_TRUE(after);
      EXPECT_NE(after, lost);
      EXPECT_EQ(after->dashLevel, 2);
      EXPECT_TRUE(b().isBusy);
      ASSERT_TRUE(after->dashGroup);
      EXPECT_EQ(pet::petSprite->parent(), after->dashGroup);
      EXPECT_NEAR(pet::petSprite->y, runner::kRunPetY, 2);
      tapAt(420, 576);  // where REPLAY stood: a jump of the new run, no other run
      advanceFrames(2);
      EXPECT_EQ(view().run, after);
    }
    pet::teardownGameScreen();
  }
}

TEST_F(DashEntryTest, HomeAfterTheEvolutionGivesBackThePetScreenWithTheNewForm) {
  build("bublet", 10, 2);  // happiness 2 takes the other branch
  const auto before = engine().liveCounts();
  startLevel(2);
  advanceMs(2000);
  view().run->dashOver = true;
  ASSERT_TRUE(awaitPanel());
  ASSERT_TRUE(advanceUntil([] { return !runner::dashView().evolving; }, 30 * 40));
  EXPECT_EQ(save::currentSpecies(), "ampheel");
  release(view().homeBar);
  advanceMs(1200);
  EXPECT_FALSE(b().isBusy);
  EXPECT_TRUE(battle::gamesService.notificationOkay);
  EXPECT_FALSE(battle::isVOXAVOLVING);
  EXPECT_EQ(engine().liveCounts(), before);  // nothing of the run or the scene is left
  ASSERT_TRUE(tap(b().battleButtonTouch));
  advanceMs(150);
  EXPECT_TRUE(findByName("VOXA-DASH"));
}

}  // namespace
