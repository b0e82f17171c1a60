#pragma once
// The care tick: every five minutes the pet grows hungrier and, two seconds
// later, leaves a dropping beside it; two or more droppings on screen make
// it sick. A tick that falls due while the pet is an egg or a screen holds
// the pet (menuOpen, foodMenuOpen, statsOpen, isBusy) comes back in 4000-ms
// steps until the screen has gone.
#include <memory>

#include "pet/pet_screen_state.h"

namespace care {

inline constexpr double kCareTickMs = 300000;
inline constexpr double kCareTickRetryMs = 4000;
inline constexpr double kDroppingStepMs = 2000;

// 300000 ms for every growth stage (and for a key outside the catalogue).
double careTickInterval();

// The tick that careTickTimer runs, on the build in force.
void careTick();

// Holds the pet for the dropping: canWalk false, the step count saved and
// set to 80, the pet at its home spot (its pose unchanged).
void holdPet(pet::PetScreenBuild& build);

}  // namespace care
