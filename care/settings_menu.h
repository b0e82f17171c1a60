#pragma once
// The settings menu: a scroll list of six rows over the held pet screen,
// opened by the stats panel's gear.
//
//   row 0  "File Saves"          the save-slot list
//   row 1  "Change Background"   the background picker   (string entry 25)
//   row 2  "Change Buttons"      the button-colour picker (string entry 26)
//   row 3  "Sound"               an on/off switch         (string entry 30)
//   row 4  "Privacy Policy"      the privacy page in the browser
//   row 5  "Email Developer"     a prepared mail to the support address
//
// From showSettingsMenu until a way back to the pet screen, menuOpen holds
// and the care tick is paused. Every way back (the back button, the privacy
// page, the mail, a colour choice, a slot switch, a new pet) clears menuOpen,
// returns the pet to idle, draws the slot's droppings again and resumes the
// care tick. While the menu or one of its screens is up no droppings show.
#include <memory>
#include <vector>

#include "care/menu_list.h"
#include "engine/scene/scope.h"
#include "engine/widgets/widgets.h"

namespace care {

inline constexpr const char* kSettingsListName = "settingsList";
inline constexpr const char* kSettingsBackButtonName = "settingsBackButton";
inline constexpr const char* kSettingsRowName = "settingsRow";      // followed by k
inline constexpr const char* kSettingsLabelName = "settingsLabel";  // followed by k
inline constexpr const char* kSoundSwitchName = "soundSwitch";
inline constexpr int kSettingsRowCount = 6;
inline constexpr float kSoundSwitchX = 450;
inline constexpr float kSoundSwitchScale = 2;
inline constexpr double kMenuOpenAgainMs = 500;

// Store entries the menu marks.
inline constexpr int kGenSettingsOpened = 13;   // general: true once the menu opened
inline constexpr int kMiscWorldSaveMarker = 32; // misc: false once the menu saw it empty

// The menu's list and back button, shared with the pickers that reuse them.
// They stand in the menu's scope, a child of the pet screen's, which the
// menu opens anew and which closes with the pet screen.
struct SettingsMenu {
  engine::Scope scope;
  MenuListPtr list;                                // settingsList
  std::shared_ptr<engine::Image> backButton;       // settingsBackButton
  engine::ListenerId backListener = 0;             // onSettingsBack while the menu shows
  std::vector<engine::ObjectPtr> rowsAndLabels;    // rows, labels and the switch
};
SettingsMenu& settingsMenu();

// Builds and shows the menu (see above).
void showSettingsMenu();

// Points the stats panel's gear (care::settingsEntry) at showSettingsMenu.
// Run once per run, before the first pet screen.
void installSettingsMenu();

// True while the menu's list stands (the menu or a picker).
bool settingsMenuOpen();

// removeSettingsMenu: removes every row, label and the switch, the list and
// the back button, and takes the pet screen's droppings off the screen.
void removeSettingsMenu();
// clearSettingsRows: the same, but the list and the back button stay.
void clearSettingsRows();

// onSoundSwitch: the Sound switch was pressed and now shows `isOn`. Turning
// sound off beeps (the beep still sounds as it goes); turning it on does not.
void onSoundSwitch(bool isOn);

// Detaches onSettingsBack from the back button (the pickers give it their own).
void detachSettingsBack();

}  // namespace care
