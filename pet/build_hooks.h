#pragma once
// The steps of the pet-screen build that belong to the care screens, the
// stats panel and the battle menu. Those screens fill this table once per
// run (care::installCareHooks); startGame runs each entry at its place in the
// build order. An entry that is unset does nothing: with no care tick
// installed, arming the care tick arms nothing.
#include <functional>

#include "pet/pet_screen_state.h"

namespace pet {

using BuildStep = std::function<void(PetScreenBuild&)>;

struct BuildHooks {
  // Starts the screens' own state for this build, before their other steps
  // (what they keep is made anew with every build and goes with its scope).
  BuildStep openScreens{};
  // Attaches onStatsButtonTouch to build.statsButtonTouch.
  BuildStep attachStatsButton{};
  // Attaches onFoodButtonTouch to build.foodButtonTouch.
  BuildStep attachFoodButton{};
  // The care tick that careTickTimer runs, and its interval (300000 ms when
  // unset). startGame arms careTickTimer := a timer of the build's scope.
  std::function<void()> careTick{};
  std::function<double()> careTickInterval{};
  // Attaches onCleanButtonTouch and onMedicalButtonTouch.
  BuildStep attachCleanAndMedicalButtons{};
  // Defines onBattleButtonTouch for the build and attaches it to
  // build.battleButtonTouch (the build's last step).
  BuildStep attachBattleButton{};
};

// The table of the run.
BuildHooks& buildHooks();

inline constexpr double kCareTickIntervalMs = 300000;

// Arms careTickTimer on the build in force: `ms` from now it runs the
// installed care tick. Nothing is armed (and careTickTimer is left unset)
// while no care tick is installed or no pet screen stands.
void armCareTick(double ms);

}  // namespace pet
