// The background and button-colour pickers: their reveal, what a choice
// stores and redraws under the light, a second choice during the light, and
// their back buttons.
#include <ostream>

#include "care/settings_background_picker.h"
#include "care/settings_button_picker.h"
#include "pet/themes.h"
#include "tests/settings/settings_fixture.h"

namespace settingstest {
namespace {

// Opens a picker from its row in the settings menu, scrolls to an entry and taps it. A choice is
// saved at the tap, the screen is rebuilt about 1000 ms later when the light is opaque, and the
// pet screen returns after about 2000 ms. The tests stop the clock just past these points, mostly
// with 40 ms to spare.
class PickerTest : public SettingsTest {
 protected:
  void openBackgroundPicker() {
    care::showSettingsMenu();
    ASSERT_TRUE(tap(menuRow(1)));
    advanceMs(400);  // the reveal is over
  }
  void openButtonPicker() {
    care::showSettingsMenu();
    ASSERT_TRUE(tap(menuRow(2)));
    advanceMs(400);
  }
  engine::ObjectPtr choice(const char* name, int i) const { return findByName(name + std::to_string(i)); }
  // Scrolls the picker's row at once so that its entry at content x stands
  // in the middle of the list.
  void bringIntoView(float contentX) {
    // Offsets are negative because the content moves left. The seventh background is at 290 + 400
    // * 6 = 2690, so the list goes to -2395.
    listNamed(care::kSettingsListName)->scrollToPosition(-(contentX - 295), std::nullopt, 0);
    advanceFrames(1);
  }
  // Gives an empty string when there is no background or it isn't an image, so that a comparison
  // fails instead of reading through a null pointer.
  std::string backgroundShown() const {
    auto bg = std::dynamic_pointer_cast<engine::Image>(pet::build().backgroundImage);
    return bg ? bg->path() : "";
  }
};

TEST_F(PickerTest, TheRevealGrowsAPanelWhileTheListWaitsBehindThePetScreen) {
  buildPetScreen();
  care::showSettingsMenu();
  ASSERT_TRUE(tap(menuRow(1)));
  auto list = listNamed(care::kSettingsListName);
  ASSERT_TRUE(list);
  // The list exists from the start but stays locked at the back of the stage; the end of the
  // reveal unlocks it.
  EXPECT_TRUE(list->isLocked());
  EXPECT_EQ(engine::display::stage()->children().front(), list);  // behind the pet screen
  EXPECT_TRUE(pet::build().menuOpen);

  // 10 ms until the panel is made, and 34 ms for it to begin growing.
  advanceMs(10 + 34);  // the panel appears 10 ms after the picker opened
  auto panel = findByName(care::kRevealPanelName);
  ASSERT_TRUE(panel);
  // Still under half size and to the right of x 320, so the panel is caught while it grows.
  EXPECT_LT(panel->xScale, 0.5f);
  EXPECT_GT(panel->x, 320);
  advanceMs(300);
  // 344 ms after opening, the panel is gone, the list takes scrolling, and the back button is the
  // last child of the stage, which draws it on top.
  EXPECT_FALSE(findByName(care::kRevealPanelName));
  EXPECT_FALSE(list->isLocked());
  EXPECT_EQ(engine::display::stage()->children().back(), findByName(care::kSettingsBackButtonName));

  // Ten thumbnails in one sideways row, each with its name under it.
  const char* names[] = {"Red", "Yellow", "Green", "Blue", "Purple", "Blue and Purple", "Black and Red",
                         "Black and Purple", "Black and Green", "Black and Blue"};
  // Entries are numbered from 1 and the tables from 0. The tenth thumbnail therefore has index 9
  // and stands at 290 + 400 * 9 = 3890.
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    auto thumb = std::dynamic_pointer_cast<engine::Image>(choice(care::kBackgroundChoiceName, i));
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->path(), pet::backgroundThumbs[static_cast<std::size_t>(i - 1)]);
    EXPECT_FLOAT_EQ(thumb->x, 290 + 400.0f * static_cast<float>(i - 1));
    EXPECT_FLOAT_EQ(thumb->y, 300);
    EXPECT_FLOAT_EQ(thumb->contentWidth(), 340);
    auto label = std::static_pointer_cast<engine::Text>(choice(care::kBackgroundChoiceLabelName, i));
    EXPECT_EQ(label->text(), names[i - 1]);
    EXPECT_FLOAT_EQ(label->y, 680);
    EXPECT_FLOAT_EQ(label->fontSize(), 50);
  }
}

