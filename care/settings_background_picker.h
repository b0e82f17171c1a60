#pragma once
// The background picker: ten thumbnails in one sideways row. A choice
// stores its picture's path in "bgColor" and, under the light, the pet
// screen's background is made anew from the store.
#include <array>

namespace care {

inline constexpr const char* kBackgroundChoiceName = "backgroundChoice";            // followed by i
inline constexpr const char* kBackgroundChoiceLabelName = "backgroundChoiceLabel";  // followed by i
inline constexpr double kBackgroundRevealDelayMs = 10;

// The currentStrings entries of the ten names, in the order of the pet
// screen's backgroundThumbs and backgroundPaths (Red ... Black and Blue).
inline constexpr std::array<int, 10> kBackgroundLabelEntries{79, 80, 81, 82, 83, 84, 85, 86, 87, 88};

// Thumbnail i (1-based) is 170 x 249, drawn at twice that, centred at
// x 290 + 400 (i - 1), y 300; its name at y 680.
inline constexpr float kBackgroundThumbWidth = 170, kBackgroundThumbHeight = 249;
inline constexpr float kBackgroundThumbFirstX = 290, kBackgroundThumbSpacing = 400;
inline constexpr float kBackgroundThumbY = 300, kBackgroundLabelY = 680;

void showBackgroundChoices();
// removeChangeBgMenu: the back button, the reveal panel and the list with
// every thumbnail and label.
void removeChangeBgMenu();
// onBackgroundChoicesBack: back to the settings menu.
void onBackgroundChoicesBack();

}  // namespace care
