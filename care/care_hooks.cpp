/*
 * Fills the pet screen's hook table with the care functions, so that the build reaches them only
 * through these pointers.
 */
#include "care/care_hooks.h"

#include "care/battle_menu.h"
#include "care/care_state.h"
#include "care/care_tick.h"
#include "care/cleaning.h"
#include "care/food_menu.h"
#include "care/medicine.h"
#include "care/stats_panel.h"
#include "pet/build_hooks.h"

namespace care {

void installCareHooks() {
  pet::BuildHooks& hooks = pet::buildHooks();
  hooks.openScreens = openCareScreens;
  hooks.attachStatsButton = attachStatsButton;
  hooks.attachFoodButton = attachFoodButton;
  hooks.careTick = careTick;
  hooks.careTickInterval = careTickInterval;
  // One hook serves two buttons; both listeners go through the build's scope, so they belong to
  // this build and not to the run.
  hooks.attachCleanAndMedicalButtons = [](pet::PetScreenBuild& build) {
    build.scope().onTouch(build.cleanButtonTouch, onCleanButtonTouch);
    build.scope().onTouch(build.medicalButtonTouch, onMedicalButtonTouch);
  };
  hooks.attachBattleButton = attachBattleButton;
}

}  // namespace care
