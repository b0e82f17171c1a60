// The save-slot list: its rows, switching slots, deleting and adding, and
// the "No More Saves" alert.
#include <ostream>
#include <fstream>

#include "battle/growth.h"
#include "care/new_pet.h"
#include "care/save_slots.h"
#include "engine/storage/storage.h"
#include "species/lookups.h"
#include "species/species_keys.h"
#include "tests/settings/settings_fixture.h"

namespace settingstest {
namespace {

// Drives the save-slot list by taps on a standing pet screen, then reads back the save values, the
// alerts and the objects on screen. Tests that open the list first store pets in the other slots,
// build the pet screen on the current one, and only then go in through the settings menu. Objects
// in the list are named by row position while save keys carry the slot number, so the two differ
// as soon as an empty slot lies between filled ones. The table and reset tests call their
// functions directly, without a list.
class SaveSlotsTest : public SettingsTest {
 protected:
  // A failed ASSERT leaves only this helper, not the test that called it, so the test's own later
  // checks still run.
  void openSaveFiles() {
    care::showSettingsMenu();
    ASSERT_TRUE(tap(menuRow(0)));
  }
  // position counts the rows shown, from 1, and is not the slot number: with slots 1, 2 and 4
  // filled, position 3 is slot 4. A name that is not on screen gives an empty pointer, which is
  // how a missing row is checked.
  engine::ObjectPtr part(const char* name, int position) const {
    return findByName(name + std::to_string(position));
  }
  // Reads the file on disk, not the save layer's values, so a test can show that something was or
  // was not written. With exceptions turned off, a file that is missing or does not parse gives a
  // discarded value instead of a throw.
  json mainFile() const {
    engine::storage::flushPendingWrites();  // the game's writes still waiting land first
    std::ifstream in(documents() / "finalSave.txt");
    return json::parse(in, nullptr, false);
  }
};

TEST_F(SaveSlotsTest, RowsAreNumberedByPositionAndActOnTheirOwnSlot) {
  // Filling slots 2 and 4 but not 3 makes row and slot numbers part: a row that acted on its
  // position instead of its slot would fail below.
  storePet(2, "borrik");
  storePet(4, "nibboEgg");
  buildPetScreen("embrik");  // slot 1; slot 3 stays empty
  openSaveFiles();
  EXPECT_FALSE(care::settingsMenuOpen());
  auto list = listNamed(care::kSaveListName);
  ASSERT_TRUE(list);
  EXPECT_FLOAT_EQ(list->y, 460.8f);

  const char* species[] = {"embrik", "borrik", "nibboEgg"};
  for (int position = 1; position <= 3; ++position) {
    SCOPED_TRACE(position);
    auto label = std::static_pointer_cast<engine::Text>(part(care::kSaveLabelName, position));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "File Save " + std::to_string(position));
    EXPECT_EQ(label->font(), engine::Font::system());
    EXPECT_FLOAT_EQ(label->fontSize(), 42);
    EXPECT_FLOAT_EQ(label->x, 130);
    // Rows are 159 apart, so the three stand at 100, 259 and 418.
    const float rowY = 100 + 159.0f * static_cast<float>(position - 1);
    EXPECT_FLOAT_EQ(part(care::kSaveRowName, position)->y, rowY);
    auto sprite = part(care::kSaveSpriteName, position);
    EXPECT_FLOAT_EQ(sprite->x, care::saveListXFor(species[position - 1]));
    // The species' own height is moved down by the same row step: embrik in row 1 stays at its
    // table value of 100.
    EXPECT_FLOAT_EQ(sprite->y, care::saveListYFor(species[position - 1]) + 159.0f * static_cast<float>(position - 1));
    EXPECT_FLOAT_EQ(sprite->xScale, care::saveListScaleFor(species[position - 1]));
    auto icon = part(care::kSaveDeleteName, position);
    EXPECT_FLOAT_EQ(icon->x, 510);
    EXPECT_FLOAT_EQ(icon->y, 105 + 159.0f * static_cast<float>(position - 1));
  }
  EXPECT_FALSE(part(care::kSaveRowName, 4));
  auto add = findByName(care::kAddSaveFileName);
  ASSERT_TRUE(add);
  // The add row takes the place after the last pet, here that of a fourth row: 100 + 477 = 577.
  EXPECT_FLOAT_EQ(add->y, 100 + 159 * 3);
  EXPECT_TRUE(findByText(care::kAddSaveFileText));

