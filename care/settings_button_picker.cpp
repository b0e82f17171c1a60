/*
 * Turns the table of button colours into picker choices and leaves the screen's running to
 * showPicker; removal and the way back are forwarded to the shared picker, the redraw to the pet
 * screen.
 */
#include "care/settings_button_picker.h"

#include <string>

#include "care/settings_pet_screen.h"
#include "care/settings_picker.h"
#include "pet/themes.h"
#include "text/localisation.h"

namespace care {

void showButtonColorChoices() {
  PickerOptions options;
  options.pictureName = kButtonChoiceName;
  options.labelName = kButtonChoiceLabelName;
  options.revealDelayMs = 0;
  for (std::size_t i = 0; i < kButtonColourChoices.size(); ++i) {
    // The theme is worked out while the choices are built; a colour name without a theme index
    // stores kDefaultButtonTheme.
    const ButtonColourChoice& c = kButtonColourChoices[i];
    options.choices.push_back({
        .picture = std::string(c.preview),
        .pictureWidth = kButtonPreviewWidth,
        .pictureHeight = kButtonPreviewHeight,
        .x = kButtonPreviewFirstX + kButtonPreviewSpacing * static_cast<float>(i),
        .y = kButtonPreviewY,
        .label = std::string(text::currentStrings()[c.labelEntry]),
        .labelY = kButtonLabelY,
        .store = [theme = pet::buttonThemeIndex(c.colour).value_or(pet::kDefaultButtonTheme)] { petscreen::setButtonTheme(theme); },
    });
  }
  // The theme is read when this runs, not when the picker opens, so it draws what was stored last.
  options.redraw = [] { redrawActionButtons(petscreen::getButtonTheme()); };
  showPicker(std::move(options));
}

void removeButtonMenu() { removePicker(); }

void onButtonColorChoicesBack() { onPickerBack(); }

void redrawActionButtons(int theme) { petscreen::redrawButtonOverlays(theme); }

}  // namespace care
