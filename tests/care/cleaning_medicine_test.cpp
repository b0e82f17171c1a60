// Cleaning with the sweeping beam, and medicine for a hurt, a sick and a
// well pet.
#include "care/cleaning.h"
#include "care/medicine.h"
#include "tests/care/care_fixture.h"

namespace caretest {
namespace {

using CleaningTest = CareTest;
using MedicineTest = CareTest;

// Counts by name instead of through care().cleaningSweep, so a beam whose handle has been replaced
// or cleared would still be found on the stage.
std::size_t beamsOnStage(const test::Harness& h) { return h.findAllByName("cleaningSweep").size(); }

TEST_F(CleaningTest, TheBeamTakesTheDroppingsAsItCrossesTheirColumn) {
  build({.droppings = 3, .sick = 1});
  ASSERT_EQ(b().poopSprites.size(), 3u);
  // A copy of the handle, not a reference into poopSprites: the sweep empties that list, and the
  // sprite must still be reachable afterwards to ask whether it was removed.
  const auto first = b().poopSprites[0];
  pressClean();
  EXPECT_TRUE(b().isCleaning);
  ASSERT_TRUE(care().cleaningSweep);
  EXPECT_EQ(care().cleaningSweep->width(), care::kCleanBeamWidth);
  EXPECT_EQ(care().cleaningSweep->height(), care::kCleanBeamHeight);
  EXPECT_EQ(care().cleaningSweep->y, 576);

  // Frame by frame: the droppings stay until the beam is at x 520 or more.
  while (care().cleaningSweep && care().cleaningSweep->x < care::kSweepClearsFromX) {
    EXPECT_EQ(b().poopSprites.size(), 3u) << "beam at " << care().cleaningSweep->x;
    advanceFrames(1);
  }
  // The loop above also ends if the beam disappears, so this tells a beam that reached the
  // clearing column from a sweep that stopped early, and it guards the dereference below.
  ASSERT_TRUE(care().cleaningSweep);
  // The beam moves in whole frames and can step past kSweepClearsFromX, so its position is checked
  // against the far end of the clearing range and not against one exact x.
  EXPECT_LE(care().cleaningSweep->x, care::kSweepClearsToX);
  EXPECT_TRUE(b().poopSprites.empty());
  EXPECT_TRUE(first->isRemoved());
  EXPECT_EQ(savedDroppings(), 3);  // stored only at the end of the sweep

  advanceMs(400);
  EXPECT_FALSE(b().isCleaning);
  EXPECT_FALSE(care().cleaningSweep);
  EXPECT_EQ(beamsOnStage(*this), 0u);
  EXPECT_EQ(savedDroppings(), 0);
  EXPECT_EQ(savedSick(), 1);  // cleaning does not touch the counter
}

TEST_F(CleaningTest, CleaningNothingStillStoresZero) {
  build({.droppings = 0});
  // Written after build(), so the count is 2 while no sprite exists. The 0 read at the end shows
  // that storing the result does not depend on having removed a sprite.
  save::setSaveArray(save::poopKeys[1], 2);  // counted, never drawn
  pressClean();
  advanceMs(700);
  EXPECT_EQ(savedDroppings(), 0);
}

TEST_F(CleaningTest, ASecondSweepNeverLeavesTheFirstBeamBehind) {
  build({.droppings = 1});
  pressClean();
  advanceMs(200);
  // At 200 ms the first beam is still on its way. Dropping the flag by hand lets the next press
  // through, so two sweeps overlap.
  b().isCleaning = false;  // as a care tick's dropping step does mid-sweep
  pressClean();
  EXPECT_EQ(beamsOnStage(*this), 1u);
  // A beam back at its starting x shows that the second press began a new sweep and did not merely
  // leave the old beam running.
  EXPECT_EQ(care().cleaningSweep->x, care::kSweepFromX);
  advanceMs(700);
  EXPECT_EQ(beamsOnStage(*this), 0u);
  EXPECT_FALSE(b().isCleaning);
  EXPECT_EQ(savedDroppings(), 0);
  // The sweep must also give back its frame listener. One left over from the interrupted first
  // sweep would keep this count above zero.
  EXPECT_EQ(pet::screenScope().counts().frameListeners, 0u);
}

TEST_F(CleaningTest, TheCleanButtonWaitsWhileASweepRuns) {
  build();
  pressClean();
  advanceMs(100);
  const auto beam = care().cleaningSweep;
  pressClean();
  EXPECT_EQ(care().cleaningSweep, beam);
  EXPECT_EQ(beamsOnStage(*this), 1u);
}

TEST_F(MedicineTest, HurtSickAndWell) {
  struct Row {
    const char* what;
    bool hurt, sick;
    int happinessBefore, happinessAfter;
    const char* reaction;
    bool canWalkAfter;
  };
  // Being hurt is looked at first and costs one happiness with a floor of 0: 4 becomes 3, 0 stays
  // 0, and a pet both hurt and sick goes from 2 to 1. Sickness alone takes all of it, 5 to 0. A
  // well pet keeps its 5 and refuses.
  const Row rows[] = {{"hurt", true, false, 4, 3, "happy", true},
                      {"hurt at happiness 0", true, false, 0, 0, "happy", true},
                      {"hurt and sick", true, true, 2, 1, "happy", true},
                      {"sick", false, true, 5, 0, "happy", false},
                      {"well", false, false, 5, 5, "refuse", false}};
  bool first = true;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (!first) pet::teardownGameScreen();
    first = false;
    build({.happiness = r.happinessBefore});
    b().isHurt = r.hurt;
    b().isSick = r.sick;
    // Moved off its home so that the check for x 320 proves the medicine put it back.
    petSprite().x = 230;
    pressMedical();
    EXPECT_EQ(savedHappiness(), r.happinessAfter);
    EXPECT_FALSE(b().isHurt);
    EXPECT_FALSE(b().isSick);
    EXPECT_FALSE(b().isHealing);
    EXPECT_EQ(b().canWalk, r.canWalkAfter);
    EXPECT_EQ(petSprite().x, 320);
    EXPECT_EQ(petSprite().sequence(), r.reaction);
    // A refusal from the stats, food or battle button would be shaking a button by now. The well
    // pet plays "refuse" too, but here both buttons must be at rest.
    advanceMs(200);
    EXPECT_EQ(b().medicalButtonTouch->x, b().stayX);  // no button shakes
    EXPECT_EQ(b().foodButtonTouch->x, b().stayX2);
    advanceMs(3000);  // three one-second cycles, then standing
    EXPECT_EQ(petSprite().sequence(), "standing");
  }
}

TEST_F(MedicineTest, TheMedicalButtonWaitsWhileTheStatsPanelIsOpen) {
  build({.happiness = 4});
  b().isHurt = true;
  b().statsOpen = true;
  // A hurt pet would normally lose its isHurt flag and drop from 4 to 3 happiness, so both values
  // staying put shows that the press did nothing.
  pressMedical();
  EXPECT_TRUE(b().isHurt);
  EXPECT_EQ(savedHappiness(), 4);
}

}  // namespace
}  // namespace caretest
