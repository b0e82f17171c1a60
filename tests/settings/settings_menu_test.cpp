// The settings menu: its rows, the store markers, the hold on the pet
// screen, the sound switch, and every way back to the pet screen.
#include <ostream>
#include <fstream>

#include "app/fixed_settings.h"
#include "care/settings_entry.h"
#include "care/settings_language_layout.h"
#include "engine/storage/storage.h"
#include "tests/settings/settings_fixture.h"

namespace settingstest {
namespace {

TEST_F(SettingsTest, SixRowsWithTheirLabelsInTheSystemFont) {
  buildPetScreen();
  care::showSettingsMenu();
  auto list = listNamed(care::kSettingsListName);
  ASSERT_TRUE(list);
  EXPECT_FLOAT_EQ(list->x, 320);
  EXPECT_FLOAT_EQ(list->y, 460.8f);
  EXPECT_FLOAT_EQ(list->viewWidth(), 590);
  EXPECT_FLOAT_EQ(list->viewHeight(), 738);
  auto back = findByName(care::kSettingsBackButtonName);
  ASSERT_TRUE(back);
  EXPECT_FLOAT_EQ(back->x, 320);
  EXPECT_FLOAT_EQ(back->y, 901);
  EXPECT_FLOAT_EQ(back->xScale, 0.3f);

  const char* labels[] = {"File Saves", "Change Background", "Change Buttons", "Sound", "Privacy Policy",
                          "Email Developer"};
  for (int k = 0; k < care::kSettingsRowCount; ++k) {
    SCOPED_TRACE(k);
    auto row = menuRow(k);
    auto label = menuLabel(k);
    ASSERT_TRUE(row && label);
    EXPECT_FLOAT_EQ(row->y, 100 + 159.0f * static_cast<float>(k));
    EXPECT_EQ(label->text(), labels[k]);
    EXPECT_EQ(label->font(), engine::Font::system());
    EXPECT_FLOAT_EQ(label->fontSize(), 38);
    EXPECT_FLOAT_EQ(label->x, 20);
    EXPECT_FLOAT_EQ(label->anchorX, 0);
  }
  // Only the Sound row has no action of its own: its switch stands at x 450.
  EXPECT_FALSE(menuRow(3)->hasTouchListener());
  auto sw = findByName(care::kSoundSwitchName);
  ASSERT_TRUE(sw);
  EXPECT_FLOAT_EQ(sw->x, 450);
  EXPECT_FLOAT_EQ(sw->xScale, 2);
}

TEST_F(SettingsTest, TheMenuHoldsThePetScreenAndHidesTheDroppings) {
  buildPetScreen("embrik", 3);
  ASSERT_EQ(poopsOnScreen(), 3);
  ASSERT_FALSE(careTickPaused());
  care::showSettingsMenu();
  EXPECT_TRUE(pet::build().menuOpen);
  EXPECT_TRUE(careTickPaused());

  // 500 ms after opening it holds the screen again while its list stands.
  pet::build().menuOpen = false;
  advanceMs(520);
  EXPECT_TRUE(pet::build().menuOpen);

  // Going into a row's screen takes the droppings off.
  tap(menuRow(1));
  EXPECT_EQ(poopsOnScreen(), 0);
  EXPECT_TRUE(pet::build().poopSprites.empty());
}

TEST_F(SettingsTest, TheFirstOpeningMarksTheGeneralAndMiscEntries) {
  buildPetScreen();
  ASSERT_EQ(save::getNewNewSaveArray(13), json(false));
  ASSERT_TRUE(save::getNewSaveArray(32).is_null());
  care::showSettingsMenu();
  EXPECT_EQ(save::getNewNewSaveArray(13), json(true));
  EXPECT_EQ(save::getNewSaveArray(32), json(false));

  // Later openings leave a value that is there as it is.
  save::setNewSaveArray(32, "kept");
  tap(findByName(care::kSettingsBackButtonName));
  care::showSettingsMenu();
  EXPECT_EQ(save::getNewNewSaveArray(13), json(true));
  EXPECT_EQ(save::getNewSaveArray(32), json("kept"));
}

struct LayoutCase {
  const char* code;  // "" = none stored
  float fileSaveSize;
  // Names the case in test listings (instead of its bytes).
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << (*c.code ? c.code : "none"); }
};

class LanguageLayoutTest : public SettingsTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LanguageLayoutTest, TheLabelSizesFollowTheStoredLanguageCode) {
  const LayoutCase& c = GetParam();
  if (*c.code) save::setNewSaveArray(13, c.code);
  const care::LanguageLayout layout = care::applyLanguageLayout();
  EXPECT_FLOAT_EQ(layout.rowLabelX, 20);
  EXPECT_FLOAT_EQ(layout.rowLabelSize, 38);
  EXPECT_FLOAT_EQ(layout.fileSaveLabelSize, c.fileSaveSize);
}

