#pragma once
// The five action buttons along the bottom of the pet screen: stats, food,
// clean, medical and battle, each a 120 x 146 picture at y 950 in
// actionButtonGroup, scaled 0.8, at x 80, 200, 320, 440 and 560. The group
// is moved 80 down, so the buttons' centres stand at y 1030 on screen.
#include "pet/pet_screen_state.h"

namespace pet {

inline constexpr float kButtonGroupDrop = 80;

// Makes a new actionButtonGroup with the five buttons of the build's
// startupButtonTheme, inserted in the order stats, food, clean, medical,
// battle, and moves it down by 80.
void makeActionButtons(PetScreenBuild& build);

}  // namespace pet
