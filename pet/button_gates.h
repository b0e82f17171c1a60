#pragma once
// Which mode flags keep each action button from acting on a release. A
// release while any flag of its row holds does nothing beyond the beep.
//
//   stats    menuOpen statsSliding foodMenuOpen isCleaning isBusy isHealing isEgg
//   food     menuOpen foodMenuSliding isEating statsOpen isCleaning isBusy isHealing isEgg
//   clean    menuOpen isCleaning foodMenuOpen statsOpen isBusy isHealing isEgg
//   medical  menuOpen isCleaning foodMenuOpen statsOpen isBusy isEgg
//   battle   menuOpen isCleaning foodMenuOpen statsOpen isHealing isBusy isEgg
#include "pet/pet_screen_state.h"

namespace pet {

enum class ActionButton { Stats, Food, Clean, Medical, Battle };

// True when no flag of the button's row holds on this build.
bool buttonMayAct(ActionButton button, const PetScreenBuild& build);

}  // namespace pet
