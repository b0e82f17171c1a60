#pragma once
// The two colour pickers of the settings (backgrounds and button colours)
// work alike: they take over the menu's list and back button, open with the
// panel reveal, show one sideways row of pictures with their names, and on a
// choice store it, flash the light, redraw the pet screen under the light
// and hand the pet screen back.
//
// The first choice starts the one light of the picker. A further choice
// before the light is opaque is stored at once and no second light plays:
// the redraw reads the store, so the last choice wins, and the way back to
// the pet screen runs once. Once the light has started, the picker's back
// button does nothing either.
#include <functional>
#include <string>
#include <vector>

namespace care {

struct PickerChoice {
  std::string picture;        // the thumbnail or preview
  float pictureWidth = 0, pictureHeight = 0;
  float x = 0, y = 0;         // in the list
  std::string label;          // its name, centred below it
  float labelY = 0;
  std::function<void()> store{};  // stores the choice
};

struct PickerOptions {
  const char* pictureName = "";  // object names, followed by the choice's number
  const char* labelName = "";
  std::vector<PickerChoice> choices;
  double revealDelayMs = 0;
  std::function<void()> redraw{};  // the pet screen's change, under the light
};

inline constexpr float kPickerPictureScale = 2;
inline constexpr float kPickerLabelSize = 50;

void showPicker(PickerOptions options);
// Removes the back button, the reveal panel and the list with everything in it.
void removePicker();
// The picker's back button: back to a newly built settings menu.
void onPickerBack();
// True while a picker is up.
bool pickerOpen();

}  // namespace care
