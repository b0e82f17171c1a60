#pragma once
// The starter screen of the first run: a sideways list of fourteen
// creatures, nine of them locked at half opacity, a title, and a hand that
// slides along an arrow to show that the list scrolls. Releasing a touch on
// one of the five open starters stores its egg in the current slot with
// level 1; a light flashes and the pet screen takes over.
//
// The first choice locks the screen: later touches choose nothing, so the
// pet screen is built once and the first choice is the one stored.
#include <array>
#include <optional>
#include <string_view>

namespace app {

struct Starter {
  std::string_view species;  // the species shown
  std::string_view name;     // its name under it
  std::string_view sheet;    // two frames stacked vertically
  int frameWidth = 0, frameHeight = 0;
  float scale = 1;
};

inline constexpr int kStarterCount = 14;

// starterSpecies, with the name, picture and scale of each, in list order.
inline constexpr std::array<Starter, kStarterCount> kStarters{{
    {"embrik", "Embrik", "zindleSelect/embrikImageSheet.png", 180, 206, 1.7f},
    {"furlin", "Furlin", "zindleSelect/furlinImageSheet.png", 390, 418, 1},
    {"wingpup", "Wingpup", "zindleSelect/wingpupImageSheet.png", 336, 274, 1},
    {"beetlix", "Beetlix", "zindleSelect/beetlixImageSheet.png", 336, 336, 1},
    {"frondi", "Frondi", "zindleSelect/frondiImageSheet.png", 421, 362, 1},
    {"rexling", "Rexling", "zindleSelect/rexlingImageSheet.png", 167, 207, 1.5f},
    {"dashkit", "Dashkit", "zindleSelect/dashkitImageSheet.png", 172, 240, 1.5f},
    {"shellbur", "Shelabur", "zindleSelect/shellburSprite.png", 198, 196, 1.5f},
    {"kittarn", "Kittarn", "zindleSelect/kittarnSprite.png", 256, 252, 1.5f},
    {"sealpup", "Sealpup", "zindleSelect/sealpupSprite.png", 188, 196, 1.5f},
    {"talonet", "Talonet", "zindleSelect/talonetSprite.png", 192, 200, 1.5f},
    {"foxelle", "Foxelle", "zindleSelect/foxelleSprite.png", 176, 152, 2.1f},
    {"larvel", "Larvel", "zindleSelect/larvelSprite.png", 172, 204, 1.5f},
    {"umbrik", "Umbrik", "zindleSelect/umbrikImageSheet.png", 180, 206, 1.5f},
}};

// The species that cannot be chosen here.
inline constexpr std::array<std::string_view, 9> lockedStarters{
    "umbrik", "dashkit", "rexling", "shellbur", "kittarn", "sealpup", "talonet", "foxelle", "larvel"};

// starterKeys: what is stored under the slot's species key when starter i
// (1-based) is chosen; no value for a locked one.
std::optional<std::string_view> starterKey(int index);
bool isLockedStarter(std::string_view species);

// Layout.
inline constexpr float kStarterSpacing = 640;  // starter i at x 320 + 640 (i - 1)
inline constexpr float kStarterY = 480;
inline constexpr float kStarterNameY = 780;
inline constexpr float kStarterNameSize = 40;
inline constexpr float kStarterTitleSize = 28;
inline constexpr float kStarterTitleMaxWidth = 640;
inline constexpr float kStarterTitleFitWidth = 625;
inline constexpr double kStarterSlideMs = 1000;
inline constexpr double kStarterHintDelayMs = 2000;
inline constexpr double kStarterHintSlideMs = 1000;
inline constexpr double kStarterFlashHoldMs = 500;  // the flash stays opaque over the new pet screen

// Object names (for finding them on screen).
inline constexpr const char* kStarterListName = "starterList";
inline constexpr const char* kStarterTitleName = "starterTitle";
inline constexpr const char* kStarterArrowName = "starterArrow";
inline constexpr const char* kStarterHandName = "starterHand";
inline constexpr const char* kStarterSpriteName = "starterSprite";  // followed by i
inline constexpr const char* kStarterNameName = "starterName";      // followed by i

// Builds the starter screen (called when the intro ends).
void showStarterSelection();

// True from showStarterSelection until the chosen starter has handed over.
bool starterScreenOpen();

}  // namespace app
