// The new-pet window: its fourteen choices, the selection beam that runs
// setUpNewPet once, and the values setUpNewPet leaves.
#include <ostream>

#include "battle/growth.h"
#include "care/new_pet.h"
#include "care/save_slots.h"
#include "species/lookups.h"
#include "tests/settings/settings_fixture.h"

namespace settingstest {
namespace {

// Opens the window over an emptied slot 5 and picks entries by their number, counted from 1. A tap
// stores the species key at once; the pet itself is built later, when the beam has widened and
// setUpNewPet runs, or when a test calls that function directly.
class NewPetTest : public SettingsTest {
 protected:
  // The pet screen on slot 1 (a borrik with some history), then slot 5
  // emptied and made current, and the window open and revealed.
  void openWindowForEmptySlot() {
    buildPetScreen("borrik", 0);
    // Written before the reset on purpose: the tests then find hunger back at 0 but EXP still at
    // 44, which shows what the reset clears and what it leaves.
    save::setSaveArray("EXP5", 44);
    save::setSaveArray("hunger5", 3);
    care::resetSaveSlot(5);
    care::showNewPetSelection();
    advanceMs(400);
  }
  engine::ObjectPtr entry(int i) const { return findByName(care::kNewPetEntryName + std::to_string(i)); }
  void bringIntoView(int i) {
    auto list = listNamed(care::kNewPetListName);
    // Entry i stands at 300 + 640 * (i - 1) in the list, and the offset brings it to x 295. Entry
    // 3 is at 1580, so the list scrolls to -1285. The time of 0 makes the jump immediate, and the
    // frame after it lets the new position take effect before a tap.
    list->scrollToPosition(-(300 + 640.0f * static_cast<float>(i - 1) - 295), std::nullopt, 0);
    advanceFrames(1);
  }
  void choose(int i) {
    bringIntoView(i);
    // A failed ASSERT leaves only this helper, and the calling test goes on, so later failures in
    // the same test may follow from this one.
    ASSERT_TRUE(tap(entry(i)));
  }
};

TEST_F(NewPetTest, FourteenChoicesSixEggsAndEightFledgars) {
  openWindowForEmptySlot();
  auto list = listNamed(care::kNewPetListName);
  ASSERT_TRUE(list);
  // The fourteenth picture stands at 300 + 640 * 13 = 8620, which leaves 320 to its right.
  EXPECT_FLOAT_EQ(list->scrollWidth(), 8940);
  EXPECT_FLOAT_EQ(list->scrollHeight(), 960);
  EXPECT_TRUE(pet::build().menuOpen);
  EXPECT_TRUE(careTickPaused());
  auto title = std::dynamic_pointer_cast<engine::Image>(findByName(care::kNewPetTitleName));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->path(), "MISCimages/title.png");
  EXPECT_EQ(title->parent(), engine::display::stage());  // outside the list
  EXPECT_FALSE(findByName(care::kSaveBackButtonName));    // no way back: the player must choose

  for (int i = 1; i <= care::kNewPetChoiceCount; ++i) {
    SCOPED_TRACE(i);
    auto picture = entry(i);
    ASSERT_TRUE(picture);
    EXPECT_FLOAT_EQ(picture->x, 300 + 640.0f * static_cast<float>(i - 1));
    EXPECT_FLOAT_EQ(picture->y, 400);
    // Entries 1 to 6 are eggs, drawn as still images; 7 to 14 are sprites. Entry 13 alone has a
    // larger scale, and entry 6 alone a smaller name.
    const bool egg = i <= 6;
    EXPECT_EQ(picture->kind(), egg ? engine::ObjectKind::Image : engine::ObjectKind::Sprite);
    EXPECT_FLOAT_EQ(picture->xScale, i == 13 ? 1.8f : 1.5f);
    auto name = std::static_pointer_cast<engine::Text>(findByName(care::kNewPetNameName + std::to_string(i)));
    EXPECT_EQ(name->text(), care::newPetChoices[static_cast<std::size_t>(i - 1)].name);
    EXPECT_FLOAT_EQ(name->fontSize(), i == 6 ? 40 : 50);
    EXPECT_EQ(name->font(), pet::gameFont);
  }
}

TEST_F(NewPetTest, TwoTapsDuringTheBeamSetUpOnePetTheLastOneTapped) {
  openWindowForEmptySlot();
  engine::audio::clearPlayLog();
  choose(3);
  EXPECT_EQ(save::getSaveArray("zindle5"), json("driftleEgg"));
  auto beam = findByName(care::kSelectionBeamName);
  ASSERT_TRUE(beam);
  // The beam starts at y -1120, 1600 above the 480 it is measured from.
  EXPECT_FLOAT_EQ(beam->y, 480 - 1600);
  EXPECT_EQ(beeps(), 1);

  advanceMs(500);
  // The second tap overwrites the stored key while the first beam is still on its way. Set-up
  // reads the key only at the end, so the later choice wins.
  choose(9);
  EXPECT_EQ(save::getSaveArray("zindle5"), json("shellbur"));
  EXPECT_EQ(findAllByName(care::kSelectionBeamName).size(), 1u);  // the beam does not start again
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(care::newPetSelectionOpen());

  // Counted from the second tap. With the 500 ms before it, set-up comes about 1900 ms after the
  // first tap, and 40 ms are added as a margin for frames.
  advanceMs(300 + 1600 - 500 + 40);  // the beam has widened: setUpNewPet ran
  EXPECT_FALSE(care::newPetSelectionOpen());
  EXPECT_EQ(save::currentSpecies(), "shellbur");
  EXPECT_FALSE(pet::getIsEgg());
  EXPECT_FLOAT_EQ(beam->xScale, 40);
  advanceMs(740);
  EXPECT_TRUE(beam->isRemoved());
  EXPECT_EQ(save::getSaveArray("level5"), json(1));
}

struct SetUpCase {
  int choice;
  const char* key;
  bool egg;
  // Names the case in test listings (instead of its bytes).
  friend void PrintTo(const SetUpCase& c, std::ostream* os) { *os << c.key; }
};

class SetUpNewPetTest : public NewPetTest, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(SetUpNewPetTest, SetUpNewPetLeavesTheStartingValues) {
  const SetUpCase& c = GetParam();
  openWindowForEmptySlot();
  // A value that set-up must replace; the 170 expected below could not be told from an untouched
  // one otherwise.
  save::setNewSaveArray(save::healthIndexBySlot[5], 12);
  auto oldSprite = pet::petSprite;
  choose(c.choice);
  EXPECT_EQ(save::getSaveArray("zindle5"), json(c.key));
  pet::build().menuOpen = true;  // what the window holds until the set-up
  // Called directly instead of waiting for the beam that choose() started. That beam needs about
  // 1900 ms, and the 1540 ms waited below stay short of it.
  care::setUpNewPet();

