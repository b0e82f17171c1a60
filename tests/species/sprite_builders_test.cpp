// The current-species lookups, the sprite builders and the species check of
// a pet-screen build, on a running engine.
#include <gtest/gtest.h>

#include <string>

#include "save/save.h"
#include "species/catalogue.h"
#include "species/lookups.h"
#include "species/sheet_registry.h"
#include "species/species_keys.h"
#include "species/sprite_builders.h"
#include "tests/support/harness.h"

namespace {

class SpeciesSprites : public test::HarnessTest {
 protected:
  // Opens the stores in the harness's documents folder first, then loads the modules, then builds
  // the catalogue. The console is cleared last, so that printed() and consoleLines() show only
  // what the test itself caused.
  void SetUp() override {
    save::loadStores(documents());
    species::loadSheetModulesFrom(engine::platform::assetDirectory());
    species::buildCatalogueForPetScreen();
    clearConsole();
  }
  void TearDown() override { save::resetStores(); }
  // Writes under the species key of the slot that is current at the time of the call, so a test
  // that changes the slot must do so before calling this.
  static void storeCurrent(const std::string& key) { save::setSaveArray(save::speciesKeys[save::currentSlot()], key); }
};

TEST_F(SpeciesSprites, EveryKeyBuildsAPlayingStandingSprite) {
  for (std::string_view key : species::kKnownSpeciesOrder) {
    auto sprite = species::newSpeciesSprite(key, 320, 600, 1.5f, 1.5f);
    ASSERT_TRUE(sprite) << key;
    EXPECT_EQ(sprite->sheet()->path(), species::sheetPathFor(key));
    EXPECT_EQ(sprite->sequence(), "standing") << key;
    EXPECT_TRUE(sprite->isPlaying()) << key;
    // Sheet frames count from 1, so a value above 0 means that a real frame is showing.
    EXPECT_GT(sprite->sheetFrame(), 0) << key;
    EXPECT_EQ(sprite->x, 320);
    EXPECT_EQ(sprite->xScale, 1.5f);
    // Takes the sprite off again before the next key, so the sprites do not pile up over the whole
    // species list.
    engine::display::remove(sprite);
  }
}

TEST_F(SpeciesSprites, ShortAndEmptySequencesSelectWithoutFailing) {
  // celestria's "wounded" shows one pose twice; its "pooping" holds one frame.
  auto sprite = species::newSpeciesSprite("celestria", 0, 0, 1, 1);
  for (const char* name : {"wounded", "pooping", "attack", "happy"}) {
    sprite->setSequence(name);
    sprite->play();
    advanceFrames(3);
    EXPECT_EQ(sprite->sequence(), name);
    EXPECT_GT(sprite->sheetFrame(), 0) << name;
  }
  // A name the list lacks keeps what is showing.
  sprite->setSequence("no such sequence");
  EXPECT_EQ(sprite->sequence(), "happy");

  // A sequence left without frames, as a module lacking every pose of it
  // would leave it, keeps the last picture.
  species::SequenceList lists{{"standing", {3}, 1000, 0}, {"attack", {}, 1000, 1}};
  auto bare = engine::display::newSprite(nullptr, sprite->sheet(), lists);
  bare->setSequence("standing");
  bare->play();
  advanceFrames(2);
  const int shown = bare->sheetFrame();
  bare->setSequence("attack");
  bare->play();
  advanceFrames(40);
  EXPECT_EQ(bare->sheetFrame(), shown);
}

TEST_F(SpeciesSprites, TwoSpritesOfOneSpeciesAreIndependent) {
  auto a = species::newSpeciesSprite("hornax", 100, 100, 1, 1);
  auto b = species::newSpeciesSprite("hornax", 100, 100, 1, 1);
  EXPECT_NE(a, b);
  // Each sprite gets a sheet object of its own, even for the same species, so the sheets must
  // differ as well as the sprites.
  EXPECT_NE(a->sheet(), b->sheet());
  a->setSequence("attack");
  EXPECT_EQ(b->sequence(), "standing");
}

// The reported size must be the untrimmed one in each sequence listed. If it followed the trimmed
// rectangle, the pet's size would change with the frame shown.
TEST_F(SpeciesSprites, TrimmedFramesShowTheirUntrimmedSize) {
  auto glintor = species::newSpeciesSprite("glintor", 0, 0, 1, 1);
  for (const char* name : {"standing", "walking", "eating", "wounded", "attack", "happy"}) {
    glintor->setSequence(name);
    EXPECT_EQ(glintor->width(), 236) << name;
    EXPECT_EQ(glintor->height(), 272) << name;
  }
}

TEST_F(SpeciesSprites, CurrentLookupsFollowTheSaveAndFallBackToGlintorAndShadeimp) {
  storeCurrent("umbrax");
  EXPECT_EQ(species::currentSheetPath(), "imageSheets/umbraxSprite.png");
  // umbrax has its own picture but borrows hornax's layout and sequences. Equal addresses show
  // that the very same objects are handed out, not copies.
  EXPECT_EQ(&species::currentSheetOptions(), &species::sheetOptionsFor("hornax"));
  EXPECT_EQ(&species::currentSequenceData(), &species::sequenceDataFor("hornax"));
  // Switches the slot first, so that storeCurrent writes to the new slot's species key.
  save::setSaveArray("save", 4);
  storeCurrent("nibboEgg");
  EXPECT_EQ(species::currentSheetPath(), "imageSheets/nibboEggSprite.png");

  // An unknown key falls back in two directions: picture and layout come from glintor, the
  // sequences from shadeimp. A key in the wrong case counts as unknown, and one shaped like a path
  // does not end up in the picture's path.
  for (const char* outside : {"nothing", "Embrik", "../secrets"}) {
    storeCurrent(outside);
    EXPECT_EQ(species::currentSheetPath(), "imageSheets/glintorSprite.png") << outside;
    EXPECT_EQ(&species::currentSheetOptions(), &species::glintorSprite().layout()) << outside;
    EXPECT_EQ(&species::currentSequenceData(), &species::sequenceDataFor("shadeimp")) << outside;
  }
  // glintor's sheet played with shadeimp's list: every frame exists.
  auto pet = species::newCurrentPetSprite(320, 676, 1.8f, 1.8f);
  EXPECT_EQ(pet->sheet()->path(), "imageSheets/glintorSprite.png");
  EXPECT_EQ(pet->sequence(), "standing");
  // Because the list and the sheet belong to different species, no frame number in shadeimp's
  // sequences may exceed glintor's frame count.
  for (const auto& sequence : species::sequenceDataFor("shadeimp"))
    for (int frame : sequence.frames) EXPECT_LE(frame, pet->sheet()->frameCount());
  EXPECT_TRUE(printed("getSequenceData = shadeimpSequenceData"));
  bool sheetLine = false;
  for (const std::string& line : consoleLines()) sheetLine |= line.rfind("imageSheet created = ", 0) == 0;
  EXPECT_TRUE(sheetLine);
}

TEST_F(SpeciesSprites, SpeciesCheckReplacesAnUnknownKeyWithEmbrikOnce) {
  save::setSaveArray("save", 3);
  storeCurrent("nothing");
  // Level and happiness are set so that the check can be seen to replace only the species. They
  // are read back with -1 as the default, which would give a lost value away.
  save::setSaveArray(save::levelKeys[3], 12);
  save::setSaveArray(save::happinessKeys[3], 5);
  species::validateSlotSpecies();
  EXPECT_EQ(save::currentSpecies(), "embrik");
  EXPECT_EQ(save::slotInt(save::levelKeys[3], -1), 12);
  EXPECT_EQ(save::slotInt(save::happinessKeys[3], -1), 5);
  // An ASSERT, since the lines below index the first alert.
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].title, "VOXA-R9");
  EXPECT_EQ(alerts()[0].message, "SAVE ERROR! Switching to default zindle");
  EXPECT_EQ(alerts()[0].buttons, (std::vector<std::string>{"OK"}));
  // The build goes on at once: the pet is an embrik now.
  auto pet = species::newCurrentPetSprite(320, 706, 1.5f, 1.5f);
  EXPECT_EQ(pet->sheet()->path(), "imageSheets/embrikSprite.png");

  // Closes the first alert, so that an alert found afterwards could only come from the second
  // check. By then the slot holds embrik, a known key, and none may appear.
  EXPECT_TRUE(pressAlertButton("OK"));
  species::validateSlotSpecies();
  EXPECT_TRUE(alerts().empty());
}

TEST_F(SpeciesSprites, SpeciesCheckLeavesKnownKeysAlone) {
  for (const char* key : {"zenithor", "seedleEgg", "umbnibbo"}) {
    storeCurrent(key);
    species::validateSlotSpecies();
    EXPECT_EQ(save::currentSpecies(), key);
  }
  // Matching is exact: "Embrik" with a capital is not a known key and is replaced by "embrik".
  storeCurrent("Embrik");
  species::validateSlotSpecies();
  EXPECT_EQ(save::currentSpecies(), "embrik");
}

}  // namespace