  // The third row's delete question names slot 4.
  ASSERT_TRUE(tap(part(care::kSaveDeleteName, 3)));
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].title, "VOXA-R9");
  EXPECT_EQ(alerts()[0].message, "Are you sure you want to delete file 4?");
  EXPECT_EQ(alerts()[0].buttons, (std::vector<std::string>{"Cancel", "Delete"}));
  // Taken with the question already open, so the comparison below covers only what Cancel does.
  const json before = mainFile();
  ASSERT_TRUE(pressAlertButton("Cancel"));
  advanceFrames(1);
  EXPECT_EQ(mainFile(), before);  // nothing is written
  EXPECT_TRUE(care::saveFilesOpen());
}

TEST_F(SaveSlotsTest, TheSmallSpriteTablesCoverTheCatalogue) {
  EXPECT_FLOAT_EQ(care::saveListXFor("lupendo"), 85);
  EXPECT_FLOAT_EQ(care::saveListXFor("glintor"), 75);
  EXPECT_FLOAT_EQ(care::saveListXFor("furlin"), 80);
  EXPECT_FLOAT_EQ(care::saveListXFor("embrik"), 70);
  EXPECT_FLOAT_EQ(care::saveListYFor("hornax"), 95);
  EXPECT_FLOAT_EQ(care::saveListYFor("frondi"), 90);
  EXPECT_FLOAT_EQ(care::saveListYFor("embrik"), 100);
  EXPECT_FLOAT_EQ(care::saveListScaleFor("glintor"), 0.45f);
  EXPECT_FLOAT_EQ(care::saveListScaleFor("brastok"), 0.25f);
  EXPECT_FLOAT_EQ(care::saveListScaleFor("foxelle"), 0.85f);
  // Every catalogue key but umbnibboEgg has a scale of its own; that one is
  // drawn like the other eggs.
  int named = 0;
  // saveListNames counts as 1 for a key with its own scale and 0 otherwise.
  for (std::string_view key : species::kKnownSpeciesOrder) named += care::saveListNames(key);
  EXPECT_EQ(named, 68);
  EXPECT_FALSE(care::saveListNames("umbnibboEgg"));
  EXPECT_FLOAT_EQ(care::saveListScaleFor("umbnibboEgg"), 0.3f);
}

// One switch to slot 3. shown differs from stored only for a key the catalogue lacks: embrik then
// stands in and the alert appears.
struct SwitchCase {
  const char* label;
  const char* stored;    // the species stored in slot 3
  const char* shown;     // the species on the pet screen afterwards
  bool egg;
  bool alert;
  // Names the case in test listings (instead of its bytes).
  friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.label; }
};

class SlotSwitchTest : public SaveSlotsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SlotSwitchTest, ChoosingARowPutsItsPetOnThePetScreenUnderTheLight) {
  const SwitchCase& c = GetParam();
  // Level 12 and four droppings differ from the current slot's level 5 and one dropping, so the
  // later checks can tell which slot the values came from.
  storePet(3, c.stored, 12, 4);
  buildPetScreen("embrik", 1);
  // Held on to so that the old sprite can still be asked whether it was removed once petSprite
  // points to another.
  auto oldSprite = pet::petSprite;
  const auto oldBackground = pet::build().backgroundImage;
  openSaveFiles();
  // Slots 1 and 3 are filled and 2 is empty, so row 2 is slot 3.
  ASSERT_TRUE(tap(part(care::kSaveRowName, 2)));
  EXPECT_EQ(save::getSaveArray("save"), json(3));
  EXPECT_EQ(lightsOnScreen(), 1);

  // Rows take no more touches once a switch has started.
  ASSERT_TRUE(tap(part(care::kSaveRowName, 1)));
  ASSERT_TRUE(tap(findByName(care::kAddSaveFileName)));
  ASSERT_TRUE(tap(part(care::kSaveDeleteName, 1)));
  // The taps above still find their targets; what shows they did nothing is the unchanged slot,
  // the missing delete question and the single light.
  EXPECT_EQ(save::getSaveArray("save"), json(3));
  EXPECT_TRUE(alerts().empty());
  EXPECT_EQ(lightsOnScreen(), 1);

