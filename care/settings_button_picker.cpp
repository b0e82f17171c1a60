#include "care/settings_button_picker.h"

#include <string>

#include "care/settings_pet_screen.h"
#include "care/settings_picker.h"
#include "pet/themes.h"
#include "text/localisation.h"

namespace care {

void showButtonColorChoices() {
  PickerSpec spec;
  spec.pictureName = kButtonChoiceName;
  spec.labelName = kButtonChoiceLabelName;
  spec.revealDelayMs = 0;
  for (std::size_t i = 0; i < kButtonColourChoices.size(); ++i) {
    const ButtonColourChoice& c = kButtonColourChoices[i];
    spec.choices.push_back({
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
  spec.redraw = [] { redrawActionButtons(petscreen::getButtonTheme()); };
  showPicker(std::move(spec));
}

void removeButtonMenu() { removePicker(); }

void onButtonColorChoicesBack() { onPickerBack(); }

void redrawActionButtons(int theme) { petscreen::redrawButtonOverlays(theme); }

}  // namespace care
