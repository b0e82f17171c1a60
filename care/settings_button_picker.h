#pragma once
// The button-colour picker: six previews of the stats button in one
// sideways row. A choice stores the colour's theme number in "buttonColor"
// and, under the light, the five action buttons are drawn in it.
#include <array>
#include <string_view>

namespace care {

inline constexpr const char* kButtonChoiceName = "buttonChoice";            // followed by i
inline constexpr const char* kButtonChoiceLabelName = "buttonChoiceLabel";  // followed by i

struct ButtonColourChoice {
  std::string_view preview;
  int labelEntry;          // currentStrings entry of its name
  std::string_view colour; // the colour name; buttonThemeIndex gives what is stored
};

inline constexpr std::array<ButtonColourChoice, 6> kButtonColourChoices{{
    {"buttons/statsButton.png", 82, "blue"},
    {"colorButtons/darkBlueStatsButton.png", 89, "darkBlue"},
    {"colorButtons/greenStatsButton.png", 81, "green"},
    {"colorButtons/purpleStatsButton.png", 83, "purple"},
    {"colorButtons/redStatsButton.png", 79, "red"},
    {"colorButtons/yellowStatsButton.png", 80, "yellow"},
}};

// Preview i (1-based) is 120 x 146, drawn at twice that, centred at
// x 290 + 320 (i - 1), y 600; its name at y 800.
inline constexpr float kButtonPreviewWidth = 120, kButtonPreviewHeight = 146;
inline constexpr float kButtonPreviewFirstX = 290, kButtonPreviewSpacing = 320;
inline constexpr float kButtonPreviewY = 600, kButtonLabelY = 800;

void showButtonColorChoices();
// removeButtonMenu: the back button, the reveal panel and the list with
// every preview and label.
void removeButtonMenu();
// onButtonColorChoicesBack: back to the settings menu.
void onButtonColorChoicesBack();

// redrawActionButtons: the pictures of the five action buttons become those
// of a theme (1 to 6); the buttons' touch targets stay as they are.
void redrawActionButtons(int theme);

}  // namespace care