  advanceMs(1040);  // opaque: the new pet is there
  EXPECT_FALSE(care::saveFilesOpen());
  EXPECT_NE(pet::petSprite, oldSprite);
  EXPECT_TRUE(oldSprite->isRemoved());
  EXPECT_EQ(pet::build().backgroundImage, oldBackground);
  EXPECT_EQ(save::currentSpecies(), c.shown);
  EXPECT_EQ(pet::getIsEgg(), c.egg);
  EXPECT_EQ(poopsOnScreen(), 4);
  EXPECT_FLOAT_EQ(pet::petSprite->y, pet::homeYFor(c.shown));
  // The sign of xScale is dropped because only the size matters here, not which way the sprite is
  // mirrored.
  EXPECT_FLOAT_EQ(std::abs(pet::petSprite->xScale), pet::scaleForSpecies(c.shown));
  EXPECT_DOUBLE_EQ(save::getSaveArray("speed").get<double>(), species::statsAtLevel(c.shown, 12).speed);
  EXPECT_EQ(alerts().size(), c.alert ? 1u : 0u);
  if (c.alert) {
    EXPECT_EQ(alerts()[0].message, "SAVE ERROR! Switching to default zindle");
  }

  advanceMs(1040);  // faded: the pet screen is the player's again
  EXPECT_EQ(lightsOnScreen(), 0);
  EXPECT_FALSE(pet::build().menuOpen);
  EXPECT_FALSE(careTickPaused());

  // An egg's hatching has started: it hatches 250 frames after the switch.
  if (c.egg) {
    EXPECT_TRUE(advanceUntil([] { return !species::isEggKey(save::currentSpecies()); }, 400));
    EXPECT_EQ(save::currentSpecies(), "jellop");
  }
}

