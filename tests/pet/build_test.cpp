// The build of the pet screen, its teardown and its rebuilds.
#include <cmath>

#include "battle/away.h"
#include "battle/growth.h"
#include "pet/invite_toast.h"
#include "tests/pet/pet_fixture.h"

namespace pettest {
namespace {

// Adds replaceable care hooks and their counters to the pet screen fixture. Tests that need a care
// tick call installCareStandIns before startGame, because a build with no care tick installed arms
// no timer.
class BuildTest : public PetScreenTest {
 protected:
  // The care code's part of the build, stood in for: a care tick that, like
  // the real one, starts a 2000-ms dropping step and re-arms from there,
  // and the five button listeners.
  void installCareStandIns() {
    auto& hooks = pet::buildHooks();
    hooks.careTick = [this] {
      ++ticks_;
      // The tick that has fired is spent, so its handle is dropped. For the next 2000 ms
      // careTickTimer is empty and can't be used to cancel the pending step; that is left to the
      // screen's scope.
      pet::careTickTimer = {};
      // Started through the screen's scope rather than as a free timer, so teardown can end it.
      // Otherwise it would wake after the screen is gone and arm a tick for a dead build.
      pet::screenScope().after(2000, [this] {
        ++droppingSteps_;
        pet::armCareTick(pet::kCareTickIntervalMs);
      });
    };
    // Takes a pointer to member instead of an image, because each build has its own buttons. The
    // picture is looked up in whichever build the hook is called with.
    auto attach = [](std::shared_ptr<engine::Image> pet::PetScreenBuild::*button) {
      return [button](pet::PetScreenBuild& b) {
        (b.*button)->addTouchListener([](const engine::TouchEvent&) { return true; });
      };
    };
    hooks.attachStatsButton = attach(&pet::PetScreenBuild::statsButtonTouch);
    hooks.attachFoodButton = attach(&pet::PetScreenBuild::foodButtonTouch);
    // Copies attach, since the hook is called after this function has returned and a reference to
    // the local would dangle.
    hooks.attachCleanAndMedicalButtons = [attach](pet::PetScreenBuild& b) {
      attach(&pet::PetScreenBuild::cleanButtonTouch)(b);
      attach(&pet::PetScreenBuild::medicalButtonTouch)(b);
    };
    hooks.attachBattleButton = attach(&pet::PetScreenBuild::battleButtonTouch);
  }

