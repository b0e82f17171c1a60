/*
 * Builds one picker choice per background thumbnail and hands them to showPicker, which runs the
 * screen from there; removal and the way back are passed on to the shared picker too.
 */
#include "care/settings_background_picker.h"

#include <string>

#include "care/settings_pet_screen.h"
#include "care/settings_picker.h"
#include "pet/themes.h"
#include "text/localisation.h"

namespace care {

void showBackgroundChoices() {
  PickerOptions options;
  options.pictureName = kBackgroundChoiceName;
  options.labelName = kBackgroundChoiceLabelName;
  options.revealDelayMs = kBackgroundRevealDelayMs;
  // Thumbnails, paths and label entries are matched by index, so all three must keep one order and
  // length. The third picture (i = 2) stands at x 290 + 800 = 1090.
  for (std::size_t i = 0; i < pet::backgroundThumbs.size(); ++i) {
    options.choices.push_back({
        .picture = pet::backgroundThumbs[i],
        .pictureWidth = kBackgroundThumbWidth,
        .pictureHeight = kBackgroundThumbHeight,
        .x = kBackgroundThumbFirstX + kBackgroundThumbSpacing * static_cast<float>(i),
        .y = kBackgroundThumbY,
        .label = std::string(text::currentStrings()[kBackgroundLabelEntries[i]]),
        .labelY = kBackgroundLabelY,
        .store = [path = pet::backgroundPaths[i]] { petscreen::setBackground(path); },
    });
  }
  options.redraw = petscreen::rebuildBackground;
  showPicker(std::move(options));
}

void removeChangeBgMenu() { removePicker(); }

void onBackgroundChoicesBack() { onPickerBack(); }

}  // namespace care