INSTANTIATE_TEST_SUITE_P(Codes, LanguageLayoutTest,
                         ::testing::Values(LayoutCase{"", 42}, LayoutCase{"en", 42}, LayoutCase{"fr", 34},
                                           LayoutCase{"ge", 37}, LayoutCase{"sp", 37}, LayoutCase{"it", 42},
                                           LayoutCase{"ja", 42}, LayoutCase{"de", 42}, LayoutCase{"FR", 42}),
                         [](const auto& info) {
                           return std::string(*info.param.code ? info.param.code : "none");
                         });

struct SoundCase {
  const char* label;
  bool storedBefore;
  int beeps;
  // Names the case in test listings (instead of its bytes).
  friend void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.label; }
};

class SoundSwitchTest : public SettingsTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundSwitchTest, TheSwitchStoresTheSettingAndBeepsOnlyWhenItTurnsSoundOff) {
  const SoundCase& c = GetParam();
  save::setSaveArray("sound", c.storedBefore);
  app::copySoundSetting();
  buildPetScreen();
  care::showSettingsMenu();
  auto sw = std::dynamic_pointer_cast<engine::widget::Switch>(findByName(care::kSoundSwitchName));
  ASSERT_TRUE(sw);
  EXPECT_EQ(sw->isOn(), c.storedBefore);

  engine::audio::clearPlayLog();
  ASSERT_TRUE(tap(sw));
  EXPECT_EQ(beeps(), c.beeps);
  EXPECT_EQ(save::getSaveArray("sound"), json(!c.storedBefore));
  EXPECT_EQ(app::soundOn, !c.storedBefore);
  // Handed to the save layer at once: on disk once the waiting writes land.
  engine::storage::flushPendingWrites();
  std::ifstream in(documents() / "finalSave.txt");
  EXPECT_EQ(json::parse(in)["sound"], json(!c.storedBefore));

  // The next press flips it back, with the beep the other way round.
  engine::audio::clearPlayLog();
  ASSERT_TRUE(tap(sw));
  EXPECT_EQ(beeps(), c.storedBefore ? 0 : 1);
  EXPECT_EQ(save::getSaveArray("sound"), json(c.storedBefore));
}