  int ticks_ = 0;
  // Counts finished dropping steps separately from ticks, so a test can tell whether a step begun
  // under an old build still ran.
  int droppingSteps_ = 0;
};

TEST_F(BuildTest, TheFiveButtonsStandAlongTheBottom) {
  storePet("embrik");
  pet::startGame();
  const float xs[] = {80, 200, 320, 440, 560};
  const std::shared_ptr<engine::Image> buttons[] = {b().statsButtonTouch, b().foodButtonTouch, b().cleanButtonTouch,
                                                    b().medicalButtonTouch, b().battleButtonTouch};
  // Stops here on a wrong count, before the loop indexes the children.
  ASSERT_EQ(pet::actionButtonGroup->numChildren(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const auto& button = buttons[i];
    EXPECT_EQ(pet::actionButtonGroup->children()[static_cast<std::size_t>(i)], button) << "inserted in order";
    EXPECT_EQ(button->y, 950);
    EXPECT_FLOAT_EQ(button->xScale, 0.8f);
    EXPECT_FLOAT_EQ(button->yScale, 0.8f);
    // Position is checked on the drawn bounds, because y is 950 while the picture's centre lies at
    // 1030. At scale 0.8 a button is 96 wide, so centres 120 apart leave gaps of 24.
    const auto box = button->contentBounds();
    EXPECT_NEAR((box.xMin + box.xMax) / 2, xs[i], 1e-3);
    EXPECT_NEAR((box.yMin + box.yMax) / 2, 1030, 1e-3);
    EXPECT_NEAR(box.width(), 120 * 0.8, 1e-3);
    EXPECT_NEAR(box.height(), 146 * 0.8, 1e-3);
  }
  EXPECT_EQ(b().stayX, 440);
  EXPECT_EQ(b().stayX2, 200);
  EXPECT_EQ(b().stayY, 950);
}

TEST_F(BuildTest, StoredDroppingsStandInAColumnRightOfThePet) {
  storePet("embrik", 5, 3);
  pet::startGame();
  const auto& poops = b().poopSprites;
  ASSERT_EQ(poops.size(), 3u);
  // Each further dropping stands 140 higher: 786, 646, 506.
  const float ys[] = {786, 646, 506};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(poops[i]->x, 520);
    EXPECT_EQ(poops[i]->y, ys[i]);
    EXPECT_FLOAT_EQ(poops[i]->xScale, 0.7f);
    EXPECT_FLOAT_EQ(poops[i]->yScale, 0.7f);
    EXPECT_EQ(poops[i]->sequence(), "poop");
    EXPECT_TRUE(poops[i]->isPlaying());
  }
  // Drawing them again leaves no sprite behind.
  pet::drawPoops();
  EXPECT_EQ(findAllByName("poop").size(), 3u);
}

TEST_F(BuildTest, NoDroppingsAreDrawnForACountOfZeroOrAWrongValue) {
  // The string "3" must not be read as the number 3, and a negative count must not reach the
  // drawing loop.
  for (const save::Value& stored : {save::Value(0), save::Value(-4), save::Value("3"), save::Value(nullptr)}) {
    SCOPED_TRACE(stored.dump());
    storePet("embrik");
    // Written after storePet, over the count it stored, so that values of the wrong type reach the
    // build.
    save::setSaveArray(save::poopKeys[1], stored);
    pet::startGame();
    EXPECT_TRUE(b().poopSprites.empty());
    EXPECT_TRUE(findAllByName("poop").empty());
    // Clears the screen between rounds, so each startGame builds afresh and the search by name
    // sees only its own round.
    pet::teardownGameScreen();
  }
}

TEST_F(BuildTest, AnUnknownStoredSpeciesBecomesEmbrikBeforeThePetIsDrawn) {
  storePet("notASpecies");
  pet::startGame();
  // The replacement is written to the save as well, not just used for drawing.
  EXPECT_EQ(save::currentSpecies(), "embrik");
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].message, "SAVE ERROR! Switching to default zindle");
  EXPECT_EQ(pet::petSprite->y, pet::homeYFor("embrik"));
}

TEST_F(BuildTest, ABuildEndsWithItsPlatformNameAndFeatureLevelAndPetAtHome) {
  storePet("embrik");
  pet::startGame();
  EXPECT_EQ(b().platformName, "Android");
  EXPECT_EQ(b().featureLevel, 5);
  EXPECT_EQ(pet::petSprite->x, 320);
  EXPECT_FLOAT_EQ(pet::petSprite->xScale, pet::scaleForSpecies("embrik"));
  EXPECT_FLOAT_EQ(pet::petSprite->yScale, pet::scaleForSpecies("embrik"));
  EXPECT_EQ(pet::petSprite->sequence(), "standing");
}

TEST_F(BuildTest, TeardownRightAfterABuildRemovesTheScreenAndASecondCallNothingMore) {
  installCareStandIns();
  storePet("embrik", 5, 2);
  pet::startGame();
  ASSERT_TRUE(pet::careTickTimer);
  // The handles are copied before teardown, which empties petSprite, actionButtonGroup,
  // careTickTimer and the list of droppings. Without the copies the old objects couldn't be asked
  // whether they were removed.
  auto background = b().backgroundImage;
  auto petSprite = pet::petSprite;
  auto group = pet::actionButtonGroup;
  auto poop = b().poopSprites.front();
  const auto tick = pet::careTickTimer;

  pet::teardownGameScreen();
  EXPECT_TRUE(background->isRemoved());
  EXPECT_TRUE(petSprite->isRemoved());
  EXPECT_TRUE(group->isRemoved());
  EXPECT_TRUE(poop->isRemoved());
  EXPECT_TRUE(b().poopSprites.empty());
  EXPECT_FALSE(engine::timer::isActive(tick));
  EXPECT_FALSE(pet::careTickTimer);
  EXPECT_FALSE(pet::petSprite);
  EXPECT_FALSE(pet::actionButtonGroup);
  EXPECT_TRUE(findAllByName("poop").empty());
  EXPECT_FALSE(findByName("petSprite"));
  EXPECT_FALSE(findByName("backgroundImage"));

  // Taken after the first teardown, so any difference comes from the second call alone.
  const auto after = engine().liveCounts();
  pet::teardownGameScreen();
  EXPECT_EQ(engine().liveCounts(), after);
  // The buttons keep naming their removed pictures until the next build.
  EXPECT_TRUE(b().battleButtonTouch && b().battleButtonTouch->isRemoved());
}

