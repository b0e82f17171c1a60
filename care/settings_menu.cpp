/*
 * Builds the settings list over the held pet screen and takes it down again, sending its rows on
 * to a screen, a page or a mail. The list, the back button and the rows to remove stand in one
 * shared SettingsMenu, which the pickers use too. Removing the menu also takes the droppings off,
 * so a way back to the pet screen removes first and draws afterwards. The two picker rows clear
 * the rows alone, because the picker takes over the back button.
 */
#include "care/settings_menu.h"

#include <string>

#include "app/sound_setting.h"
#include "care/save_slots.h"
#include "care/settings_background_picker.h"
#include "care/settings_entry.h"
#include "care/settings_button_picker.h"
#include "care/settings_language_layout.h"
#include "care/settings_links.h"
#include "care/settings_pet_screen.h"
#include "engine/display/display.h"
#include "care/care_state.h"
#include "save/save.h"
#include "text/localisation.h"

namespace care {
namespace {

namespace display = engine::display;

constexpr const char* kFirstLineText = "File Saves";
constexpr const char* kPrivacyPolicyText = "Privacy Policy";
constexpr const char* kEmailDeveloperText = "Email Developer";

// Row and label both go into rowsAndLabels, which is how clearRowsAndPoops finds them later. An
// empty action leaves the row without a release handler, as for Sound, where the switch does the
// work.
void addRow(int k, const std::string& label, const LanguageLayout& layout, std::function<void()> action) {
  SettingsMenu& m = settingsMenu();
  auto row = newMenuRow(m.list, k);
  row->name = kSettingsRowName + std::to_string(k);
  auto text = display::newText({
      .text = label,
      .x = layout.rowLabelX,
      .y = menuRowY(k),
      .font = engine::Font::system(),
      .fontSize = layout.rowLabelSize,
      .align = engine::TextAlign::Left,
  });
  text->anchorX = 0;
  text->name = kSettingsLabelName + std::to_string(k);
  m.list->insert(text);
  if (action) onMenuRelease(row, m.list, std::move(action));
  m.rowsAndLabels.push_back(row);
  m.rowsAndLabels.push_back(text);
}

void addSoundSwitch() {
  SettingsMenu& m = settingsMenu();
  auto sw = engine::widget::newSwitch({
      .x = kSoundSwitchX,
      .y = menuRowY(3),
      .scale = kSoundSwitchScale,
      .initialSwitchState = app::soundSettingIsOn(save::getSaveArray("sound")),
      .onPress = onSoundSwitch,
  });
  sw->name = kSoundSwitchName;
  m.list->insert(sw);
  m.rowsAndLabels.push_back(sw);
}

void clearRowsAndPoops() {
  SettingsMenu& m = settingsMenu();
  for (auto& o : m.rowsAndLabels) display::remove(o);
  m.rowsAndLabels.clear();
  petscreen::removePoops();
}

// Every way from the menu back to the pet screen ends like this.
void returnToPetScreen() {
  petscreen::resetPetToIdle();
  petscreen::drawPoops();
  petscreen::resumeCareTick();
}

// drawPoops has to follow removeSettingsMenu, which takes the droppings off. The pet is stood at
// home before the reset, since the reset may start the idle walk.
void onSettingsBack() {
  SettingsMenu& m = settingsMenu();
  display::removeAndReset(m.backButton);
  petscreen::setMenuOpen(false);
  petscreen::standPetAtHome();
  removeSettingsMenu();
  petscreen::resetPetToIdle();
  petscreen::drawPoops();
  petscreen::resumeCareTick();
  app::playBeep();
}

// The menu is gone before the browser is asked for, so the player lands on the pet screen even
// when the page does not open.
void onPrivacyPolicy() {
  removeSettingsMenu();
  openPrivacyPolicy();
  returnToPetScreen();
}

void onEmailDeveloper() {
  removeSettingsMenu();
  composeSupportMail();
  returnToPetScreen();
}

}  // namespace

SettingsMenu& settingsMenu() {
  static SettingsMenu menu;
  return menu;
}

void showSettingsMenu() {
  if (!save::generalIsTrue(kGenSettingsOpened)) save::setNewNewSaveArray(kGenSettingsOpened, true);
  petscreen::setMenuOpen(true);
  petscreen::pauseCareTick();

  SettingsMenu& m = settingsMenu();
  removeSettingsMenu();  // a menu is built whole, never twice
  // The pet screen's close (a teardown, the engine's end) lets it all go.
  const engine::Scope& scope = reopenPanel(m.scope, [] { settingsMenu() = SettingsMenu{}; });
  m.list = scope.own(newMenuList());
  m.list->name = kSettingsListName;
  m.backButton = scope.own(newMenuBackButton());
  m.backButton->name = kSettingsBackButtonName;
  m.backListener = onBackRelease(m.backButton, onSettingsBack);

  const LanguageLayout layout = applyLanguageLayout();
  const text::StringTable& strings = text::currentStrings();
  addRow(0, kFirstLineText, layout, [] {
    removeSettingsMenu();
    showSaveFiles();
  });
  addRow(1, std::string(strings[text::strChangeBackground]), layout, [] {
    clearSettingsRows();
    showBackgroundChoices();
  });
  addRow(2, std::string(strings[text::strChangeButtons]), layout, [] {
    clearSettingsRows();
    showButtonColorChoices();
  });
  // Only a missing entry becomes false; a value already stored is kept.
  if (save::getNewSaveArray(kMiscWorldSaveMarker).is_null()) save::setNewSaveArray(kMiscWorldSaveMarker, false);
  addRow(3, std::string(strings[text::strSound]), layout, {});
  addSoundSwitch();
  addRow(4, kPrivacyPolicyText, layout, onPrivacyPolicy);
  addRow(5, kEmailDeveloperText, layout, onEmailDeveloper);

  petscreen::setMenuOpen(true);
  // The gear opens the menu while the stats panel is still sliding out, and the end of that slide
  // calls resetPetToIdle, which clears menuOpen. This sets it again after 500 ms. The timer holds
  // this very list, so once the player has gone back, or a picker has put its own list in place,
  // it does nothing.
  scope.after(kMenuOpenAgainMs, [list = m.list] {
    if (!list->isRemoved()) petscreen::setMenuOpen(true);
  });
}

void installSettingsMenu() { settingsEntry = showSettingsMenu; }

bool settingsMenuOpen() {
  const SettingsMenu& m = settingsMenu();
  return m.list && !m.list->isRemoved();
}

void removeSettingsMenu() {
  SettingsMenu& m = settingsMenu();
  clearRowsAndPoops();
  display::removeAndReset(m.list);
  display::removeAndReset(m.backButton);
  m.backListener = 0;
}

void clearSettingsRows() { clearRowsAndPoops(); }

// An id of 0 means no listener is attached, so a second call changes nothing.
void detachSettingsBack() {
  SettingsMenu& m = settingsMenu();
  if (m.backButton && m.backListener) m.backButton->removeListener(m.backListener);
  m.backListener = 0;
}

void onSoundSwitch(bool isOn) {
  // Only turning sound off beeps: the beep belongs to the setting as it was.
  if (!isOn) app::playBeep();
  // The stored value sets the switch the next time the menu is built; app::soundOn is the flag of
  // the running game, so both must change together.
  save::setSaveArray("sound", isOn);
  app::soundOn = isOn;
}

}  // namespace care
