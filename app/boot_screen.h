#pragma once
// The boot screen: the device sound, the blue backdrop, two logos and the
// title fading in and out, and the hand-over to launchApp 1200 ms after it
// began.
//
//   0 ms       master volume 0.5; the boot sound starts; all objects transparent
//   0-250      "MISCimages/t1.png" fades in
//   250-600    "MISCimages/t2.png" fades in
//   600-950    the title fades in
//   950-1200   pause
//   1200       logos and title start fading out (250 ms) and launchApp runs
//   1450       logos and title are removed; bootBackground stays
//
// The boot sound is "sounds/voxaviceSound x6.mp3", cut off after 10000 ms,
// when the current slot is empty, else "sounds/voxaviceSound x1.mp3". It
// plays whatever the sound setting says. When it ends (or is cut off) the
// master volume drops to 0.05 for the rest of the run.
#include <memory>

#include "engine/display/shapes.h"

namespace app {

inline constexpr float kBootVolume = 0.5f;
inline constexpr float kQuietVolume = 0.05f;
inline constexpr double kBootSoundCutMs = 10000;
inline constexpr const char* kBootSoundEmptySlot = "sounds/voxaviceSound x6.mp3";
inline constexpr const char* kBootSoundStoredPet = "sounds/voxaviceSound x1.mp3";

inline constexpr double kLogo1FadeMs = 250;
inline constexpr double kLogo2FadeMs = 350;
inline constexpr double kTitleFadeMs = 350;
inline constexpr double kBootHandOverMs = 1200;  // launchApp, from the boot's start
inline constexpr double kBootFadeOutMs = 250;

// The boot screen's backdrop: 640 x 960 centred at (320, 480), scaled 1.5 so
// it covers the letterboxed screen, with a blue gradient from the top down.
// It outlives the boot screen until the pet screen is built from the
// start-up branch or the chosen starter hands over.
extern std::shared_ptr<engine::Rect> bootBackground;

// Removes bootBackground and clears it; nothing when it is already gone.
void removeBootBackground();

// Sets the master volume to 0.05; runs when the boot sound ends.
void lowerMasterVolume();

// Runs the boot screen (see above). It ends by running launchApp once.
void runBootScreen();

}  // namespace app