TEST_F(BuildTest, TenRebuildsLeaveNoOrphanedTimerTransitionOrListener) {
  installCareStandIns();
  storePet("embrik", 5, 2);
  pet::startGame();
  advanceFrames(1);
  // The baseline is taken one frame after a build, and each round below compares at that same
  // point.
  const auto afterFirst = engine().liveCounts();
  for (int round = 1; round <= 10; ++round) {
    SCOPED_TRACE(round);
    // Leave work under way: a walk, a toast waiting for the screen, a care
    // tick in its 2000-ms dropping step, a per-frame check.
    pet::walkStep();
    advanceMs(300);
    // An open menu keeps the toast from showing, so its retry is still pending when the screen is
    // torn down.
    b().menuOpen = true;
    battle::gamesService.showInviteNotification(std::string("Ana"));
    pet::screenScope().onEnterFrame([](const engine::FrameEvent&) {});
    pet::screenScope().transitionTo(pet::petSprite, {.time = 5000, .alpha = 0.5f});
    engine::timer::cancel(pet::careTickTimer);
    pet::buildHooks().careTick();  // the tick fires; its dropping step is pending

    pet::teardownGameScreen();
    pet::startGame();
    advanceFrames(1);
    EXPECT_EQ(engine().liveCounts(), afterFirst);
  }
  // Nothing of the old builds wakes up later.
  const int steps = droppingSteps_;
  // Long enough for a leftover 2000-ms dropping step or toast retry to fire, yet far short of the
  // 300000 ms at which the new build's own tick would add a step.
  advanceMs(3000);
  EXPECT_EQ(droppingSteps_, steps);
  EXPECT_FALSE(findByName(pet::kInviteToastName));
  EXPECT_EQ(pet::petSprite->x, 320);
}

TEST_F(BuildTest, ARebuildStartsAtBuildValuesWithAFreshCareTick) {
  installCareStandIns();
  storePet("embrik", 5, 1);
  pet::startGame();
  auto& first = b();
  first.isBusy = first.menuOpen = first.isSick = first.isHurt = first.statsOpen = true;
  first.canWalk = false;
  first.walkSteps = 80;
  first.walkingRight = std::nullopt;
  // The save now says two droppings while the screen shows one, so the two sprites expected later
  // prove that the rebuild reads the save.
  save::setSaveArray(save::poopKeys[1], 2);
  // Uses up part of the first build's interval. If that timer survived the rebuild it would fire
  // 240000 ms later, and the check at 299900 ms would catch it.
  advanceMs(60000);

  pet::teardownGameScreen();
  pet::startGame();
  const auto& b2 = b();
  EXPECT_NE(&b2, &first);
  EXPECT_FALSE(b2.statsOpen || b2.foodMenuOpen || b2.isCleaning || b2.isHealing || b2.isEating || b2.menuOpen ||
               b2.isBusy || b2.isHurt || b2.isSick || b2.isEgg);
  EXPECT_TRUE(b2.canWalk);
  // Compares an optional: it must hold false again, not stay empty as it was left above.
  EXPECT_EQ(b2.walkingRight, false);
  EXPECT_EQ(b2.walkSteps, 0);
  EXPECT_FALSE(b2.savedWalkSteps);
  EXPECT_FALSE(battle::getIfLevelUp());
  EXPECT_EQ(b2.poopSprites.size(), 2u);

  // The first tick comes 300000 ms after the rebuild, not before.
  advanceMs(300000 - 100);
  EXPECT_EQ(ticks_, 0);
  advanceMs(200);
  EXPECT_EQ(ticks_, 1);
}