TEST_F(PickerTest, ABackgroundChoiceStoresItsPathAndRebuildsTheBackgroundUnderTheLight) {
  buildPetScreen("embrik", 2);
  openBackgroundPicker();
  bringIntoView(290 + 400 * 6);
  ASSERT_TRUE(tap(choice(care::kBackgroundChoiceName, 7)));
  // Saved at the tap, while the old blue background is still on the screen; the two agree only
  // once the light is opaque.
  EXPECT_EQ(save::getSaveArray("bgColor"), json("colorBackgrounds/blackandred.png"));
  EXPECT_EQ(lightsOnScreen(), 1);
  EXPECT_EQ(backgroundShown(), "colorBackgrounds/blue.png");

  advanceMs(1000 + 40);  // the light is opaque: the screen has changed under it
  EXPECT_EQ(backgroundShown(), "colorBackgrounds/blackandred.png");
  EXPECT_EQ(engine::display::stage()->children().front(), pet::build().backgroundImage);
  EXPECT_FALSE(care::settingsMenuOpen());
  // Under the opaque light the settings menu is gone, but menuOpen stays set and the droppings
  // stay hidden. Both change only when the light has faded.
  EXPECT_TRUE(pet::build().menuOpen);
  EXPECT_EQ(poopsOnScreen(), 0);

  advanceMs(1000 + 40);  // faded: the pet screen is back
  EXPECT_EQ(lightsOnScreen(), 0);
  EXPECT_FALSE(pet::build().menuOpen);
  EXPECT_FALSE(careTickPaused());
  EXPECT_EQ(poopsOnScreen(), 2);
}

TEST_F(PickerTest, ChoosingTheBackgroundAlreadyShownStillFlashesAndRebuildsIt) {
  buildPetScreen();
  // Holding the old image lets the test tell a rebuilt background from an untouched one, since
  // both have the same path. It also keeps the old address in use, so the new object can't share
  // it.
  auto before = pet::build().backgroundImage;
  openBackgroundPicker();
  // Entry 4, at 1490, is blue, which is the background a fresh pet screen shows.
  bringIntoView(290 + 400 * 3);
  ASSERT_TRUE(tap(choice(care::kBackgroundChoiceName, 4)));
  EXPECT_EQ(lightsOnScreen(), 1);
  advanceMs(1040);
  EXPECT_NE(pet::build().backgroundImage, before);
  EXPECT_EQ(backgroundShown(), "colorBackgrounds/blue.png");
}

TEST_F(PickerTest, ASecondChoiceDuringTheLightIsStoredButPlaysNoSecondLight) {
  buildPetScreen("embrik", 3);
  openBackgroundPicker();
  // The first entry stands at x 290, in view without scrolling.
  ASSERT_TRUE(tap(choice(care::kBackgroundChoiceName, 1)));
  advanceMs(300);
  bringIntoView(290 + 400);
  ASSERT_TRUE(tap(choice(care::kBackgroundChoiceName, 2)));
  EXPECT_EQ(save::getSaveArray("bgColor"), json("colorBackgrounds/yellow.png"));  // the last choice wins
  EXPECT_EQ(lightsOnScreen(), 1);

  // About 1100 ms after the first tap, so the light has been opaque once. The rebuild reads the
  // saved path at that moment and finds yellow, not the first choice.
  advanceMs(800);
  EXPECT_EQ(backgroundShown(), "colorBackgrounds/yellow.png");
  // The way back runs once: the droppings are drawn once, and nothing more
  // happens after the one light is gone.
  advanceMs(1100);
  EXPECT_EQ(lightsOnScreen(), 0);
  EXPECT_EQ(poopsOnScreen(), 3);
  // The list of sprites must match what is on the screen: drawing the droppings twice would leave
  // more than three.
  EXPECT_EQ(pet::build().poopSprites.size(), 3u);
  EXPECT_FALSE(pet::build().menuOpen);
  // The count is taken after the light has gone. It may fall in the next 1500 ms but not rise, so
  // no second way back is starting timers.
  const auto timersAfter = engine().liveCounts().timers;
  advanceMs(1500);
  EXPECT_EQ(lightsOnScreen(), 0);
  EXPECT_EQ(poopsOnScreen(), 3);
  EXPECT_LE(engine().liveCounts().timers, timersAfter);
}

TEST_F(PickerTest, TheBackButtonDoesNothingOnceTheLightHasStarted) {
  buildPetScreen();
  openBackgroundPicker();
  bringIntoView(290 + 800);
  ASSERT_TRUE(tap(choice(care::kBackgroundChoiceName, 3)));
  // Cleared after the choice, so that the choice's own sound can't be taken for one from the back
  // button.
  engine::audio::clearPlayLog();
  // The button is still there and takes the tap, but it neither beeps nor opens the menu while the
  // light runs.
  ASSERT_TRUE(tap(findByName(care::kSettingsBackButtonName)));
  EXPECT_EQ(beeps(), 0);
  advanceMs(2100);
  EXPECT_FALSE(care::settingsMenuOpen());  // no menu reopened under the light
  EXPECT_FALSE(pet::build().menuOpen);
  EXPECT_EQ(backgroundShown(), "colorBackgrounds/green.png");
}