  EXPECT_FALSE(care::newPetSelectionOpen());                          // 1
  EXPECT_TRUE(oldSprite->isRemoved());                                 // 2
  EXPECT_FLOAT_EQ(pet::petSprite->y, pet::homeYFor(c.key));
  // The sign of xScale only mirrors the sprite, so the size is compared without it.
  EXPECT_FLOAT_EQ(std::abs(pet::petSprite->xScale), pet::scaleForSpecies(c.key));
  EXPECT_EQ(pet::petSprite->sequence(), "standing");
  EXPECT_EQ(pet::getIsEgg(), c.egg);                                   // 3
  // 4: the stats of level 0, stored before the level is.
  EXPECT_DOUBLE_EQ(save::getSaveArray("speed").get<double>(), species::statsAtLevel(c.key, 0).speed);
  EXPECT_DOUBLE_EQ(save::getSaveArray("HP").get<double>(), species::statsAtLevel(c.key, 0).HP);
  EXPECT_FALSE(pet::build().menuOpen);                                 // 5, 6
  EXPECT_FALSE(careTickPaused());
  EXPECT_EQ(save::getNewSaveArray(save::healthIndexBySlot[5]), json(170));  // 7, 8
  EXPECT_EQ(save::getSaveArray("level5"), json(1));                    // 9
  // 10: 1500 ms later menuOpen is cleared once more.
  pet::build().menuOpen = true;
  // 1500 ms for the delayed clearing and 40 ms of margin. The flag was set again by hand just
  // before, so only that later step can have cleared it.
  advanceMs(1540);
  EXPECT_FALSE(pet::build().menuOpen);

  // What the reset left stays: hunger 0 and the old EXP.
  EXPECT_EQ(save::getSaveArray("hunger5"), json(0));
  EXPECT_EQ(save::getSaveArray("happiness5"), json(0));
  EXPECT_EQ(save::getSaveArray("poop5"), json(0));
  EXPECT_EQ(save::getSaveArray("EXP5"), json(44));
  EXPECT_EQ(poopsOnScreen(), 0);
}

// The first and the last egg, the first hatched pet, and entry 13 with its own picture scale.
INSTANTIATE_TEST_SUITE_P(Choices, SetUpNewPetTest,
                         ::testing::Values(SetUpCase{1, "nibboEgg", true}, SetUpCase{6, "umbnibboEgg", true},
                                           SetUpCase{7, "dashkit", false}, SetUpCase{13, "foxelle", false}));

TEST_F(NewPetTest, AnEggChosenHereHatches) {
  openWindowForEmptySlot();
  choose(2);
  // Longer than the beam's 1900 ms or so, so the egg has been set up by the beam itself and not by
  // a direct call.
  advanceMs(2000);
  ASSERT_TRUE(pet::getIsEgg());
  EXPECT_TRUE(advanceUntil([] { return save::currentSpecies() == "jellop"; }, 500));
}

TEST_F(NewPetTest, NewPetWindowScreenshot) {
  openWindowForEmptySlot();
  advanceFrames(2);
  shoot("new_pet_window");
}

}  // namespace
}  // namespace settingstest