TEST_F(BuildTest, WithNoCareTickInstalledTheBuildArmsNothing) {
  storePet("embrik");
  pet::startGame();
  EXPECT_FALSE(pet::careTickTimer);
  EXPECT_EQ(pet::screenScope().counts().timers, 0u);
}

TEST_F(BuildTest, TimeAwayIsAppliedOncePerAbsenceHoweverOftenThePetScreenIsRebuilt) {
  storePet("embrik");
  // The app was left three hours ago.
  save::setNewNewSaveArray(battle::kLastSuspendTimeIndex, engine::platform::wallSeconds() - 3 * 3600);
  pet::startGame();
  // Three hours away bring three droppings, and the further hour below takes one hunger and adds
  // one dropping.
  EXPECT_EQ(save::currentSlotInt(save::hungerKeys, -1), 3);
  EXPECT_EQ(save::currentSlotInt(save::poopKeys, -1), 3);
  for (int i = 0; i < 3; ++i) {
    pet::teardownGameScreen();
    pet::startGame();
  }
  EXPECT_EQ(save::currentSlotInt(save::hungerKeys, -1), 3);
  EXPECT_EQ(save::currentSlotInt(save::happinessKeys, -1), 3);
  EXPECT_EQ(save::currentSlotInt(save::poopKeys, -1), 3);
  EXPECT_EQ(b().poopSprites.size(), 3u);

  // One listener for the run: a suspend and a resume an hour later count once.
  systemEvent(engine::SystemEventType::ApplicationSuspend);
  // Moves the wall clock between suspend and resume, which is what the absence is measured by.
  // Four builds have run by now; if each had added its own listener, this one hour would be
  // applied four times.
  advanceWallClock(3600);
  systemEvent(engine::SystemEventType::ApplicationResume);
  EXPECT_EQ(save::currentSlotInt(save::hungerKeys, -1), 2);
  EXPECT_EQ(save::currentSlotInt(save::poopKeys, -1), 4);
  pet::teardownGameScreen();
  pet::startGame();
  EXPECT_EQ(save::currentSlotInt(save::hungerKeys, -1), 2);
}

TEST_F(BuildTest, TheInvitationToastWaitsForAFreeScreen) {
  battle::gamesService.showInviteNotification(std::string("Ana"));
  EXPECT_FALSE(findByName(pet::kInviteToastName)) << "before the first build it does nothing";

  storePet("embrik");
  pet::startGame();
  b().isBusy = true;
  battle::gamesService.showInviteNotification(std::string("Ana"));
  advanceMs(1000);
  EXPECT_FALSE(findByName(pet::kInviteToastName));
  b().isBusy = false;
  // With the 1000 ms already passed this makes 2100 ms since the call, just beyond the retry.
  // Clearing isBusy isn't expected to bring the toast up by itself.
  advanceMs(1100);  // the next retry, 2000 ms after the call
  auto toast = findByName(pet::kInviteToastName);
  ASSERT_TRUE(toast);
  EXPECT_TRUE(findByText("New Invitation From Ana"));
  // In over 1000 ms, 2000 ms up, out over 1000 ms, then gone.
  advanceMs(1000 + 2000 + 1000 + 100);
  EXPECT_TRUE(toast->isRemoved());
}

TEST_F(BuildTest, ShowMessageShowsOneOkAlertTitledWithTheGamesName) {
  pet::showMessage("No More Saves");
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].title, "VOXA-R9");
  EXPECT_EQ(alerts()[0].message, "No More Saves");
  EXPECT_EQ(alerts()[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_TRUE(pressAlertButton("OK"));
  // The closed alert is looked for only after a frame has passed.
  advanceFrames(1);
  EXPECT_TRUE(alerts().empty());
}

}  // namespace
}  // namespace pettest