struct ButtonCase {
  int choice;
  // The stored number is not the place in the row: the first place stores 6, while places 2, 5 and
  // 6 store one less than themselves.
  int stored;
  const char* cleanPicture;
  // Names the case in test listings (instead of its bytes).
  friend void PrintTo(const ButtonCase& c, std::ostream* os) { *os << "choice" << c.choice; }
};

class ButtonPickerTest : public PickerTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonPickerTest, AColourChoiceStoresItsThemeNumberAndRedrawsTheButtons) {
  const ButtonCase& c = GetParam();
  buildPetScreen();
  openButtonPicker();
  // The buttons stand 320 apart, not 400 like the backgrounds; place 6 is at 290 + 1600 = 1890.
  bringIntoView(290 + 320.0f * static_cast<float>(c.choice - 1));
  ASSERT_TRUE(tap(choice(care::kButtonChoiceName, c.choice)));
  EXPECT_EQ(save::getSaveArray("buttonColor"), json(c.stored));
  advanceMs(1040);
  ASSERT_TRUE(pet::themeOverlayClean);
  EXPECT_EQ(pet::themeOverlayClean->path(), c.cleanPicture);
  // The overlays are pictures only. A touch listener on one of them would take the touches meant
  // for the button beneath it.
  for (const auto& overlay : {pet::themeOverlayStats, pet::themeOverlayFood, pet::themeOverlayClean,
                              pet::themeOverlayMedical, pet::themeOverlayBattle}) {
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->parent(), pet::actionButtonGroup);
    EXPECT_FALSE(overlay->hasTouchListener());
  }
  advanceMs(1040);
  EXPECT_FALSE(pet::build().menuOpen);
  EXPECT_FALSE(careTickPaused());
  // The touch targets beneath keep their listeners.
  EXPECT_TRUE(pet::build().statsButtonTouch->hasTouchListener());
}

INSTANTIATE_TEST_SUITE_P(Colours, ButtonPickerTest,
                         ::testing::Values(ButtonCase{1, 6, "buttons/cleanButton.png"},
                                           ButtonCase{2, 1, "colorButtons/darkBlueCleaningButton.png"},
                                           ButtonCase{5, 4, "colorButtons/redCleanButton.png"},
                                           ButtonCase{6, 5, "colorButtons/yellowCleaningButton.png"}));

TEST_F(PickerTest, ARedrawReplacesTheOverlaysInsteadOfStackingThem) {
  buildPetScreen();
  const std::size_t before = pet::actionButtonGroup->numChildren();
  care::redrawActionButtons(2);
  care::redrawActionButtons(3);
  // One set has five overlays. The second redraw has to remove the first set, or the group would
  // have grown by ten.
  EXPECT_EQ(pet::actionButtonGroup->numChildren(), before + 5);
  EXPECT_EQ(pet::themeOverlayBattle->path(), "colorButtons/purpleBattleButton.png");
}

struct BackCase {
  const char* label;
  int row;
  // Names the case in test listings (instead of its bytes).
  friend void PrintTo(const BackCase& c, std::ostream* os) { *os << c.label; }
};

class PickerBackTest : public PickerTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(PickerBackTest, ThePickersBackButtonReturnsToANewSettingsMenu) {
  buildPetScreen();
  care::showSettingsMenu();
  ASSERT_TRUE(tap(menuRow(GetParam().row)));
  advanceMs(400);
  engine::audio::clearPlayLog();
  ASSERT_TRUE(tap(findByName(care::kSettingsBackButtonName)));
  EXPECT_EQ(beeps(), 1);
  // Only one of the two pickers was open, but both names are checked so that the same body serves
  // either case.
  EXPECT_FALSE(findByName(care::kBackgroundChoiceName + std::string("1")));
  EXPECT_FALSE(findByName(care::kButtonChoiceName + std::string("1")));
  ASSERT_TRUE(menuRow(0));
  EXPECT_EQ(menuLabel(5)->text(), "Email Developer");
  EXPECT_TRUE(pet::build().menuOpen);
  EXPECT_TRUE(careTickPaused());
  // Going back stores nothing: both values are still those of a fresh pet screen.
  EXPECT_EQ(save::getSaveArray("bgColor"), json("colorBackgrounds/blue.png"));
  EXPECT_EQ(save::getSaveArray("buttonColor"), json("nothing"));
}

// The label becomes part of the test's name, so it may hold only letters, digits and underscores,
// and no two cases may share one.
INSTANTIATE_TEST_SUITE_P(Pickers, PickerBackTest,
                         ::testing::Values(BackCase{"Background", 1}, BackCase{"Buttons", 2}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PickerTest, PickerScreenshots) {
  buildPetScreen();
  openBackgroundPicker();
  shoot("background_picker");
  // Back leads to a new settings menu, so the button picker can be opened from its row without
  // calling showSettingsMenu() again.
  tap(findByName(care::kSettingsBackButtonName));
  ASSERT_TRUE(tap(menuRow(2)));
  advanceMs(400);
  shoot("button_picker");
}

}  // namespace
}  // namespace settingstest
