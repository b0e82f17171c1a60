#pragma once
// Cleaning: a tall beam sweeps across the screen from left to right in
// 600 ms; while it crosses the droppings' column (x 520 to 640) it takes
// them off the screen, and at its end the stored count is 0. Cleaning does
// not cure sickness.
#include <memory>

#include "engine/display/display.h"
#include "pet/pet_screen_state.h"

namespace care {

inline constexpr const char* kCleanBeamImage = "MISCimages/cleanBeam.png";
inline constexpr float kCleanBeamWidth = 67, kCleanBeamHeight = 1500;
inline constexpr float kSweepFromX = -70, kSweepToX = 710;
inline constexpr double kSweepMs = 600;
inline constexpr float kSweepClearsFromX = 520, kSweepClearsToX = 640;

// The beam, at the content centre.
std::shared_ptr<engine::Image> newCleanBeam();

// The sweep, on the build in force. A sweep that is still under way (a care
// tick clears isCleaning, so the clean button may start another) is
// removed first, so no beam is ever left behind.
void cleanPoops();

bool onCleanButtonTouch(const engine::TouchEvent& event);

}  // namespace care
