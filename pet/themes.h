#pragma once
// The pet screen's themes: one of ten backgrounds and one of six colour sets
// for the five action buttons, stored in the main save.
//
//   "bgColor"      one of backgroundPaths; "nothing" until the first build
//                  stores the default "colorBackgrounds/blue.png"
//   "buttonColor"  a theme number 1 to 6; "nothing" until a colour is chosen
//
// A stored value outside the known sets shows the default and is never used
// as a path: only the paths of these tables ever reach the image loader.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/display/image.h"

namespace pet {

inline constexpr int kThemeCount = 6;
inline constexpr int kDefaultButtonTheme = 6;
inline constexpr const char* kDefaultBackground = "colorBackgrounds/blue.png";

inline constexpr std::array<const char*, 10> backgroundThumbs{
    "colorBackrounds/red.png",           "colorBackrounds/yellow.png",        "colorBackrounds/green.png",
    "colorBackrounds/blue.png",          "colorBackrounds/purple.png",        "colorBackrounds/blueandpurple.png",
    "colorBackrounds/blackandred.png",   "colorBackrounds/blackandpurple.png", "colorBackrounds/blackandgreen.png",
    "colorBackrounds/blackandblue.png"};
inline constexpr std::array<const char*, 10> backgroundPaths{
    "colorBackgrounds/red.png",           "colorBackgrounds/yellow.png",        "colorBackgrounds/green.png",
    "colorBackgrounds/blue.png",          "colorBackgrounds/purple.png",        "colorBackgrounds/blueandpurple.png",
    "colorBackgrounds/blackandred.png",   "colorBackgrounds/blackandpurple.png", "colorBackgrounds/blackandgreen.png",
    "colorBackgrounds/blackandblue.png"};

// Indexed by theme number - 1.
inline constexpr std::array<const char*, kThemeCount> statsButtonImages{
    "colorButtons/darkBlueStatsButton.png", "colorButtons/greenStatsButton.png",
    "colorButtons/purpleStatsButton.png",   "colorButtons/redStatsButton.png",
    "colorButtons/yellowStatsButton.png",   "buttons/statsButton.png"};
inline constexpr std::array<const char*, kThemeCount> foodButtonImages{
    "colorButtons/darkBlueFoodButton.png", "colorButtons/greenFoodButton.png", "colorButtons/purpleFoodButton.png",
    "colorButtons/redFoodButton.png",      "colorButtons/yellowFoodButton.png", "buttons/foodButton.png"};
inline constexpr std::array<const char*, kThemeCount> cleanButtonImages{
    "colorButtons/darkBlueCleaningButton.png", "colorButtons/greenCleaningButton.png",
    "colorButtons/purpleCleaningButton.png",   "colorButtons/redCleanButton.png",
    "colorButtons/yellowCleaningButton.png",   "buttons/cleanButton.png"};
inline constexpr std::array<const char*, kThemeCount> medicalButtonImages{
    "colorButtons/darkBlueMedicalButton.png", "colorButtons/greenMedicalButton.png",
    "colorButtons/purpleMedicalButton.png",   "colorButtons/redMedicalButton.png",
    "colorButtons/yellowMedicalButton.png",   "buttons/medicalButton.png"};
inline constexpr std::array<const char*, kThemeCount> battleButtonImages{
    "colorButtons/darkBlueBattleButton.png", "colorButtons/greenBattleButton.png",
    "colorButtons/purpleBattleButton.png",   "colorButtons/redBattleButton.png",
    "colorButtons/yellowBattleButton.png",   "buttons/battleButton.png"};

// Colour name -> theme number: "darkBlue" 1, "green" 2, "purple" 3, "red" 4,
// "yellow" 5, "blue" 6; no value for any other name.
std::optional<int> buttonThemeIndex(std::string_view colourName);

// The stored background. setBackground stores only one of backgroundPaths
// (anything else is refused with a console line) and writes the main save.
void setBackground(std::string_view path);
std::string getBackground();  // the stored text as it is ("nothing", ...)
// The background to show: the stored path when it is one of backgroundPaths,
// else the default.
std::string shownBackground();

// The stored button theme, stored as a number 1 to 6 (others are refused).
void setButtonTheme(int theme);
// The stored theme number; no value for "nothing" or anything outside 1..6.
std::optional<int> getButtonTheme();
// The theme to build with: the stored one, else 6.
int buttonThemeOrDefault();

// A new image of shownBackground(), 936.1 x 1372.8, centred on the content
// area at (320, 576), on the stage.
std::shared_ptr<engine::Image> newBackgroundImage();

// The five button pictures of a theme (a number outside 1..6 gives theme 6):
// 120 x 146 at x 80, 200, 320, 440, 560 and y 950, scaled 0.8, on the stage.
std::shared_ptr<engine::Image> newStatsButton(int theme);
std::shared_ptr<engine::Image> newFoodButton(int theme);
std::shared_ptr<engine::Image> newCleanButton(int theme);
std::shared_ptr<engine::Image> newMedicalButton(int theme);
std::shared_ptr<engine::Image> newBattleButton(int theme);

}  // namespace pet
