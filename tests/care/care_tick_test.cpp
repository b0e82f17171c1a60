// The care tick: every 300000 ms hunger falls and, 2000 ms later, a
// dropping is added; while a screen holds the pet it waits in 4000-ms
// steps; two or more droppings on screen make the pet sick.
#include <cmath>

#include "care/care_tick.h"
#include "tests/care/care_fixture.h"

namespace caretest {
namespace {

using CareTickTest = CareTest;

TEST_F(CareTickTest, ATickLowersHungerAndTwoSecondsLaterAddsADropping) {
  build({.hunger = 4});
  advanceMs(299000);
  EXPECT_EQ(savedHunger(), 4);
  advanceMs(1100);
  EXPECT_EQ(savedHunger(), 3);
  EXPECT_EQ(petSprite().sequence(), "pooping");
  EXPECT_FALSE(pet::careTickTimer);  // unset until the dropping step
  EXPECT_EQ(savedDroppings(), 0);

  advanceMs(2000);
  EXPECT_EQ(savedDroppings(), 1);
  ASSERT_EQ(b().poopSprites.size(), 1u);
  EXPECT_FALSE(b().canWalk);
  EXPECT_EQ(b().walkSteps, 80);
  EXPECT_FALSE(b().isSick);
  EXPECT_TRUE(engine::timer::isActive(pet::careTickTimer));
  // Right of the pet by half its width and the species' gap, at its y offset.
  const auto& dropping = *b().poopSprites[0];
  EXPECT_FLOAT_EQ(dropping.x, 320 + petSprite().contentWidth() / 2 + 0);  // embrik's gap is 0
  EXPECT_FLOAT_EQ(dropping.y, 576 + 200);
  // Behind the pet, over the background.
  const auto& stage = engine::display::stage()->children();
  EXPECT_EQ(stage.at(0), b().backgroundImage);
  EXPECT_EQ(stage.at(1), b().poopSprites[0]);

  // The next tick comes 300000 ms after the dropping step.
  advanceMs(299000);
  EXPECT_EQ(savedHunger(), 3);
  advanceMs(1100);
  EXPECT_EQ(savedHunger(), 2);
}

TEST_F(CareTickTest, AMirroredPetDropsToItsLeft) {
  build({.species = "celestria"});
  advanceMs(300100);
  petSprite().xScale = -std::abs(petSprite().xScale);
  advanceMs(2000);
  ASSERT_EQ(b().poopSprites.size(), 1u);
  EXPECT_FLOAT_EQ(b().poopSprites[0]->x, 320 - std::abs(petSprite().contentWidth()) / 2 - 40);
  EXPECT_FLOAT_EQ(b().poopSprites[0]->y, 576 + 260);
}

TEST_F(CareTickTest, HungerAtZeroStaysZeroAndIsStillWritten) {
  build({.hunger = 0});
  // An empty file on disk: only a write of the whole record brings hunger back.
  std::ofstream(documents() / "finalSave.txt") << "{}";
  advanceMs(300100);
  EXPECT_EQ(savedHunger(), 0);
}

// Every flag that holds the pet, and an egg, defers the tick in 4000-ms steps.
TEST_F(CareTickTest, ABusyScreenDefersTheTickUntilItHasGone) {
  struct Row {
    const char* what;
    bool pet::PetScreenBuild::*flag;
  };
  const Row rows[] = {{"menuOpen", &pet::PetScreenBuild::menuOpen},
                      {"foodMenuOpen", &pet::PetScreenBuild::foodMenuOpen},
                      {"statsOpen", &pet::PetScreenBuild::statsOpen},
                      {"isBusy", &pet::PetScreenBuild::isBusy},
                      {"isEgg", &pet::PetScreenBuild::isEgg}};
  bool first = true;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (!first) pet::teardownGameScreen();
    first = false;
    build({.hunger = 5});
    b().*r.flag = true;
    advanceMs(300100);
    EXPECT_EQ(savedHunger(), 5);
    EXPECT_TRUE(engine::timer::isActive(pet::careTickTimer));
    advanceMs(4000 * 3);
    EXPECT_EQ(savedHunger(), 5);
    EXPECT_EQ(savedDroppings(), 0);

    b().*r.flag = false;
    advanceMs(4000);
    EXPECT_EQ(savedHunger(), 4);
    advanceMs(2000);
    EXPECT_EQ(savedDroppings(), 1);
    EXPECT_EQ(b().poopSprites.size(), 1u);
  }
}

TEST_F(CareTickTest, ADroppingCountedWhileAScreenOpenedIsDrawnLater) {
  build();
  advanceMs(300100);
  b().isBusy = true;  // a screen opens during the two-second wait
  advanceMs(2000);
  EXPECT_EQ(savedDroppings(), 1);
  EXPECT_TRUE(b().poopSprites.empty());
  b().isBusy = false;
  pet::drawPoops();
  EXPECT_EQ(b().poopSprites.size(), 1u);
}

TEST_F(CareTickTest, TwoDroppingsMakeThePetSickAndEachDirtyTickRaisesTheCounter) {
  build({.droppings = 1, .sick = 2});
  ASSERT_EQ(b().poopSprites.size(), 1u);
  advanceMs(302100);
  EXPECT_EQ(savedDroppings(), 2);
  EXPECT_TRUE(b().isSick);
  EXPECT_EQ(savedSick(), 3);
  EXPECT_FALSE(b().canWalk);

  advanceMs(302000);
  EXPECT_EQ(savedDroppings(), 3);
  EXPECT_EQ(b().poopSprites.size(), 3u);
  EXPECT_EQ(savedSick(), 4);
}

TEST_F(CareTickTest, OneDroppingAloneDoesNotMakeThePetSick) {
  build({.sick = 0});
  advanceMs(302100);
  EXPECT_EQ(savedDroppings(), 1);
  EXPECT_FALSE(b().isSick);
  EXPECT_EQ(savedSick(), 0);
}

TEST_F(CareTickTest, ATickEndsASweepFlag) {
  build();
  advanceMs(300100);
  b().isCleaning = true;
  advanceMs(2000);
  EXPECT_FALSE(b().isCleaning);
}

TEST_F(CareTickTest, TheIntervalIsFiveMinutesForEveryStage) {
  for (const char* species : {"nibboEgg", "nibbo", "umbublet", "embrik", "borrik", "celestria", "brastok", "nothing"}) {
    save::setSaveArray(save::speciesKeys[1], species);
    EXPECT_EQ(care::careTickInterval(), 300000) << species;
  }
}

TEST_F(CareTickTest, ATornDownScreenGetsNoDroppingStep) {
  build();
  advanceMs(300100);
  pet::teardownGameScreen();
  advanceMs(3000);
  EXPECT_EQ(savedDroppings(), 0);
}

}  // namespace
}  // namespace caretest