// The labels become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Slots, SlotSwitchTest,
    ::testing::Values(SwitchCase{"Adult", "borrik", "borrik", false, false},
                      SwitchCase{"Egg", "jellopEgg", "jellopEgg", true, false},
                      SwitchCase{"UnknownKey", "notASpecies", "embrik", false, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SaveSlotsTest, SwitchingFromAnEggToAnAdultClearsTheEggFlag) {
  storePet(2, "borrik");
  buildPetScreen("seedleEgg");
  ASSERT_TRUE(pet::getIsEgg());
  openSaveFiles();
  ASSERT_TRUE(tap(part(care::kSaveRowName, 2)));
  // Covers the whole light in one go: the switch test above needs 1040 + 1040 = 2080 ms.
  advanceMs(2100);
  EXPECT_FALSE(pet::getIsEgg());
  EXPECT_EQ(save::currentSpecies(), "borrik");
}

TEST_F(SaveSlotsTest, ResetSaveSlotWritesTheNineValuesAndKeepsTheExperience) {
  storePet(6, "kittarn", 9);
  save::setSaveArray("EXP6", 37);
  // These counters start above zero, so finding 0 afterwards shows that the reset wrote them.
  save::setSaveArray("sick6", 2);
  save::setSaveArray("numPizza6", 3);
  save::setSaveArray("numApple6", 4);
  save::setSaveArray("happiness6", 5);
  save::setSaveArray("hunger6", 6);
  save::setSaveArray("time6", 0);
  save::setNewSaveArray(save::healthIndexBySlot[6], 90);
  care::resetSaveSlot(6);
  const json file = mainFile();
  EXPECT_EQ(file["save"], 6);
  EXPECT_EQ(file["zindle6"], "nothing");
  // These seven, with save and zindle6 above, make up the nine values.
  for (const char* key : {"level6", "sick6", "poop6", "numPizza6", "numApple6", "happiness6", "hunger6"})
    EXPECT_EQ(file[key], 0) << key;
  EXPECT_EQ(file["EXP6"], 37);
  EXPECT_EQ(file["time6"], 0);
  // Health lies in the other save table, at an index looked up by slot, and the reset leaves it as
  // stored.
  EXPECT_EQ(save::getNewSaveArray(save::healthIndexBySlot[6]), json(90));
}

TEST_F(SaveSlotsTest, DeleteThenAddUseTheNewPetWindow) {
  storePet(2, "borrik", 20);
  save::setSaveArray("EXP2", 55);
  buildPetScreen("embrik");
  openSaveFiles();

  // Delete the second row (slot 2): it becomes current and empty.
  ASSERT_TRUE(tap(part(care::kSaveDeleteName, 2)));
  ASSERT_TRUE(pressAlertButton("Delete"));
  advanceFrames(1);
  EXPECT_EQ(save::getSaveArray("save"), json(2));
  EXPECT_EQ(save::getSaveArray("zindle2"), json("nothing"));
  EXPECT_EQ(save::getSaveArray("level2"), json(0));
  EXPECT_EQ(save::getSaveArray("EXP2"), json(55));
  EXPECT_FALSE(care::saveFilesOpen());
  EXPECT_TRUE(care::newPetSelectionOpen());
  EXPECT_TRUE(pet::build().menuOpen);
  // slotString still answers for the old pet although save is already 2 and zindle2 is "nothing",
  // so the two must not be taken as equal while the window is open.
  EXPECT_EQ(save::slotString("zindle", ""), "embrik");  // the old pet stays until the new one is set up

  // Choose a pet, then add another: the lowest empty slot is 2's neighbour 3.
  advanceMs(400);
  ASSERT_TRUE(tap(findByName(care::kNewPetEntryName + std::string("1"))));
  advanceMs(2000);
  // The chosen pet goes into the slot that the delete emptied, not into a further one.
  EXPECT_EQ(save::getSaveArray("zindle2"), json("nibboEgg"));
  care::showSettingsMenu();
  ASSERT_TRUE(tap(menuRow(0)));
  ASSERT_TRUE(tap(findByName(care::kAddSaveFileName)));
  EXPECT_EQ(save::getSaveArray("save"), json(3));
  // The add has already made slot 3 current and marked it empty before a pet is chosen.
  EXPECT_EQ(save::getSaveArray("zindle3"), json("nothing"));
  EXPECT_TRUE(care::newPetSelectionOpen());
}

TEST_F(SaveSlotsTest, WithSixteenPetsAddingShowsNoMoreSavesAndWritesNothing) {
  // Fills slots 2 to 16; the pet screen below stores the pet of slot 1, which makes sixteen.
  for (int slot = 2; slot <= 16; ++slot) storePet(slot, "borrik");
  buildPetScreen("embrik");
  EXPECT_FALSE(care::lowestEmptySlot());
  openSaveFiles();
  auto list = listNamed(care::kSaveListName);
  ASSERT_TRUE(part(care::kSaveRowName, 16));
  // The add row is the seventeenth: scroll down to it.
  list->scrollToBottom(0);
  advanceFrames(1);
  const json before = mainFile();
  ASSERT_TRUE(tap(findByName(care::kAddSaveFileName)));
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].title, "VOXA-R9");
  EXPECT_EQ(alerts()[0].message, "No More Saves");
  EXPECT_EQ(alerts()[0].buttons, (std::vector<std::string>{"OK"}));
  EXPECT_EQ(mainFile(), before);
  EXPECT_TRUE(care::saveFilesOpen());
  EXPECT_FALSE(care::newPetSelectionOpen());
}

TEST_F(SaveSlotsTest, TheBackButtonReturnsToTheSettingsMenu) {
  buildPetScreen("embrik", 2);
  openSaveFiles();
  // Clears the sounds of the way in, so the one beep counted below belongs to the back button.
  engine::audio::clearPlayLog();
  ASSERT_TRUE(tap(findByName(care::kSaveBackButtonName)));
  EXPECT_FALSE(care::saveFilesOpen());
  EXPECT_TRUE(care::settingsMenuOpen());
  // The pet screen stays held, because going back leads to the settings menu and not to the pet.
  EXPECT_TRUE(pet::build().menuOpen);
  EXPECT_TRUE(careTickPaused());
  EXPECT_EQ(beeps(), 1);
}

// Five pets in slots 1, 2, 3, 5 and 9 show the list closing the gaps. The picture is not compared
// with another; the test fails only if a step or the capture does.
TEST_F(SaveSlotsTest, SlotListScreenshotWithFivePets) {
  storePet(2, "borrik");
  storePet(3, "nibboEgg");
  storePet(5, "frondi");
  storePet(9, "glintor");
  buildPetScreen("embrik");
  openSaveFiles();
  advanceFrames(2);
  shoot("save_slots_five_pets");
}

}  // namespace
}  // namespace settingstest