INSTANTIATE_TEST_SUITE_P(States, SoundSwitchTest,
                         ::testing::Values(SoundCase{"TurningOff", true, 1}, SoundCase{"TurningOn", false, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsTest, TheBackButtonHandsThePetScreenBackWithItsDroppings) {
  buildPetScreen("embrik", 2);
  care::showSettingsMenu();
  engine::audio::clearPlayLog();
  ASSERT_TRUE(tap(findByName(care::kSettingsBackButtonName)));
  EXPECT_FALSE(care::settingsMenuOpen());
  EXPECT_FALSE(findByName(care::kSettingsBackButtonName));
  EXPECT_FALSE(findByName(care::kSoundSwitchName));
  EXPECT_FALSE(pet::build().menuOpen);
  EXPECT_FALSE(careTickPaused());
  EXPECT_EQ(poopsOnScreen(), 2);
  EXPECT_EQ(beeps(), 1);
  EXPECT_FLOAT_EQ(pet::petSprite->y, pet::petHomeY());
}

struct LinkCase {
  const char* label;
  int row;
  const char* kind;
  // Names the case in test listings (instead of its bytes).
  friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.label; }
};

class LinkRowTest : public SettingsTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkRowTest, TheLinkRowsHandOverOnlyTheFixedSettingsAndResumeTheCareTick) {
  const LinkCase& c = GetParam();
  buildPetScreen("embrik", 1);
  // Texts from the save never reach the browser or the mail.
  save::setSaveArray("bgColor", "https://evil.example/x; rm -rf ~");
  care::showSettingsMenu();
  ASSERT_TRUE(careTickPaused());
  listNamed(care::kSettingsListName)->scrollToBottom(0);  // the last rows lie below the fold
  advanceFrames(1);
  ASSERT_TRUE(tap(menuRow(c.row)));

  const auto& request = engine::platform::lastOutboundRequest();
  ASSERT_TRUE(request);
  const app::FixedSettings& fixed = app::fixedSettings();
  if (std::string(c.kind) == "url") {
    EXPECT_EQ(request->target, "https://" + fixed.privacyPolicyHost + "/voxa-r9privacypolicy");
  } else {
    EXPECT_EQ(request->target, fixed.supportMailAddress);
    EXPECT_EQ(request->subject, fixed.supportMailSubject);
    EXPECT_EQ(request->body, fixed.supportMailBody);
  }
  EXPECT_FALSE(care::settingsMenuOpen());
  EXPECT_FALSE(findByName(care::kSettingsBackButtonName));
  EXPECT_FALSE(pet::build().menuOpen);
  EXPECT_EQ(poopsOnScreen(), 1);
  // The care tick goes on: no way back leaves it paused.
  EXPECT_FALSE(careTickPaused());
  EXPECT_TRUE(engine::timer::isActive(pet::careTickTimer));
}

INSTANTIATE_TEST_SUITE_P(Rows, LinkRowTest,
                         ::testing::Values(LinkCase{"PrivacyPolicy", 4, "url"}, LinkCase{"EmailDeveloper", 5, "mail"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsTest, ADragOverTheRowsScrollsTheListInsteadOfOpeningARow) {
  buildPetScreen();
  care::showSettingsMenu();
  auto row = menuRow(4);
  const auto at = row->contentBounds();
  const float x = (at.xMin + at.xMax) / 2, y = (at.yMin + at.yMax) / 2;
  touch(engine::TouchPhase::Began, x, y);
  touch(engine::TouchPhase::Moved, x, y - 6);
  touch(engine::TouchPhase::Ended, x, y - 6);
  EXPECT_TRUE(care::settingsMenuOpen());
  EXPECT_FALSE(engine::platform::lastOutboundRequest());
  // Within 5 units the row acts.
  touch(engine::TouchPhase::Began, x, y);
  touch(engine::TouchPhase::Moved, x + 4, y - 4);
  touch(engine::TouchPhase::Ended, x + 4, y - 4);
  EXPECT_FALSE(care::settingsMenuOpen());
  EXPECT_TRUE(engine::platform::lastOutboundRequest());
}

TEST_F(SettingsTest, TheGearOpensTheMenuThroughTheSettingsEntry) {
  ASSERT_TRUE(care::settingsEntry);
  buildPetScreen();
  care::settingsEntry();
  EXPECT_TRUE(care::settingsMenuOpen());
}

TEST_F(SettingsTest, SettingsMenuScreenshot) {
  buildPetScreen("embrik", 2);
  care::showSettingsMenu();
  advanceFrames(2);
  shoot("settings_menu");
}

}  // namespace
}  // namespace settingstest
