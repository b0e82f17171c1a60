// Hatching on the pet screen: the 250-frame count, the egg's "hatching", the
// baby stored and its stats recomputed, and its sprite 500 ms later.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

#include "battle/games_service.h"
#include "battle/growth.h"
#include "engine/engine.h"
#include "pet/pet_screen.h"
#include "species/lookups.h"
#include "tests/battle/pet_fixture.h"

namespace {

// Most of these tests build a pet screen, call startHatchingIfEgg by hand and step frames; only
// the first goes through startGame. Progress is read from three places that change at different
// moments: the sprite's sequence, the species in the save, and the pet::petSprite pointer.
class Hatching : public battletest::PetScreenTest {};

TEST_F(Hatching, AnEggHatchesOnThe251stFrameAndTheBabyAppears500MsAfterTheAnimation) {
  // The whole pet screen, as the start-up builds it.
  setPet("jellopEgg", 1);
  // Lowered so that the 170 checked below can only come from the build restoring health.
  save::setNewSaveArray(save::healthIndexBySlot[1], 20);
  battle::setUpGamesService();
  pet::startGame();
  pet::PetScreenBuild* build = &pet::build();
  // This copy keeps the egg's sprite reachable after pet::petSprite moves on to the baby, so its
  // removal can still be checked.
  auto egg = pet::petSprite;
  ASSERT_TRUE(egg);
  EXPECT_TRUE(pet::getIsEgg());
  EXPECT_EQ(save::storedHealth(1), 170);

  // The last frame on which nothing may have changed; one more frame starts the animation and
  // stops the walking.
  advanceFrames(250);
  EXPECT_EQ(egg->sequence(), "standing");
  EXPECT_TRUE(build->canWalk);
  std::cout << "screenshot: " << shotPath("egg_before_hatching") << "\n";
  ASSERT_TRUE(screenshot(shotPath("egg_before_hatching")));

  advanceFrames(1);  // the 251st
  EXPECT_EQ(egg->sequence(), "hatching");
  EXPECT_TRUE(egg->isPlaying());
  EXPECT_FALSE(build->canWalk);

  // The animation runs one pass; the baby is stored the moment it ends.
  ASSERT_TRUE(advanceUntil([] { return save::currentSpecies() == "jellop"; }, 30 * 4));
  const double ended = nowMs();
  // The animation began at frame 251, so the save may change no sooner than 2500 ms after that,
  // less one frame because time is only sampled between frames.
  EXPECT_GE(ended - 251 * engine::kFrameMs, 2500 - engine::kFrameMs);
  EXPECT_EQ(pet::petSprite, egg);  // the egg still shows for now
  const species::StatBlock stats = species::statsAtLevel("jellop", 1);
  EXPECT_EQ(save::getSaveArray("speed").get<double>(), stats.speed);
  EXPECT_EQ(save::getSaveArray("HP").get<double>(), stats.HP);
  EXPECT_EQ(save::getSaveArray(save::levelKeys[1]), 1);

  // The save changes first and the sprite 500 ms later, so this waits on the pointer and not on
  // the species.
  ASSERT_TRUE(advanceUntil([&] { return pet::petSprite != egg; }, 30));
  EXPECT_NEAR(nowMs() - ended, 500, engine::kFrameMs);
  EXPECT_TRUE(egg->isRemoved());
  EXPECT_EQ(pet::petSprite->sheet()->path(), "imageSheets/jellopSprite.png");
  EXPECT_EQ(pet::petSprite->sequence(), "standing");
  EXPECT_FLOAT_EQ(pet::petSprite->x, 320);
  EXPECT_FLOAT_EQ(pet::petSprite->y, pet::homeYFor("jellop"));
  EXPECT_FLOAT_EQ(pet::petSprite->xScale, pet::scaleForSpecies("jellop"));
  EXPECT_FALSE(pet::getIsEgg());
  EXPECT_TRUE(build->canWalk);
  std::cout << "screenshot: " << shotPath("baby_after_hatching") << "\n";
  ASSERT_TRUE(screenshot(shotPath("baby_after_hatching")));
}

TEST_F(Hatching, TheBabyTakesTheEggsPlaceAmongTheScreensObjects) {
  buildPetScreen("nibboEgg");
  // Added after the pet, so it follows it in the stage's children. A baby merely appended to the
  // stage would land behind this rectangle and fail the comparison below.
  auto above = engine::display::newRect(nullptr, 520, 786, 40, 40);  // a dropping drawn after the pet
  battle::startHatchingIfEgg();
  // The limit is 360 frames: 251 for the count, leaving 109 for the animation and the 500 ms wait.
  ASSERT_TRUE(advanceUntil([&] { return pet::petSprite && pet::petSprite->sequence() == "standing" &&
                                        save::currentSpecies() == "nibbo" && !pet::getIsEgg(); },
                           30 * 12));
  const auto& children = engine::display::stage()->children();
  const auto petAt = std::find(children.begin(), children.end(), pet::petSprite);
  const auto aboveAt = std::find(children.begin(), children.end(), above);
  // A sprite absent from the stage would give the end iterator, and the order check would then say
  // nothing about its place.
  ASSERT_NE(petAt, children.end());
  EXPECT_LT(petAt, aboveAt);
}

TEST_F(Hatching, EveryBuildRestoresFullHealthButOnlyAnEggCounts) {
  buildPetScreen("embrik", 9);
  save::setNewSaveArray(save::healthIndexBySlot[1], 35.5);
  battle::startHatchingIfEgg();
  EXPECT_EQ(save::storedHealth(1), 170);
  // No frame listener means that no countdown was started for a grown species.
  EXPECT_EQ(pet::screenScope().counts().frameListeners, 0u);
  advanceFrames(300);
  EXPECT_EQ(save::currentSpecies(), "embrik");
  EXPECT_EQ(pet::petSprite->sequence(), "standing");
}

TEST_F(Hatching, ATeardownBeforeThe251stFrameLeavesTheEggForTheNextBuild) {
  buildPetScreen("seedleEgg");
  battle::startHatchingIfEgg();
  advanceFrames(100);
  auto egg = pet::petSprite;
  pet::teardownGameScreen();
  // 100 + 400 frames goes well past the 251st, so a countdown that outlived the teardown would
  // show up here.
  advanceFrames(400);
  EXPECT_EQ(save::currentSpecies(), "seedleEgg");
  EXPECT_NE(egg->sequence(), "hatching");
}

TEST_F(Hatching, AnEggChangedMeanwhileIsNotHatched) {
  buildPetScreen("blobbitEgg");
  battle::startHatchingIfEgg();
  advanceFrames(10);
  // The new-pet window chose a grown species for the slot in the meantime.
  setPet("embrik");
  pet::setIsEgg(false);
  advanceFrames(400);
  EXPECT_EQ(save::currentSpecies(), "embrik");
  EXPECT_NE(pet::petSprite->sequence(), "hatching");
}

TEST_F(Hatching, ANewCountdownRetiresTheOneBeforeIt) {
  // A switch to another egg's slot part-way through the first egg's count
  // starts a new count: the new egg hatches 251 frames after it, not early.
  buildPetScreen("blobbitEgg");
  battle::startHatchingIfEgg();
  advanceFrames(150);
  setPet("seedleEgg");
  battle::startHatchingIfEgg();
  // The first count would have ended 101 frames into these 200.
  advanceFrames(200);  // 350 frames after the first count began
  EXPECT_NE(pet::petSprite->sequence(), "hatching");
  EXPECT_EQ(save::currentSpecies(), "seedleEgg");
  advanceFrames(51);  // the 251st frame of the second count
  EXPECT_EQ(pet::petSprite->sequence(), "hatching");
  // Neither the retired count nor the finished one may leave its listener behind.
  EXPECT_EQ(pet::screenScope().counts().frameListeners, 0u);
}

TEST(HatchTable, EveryEggHasItsBabyAndNothingElseHatches) {
  const std::pair<const char*, const char*> eggs[] = {{"nibboEgg", "nibbo"},   {"jellopEgg", "jellop"},
                                                      {"driftleEgg", "driftle"}, {"blobbitEgg", "blobbit"},
                                                      {"seedleEgg", "seedle"},   {"umbnibboEgg", "umbnibbo"}};
  for (const auto& [egg, baby] : eggs) EXPECT_EQ(battle::babyOf(egg), baby);
  // The lookup is exact, down to the case of the first letter.
  for (const char* other : {"nibbo", "nothing", "", "NibboEgg", "embrik"}) EXPECT_FALSE(battle::babyOf(other));
}

TEST_F(Hatching, RecomputeStatsStoresTheSlotsStatsAtItsLevel) {
  struct Case {
    const char* species;
    int level;
  };
  // An unknown species is included because it too must store whatever statsAtLevel gives for it.
  // Expected values come from that same function, so this checks the storing, not the stat
  // numbers.
  for (const Case& c : {Case{"embrik", 12}, Case{"nibboEgg", 1}, Case{"no such species", 3}, Case{"zenithor", 40}}) {
    SCOPED_TRACE(c.species);
    setPet(c.species, c.level);
    battle::recomputeStats();
    const species::StatBlock expected = species::statsAtLevel(c.species, c.level);
    EXPECT_DOUBLE_EQ(save::getSaveArray("speed").get<double>(), expected.speed);
    EXPECT_DOUBLE_EQ(save::getSaveArray("power").get<double>(), expected.power);
    EXPECT_DOUBLE_EQ(save::getSaveArray("defence").get<double>(), expected.defence);
    EXPECT_DOUBLE_EQ(save::getSaveArray("HP").get<double>(), expected.HP);
  }
}

}  // namespace
