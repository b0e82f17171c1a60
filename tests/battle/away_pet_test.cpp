// What the away step does to the pet on a standing pet screen, and the
// growth steps of a build.
#include <gtest/gtest.h>

#include "battle/away.h"
#include "battle/growth.h"
#include "engine/engine.h"
#include "pet/pet_screen.h"
#include "tests/battle/pet_fixture.h"

namespace {

constexpr double kHour = 3600;

// Adds a shortcut for writing the three stored meters to the pet screen fixture. Tests call it
// after buildPetScreen and before the step they examine, so that the step starts from known
// values.
class AwayPet : public battletest::PetScreenTest {
 protected:
  void setMeters(double hunger, double happiness, double droppings) {
    setSlot(save::hungerKeys, hunger);
    setSlot(save::happinessKeys, happiness);
    setSlot(save::poopKeys, droppings);
  }
};

// The seconds and the three meters are what a case starts from, wounded and sick what the screen
// must show afterwards. Hunger and happiness are better when high, so hunger 0 means starving,
// while droppings are better at 0.
struct ShowCase {
  const char* what;
  double seconds;
  double hunger, happiness, droppings;
  bool wounded, sick;
};

// The cases on either side of the first full hour show that stored values count even when no hour
// has passed: starving alone wounds the pet without making it sick, while droppings do both.
TEST_F(AwayPet, AStarvingUnhappyOrDirtyPetIsHeldAndShownWounded) {
  const ShowCase cases[] = {
      {"no time, all well", 0, 5, 4, 0, false, false},
      {"59 minutes, all well", 59 * 60, 5, 4, 0, false, false},
      {"59 minutes, already starving", 59 * 60, 0, 4, 0, true, false},
      {"59 minutes, droppings left", 59 * 60, 5, 4, 1, true, true},
      {"3 hours: three droppings", 3 * kHour, 5, 4, 0, true, true},
      {"3 h 59 min: unhappy and dirty", 3 * kHour + 59 * 60, 5, 2, 8, true, true},
      {"30 hours", 30 * kHour, 6, 6, 0, true, true},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto build = buildPetScreen("embrik", 6);
    // The odd position and step count make it visible whether the away step touched them: a
    // wounded pet must be moved back home, and a healthy one must keep its 17 steps.
    pet::petSprite->x = 410;  // somewhere along a walk
    build->walkSteps = 17;
    setMeters(c.hunger, c.happiness, c.droppings);
    battle::awayFromAppResetHungerAndHappiness(c.seconds);
    EXPECT_EQ(pet::petSprite->sequence() == "wounded", c.wounded);
    EXPECT_EQ(build->isSick, c.sick);
    EXPECT_EQ(build->canWalk, !c.wounded);
    if (c.wounded) {
      EXPECT_FLOAT_EQ(pet::petSprite->x, 320);
      EXPECT_FLOAT_EQ(pet::petSprite->y, pet::petHomeY());
      EXPECT_TRUE(pet::petSprite->isPlaying());
      // The interrupted walk is kept aside in savedWalkSteps, while the running count is pushed
      // past the limit.
      EXPECT_EQ(build->savedWalkSteps, 17);
      EXPECT_EQ(build->walkSteps, pet::kWalkStepLimit + 20);
    } else {
      EXPECT_EQ(build->walkSteps, 17);
    }
    // The sprite is shared across builds, so it is removed before the next case builds its own.
    engine::display::removeAndReset(pet::petSprite);
  }
}

// Three hours cost three points of hunger, but 2 - 3 stops at 0, and they leave three droppings.
// The sprite still stands and the build is not sick, although these values would show a wounded
// pet on a standing screen.
TEST_F(AwayPet, WithoutAPetScreenOnlyTheStoredValuesChange) {
  auto build = buildPetScreen("embrik", 6);
  pet::teardownGameScreen();  // torn down: the world is open
  setMeters(2, 5, 0);
  battle::awayFromAppResetHungerAndHappiness(3 * kHour);
  EXPECT_EQ(slotNumber(save::hungerKeys), 0);
  EXPECT_EQ(slotNumber(save::poopKeys), 3);
  EXPECT_EQ(pet::petSprite->sequence(), "standing");
  EXPECT_FALSE(build->isSick);
}

TEST_F(AwayPet, TheRebuildAfterTheWorldShowsTheStateWithoutCountingTheTimeAgain) {
  // The suspend time is set two hours back, so the first run of the build steps takes hunger from
  // 6 to 4 and leaves two droppings.
  save::setNewNewSaveArray(battle::kLastSuspendTimeIndex, engine::platform::wallSeconds() - 2 * kHour);
  buildPetScreen("embrik", 6);
  setMeters(6, 6, 0);
  battle::growthBuildSteps();
  EXPECT_EQ(slotNumber(save::hungerKeys), 4);
  EXPECT_EQ(slotNumber(save::poopKeys), 2);
  EXPECT_TRUE(pet::build().isSick);

  pet::teardownGameScreen();
  engine::display::removeAndReset(pet::petSprite);
  // The clock moves on by an hour, so a second count of the absence would change the meters. They
  // must stay at 4 and 2, while the new build still shows the pet sick and wounded because of the
  // stored droppings.
  advanceWallClock(kHour);  // an hour in the world
  auto rebuilt = buildPetScreen("embrik", 6);
  battle::growthBuildSteps();
  EXPECT_EQ(slotNumber(save::hungerKeys), 4);
  EXPECT_EQ(slotNumber(save::poopKeys), 2);
  EXPECT_TRUE(rebuilt->isSick);
  EXPECT_EQ(pet::petSprite->sequence(), "wounded");
}

// Background, buttons and the evolving flag get known values first, so the checks can tell that
// the build steps copied the home positions from the live objects and cleared the flag.
TEST_F(AwayPet, TheBuildStepsStartTheBuildsSharedStateAfresh) {
  auto build = buildPetScreen("embrik", 6);
  build->backgroundImage = engine::display::newImageRect(nullptr, "colorBackgrounds/none.png", 10, 10);
  build->backgroundImage->x = 320;
  build->backgroundImage->y = 576;
  pet::actionButtonGroup = engine::display::newGroup();
  pet::actionButtonGroup->y = 80;
  battle::isVOXAVOLVING = true;
  setMeters(6, 6, 0);

  battle::growthBuildSteps();
  const battle::GrowthState& g = battle::growth();
  EXPECT_FALSE(g.expAwardRunning);
  EXPECT_FALSE(g.fightInProgress);
  EXPECT_FALSE(battle::getIfLevelUp());
  EXPECT_FALSE(g.battleBackdrop.bg);
  EXPECT_FLOAT_EQ(g.extraScreenHeight, engine::display::actualContentHeight() - 1060);
  EXPECT_FLOAT_EQ(g.homeBackgroundX, 320);
  EXPECT_FLOAT_EQ(g.homeBackgroundY, 576);
  EXPECT_FLOAT_EQ(g.homeButtonsY, 80);
  EXPECT_FLOAT_EQ(g.homePetX, 320);
  EXPECT_FLOAT_EQ(g.homePetY, pet::petHomeY());
  EXPECT_FALSE(battle::isVOXAVOLVING);
  EXPECT_EQ(save::storedHealth(1), 170);
  EXPECT_TRUE(save::getSaveArray("speed").is_number());

  // A level gained later is this build's; the next build starts without it.
  battle::setIfLevelUp(true);
  buildPetScreen("embrik", 6);
  battle::growthBuildSteps();
  EXPECT_FALSE(battle::getIfLevelUp());
  // The group is held in a shared variable and would otherwise remain for later tests.
  pet::actionButtonGroup.reset();
}

}  // namespace
