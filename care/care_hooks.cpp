#include "care/care_hooks.h"

#include "care/battle_menu.h"
#include "care/care_tick.h"
#include "care/cleaning.h"
#include "care/food_menu.h"
#include "care/medicine.h"
#include "care/stats_panel.h"
#include "pet/build_hooks.h"

namespace care {

void installCareHooks() {
  pet::BuildHooks& hooks = pet::buildHooks();
  hooks.attachStatsButton = attachStatsButton;
  hooks.attachFoodButton = attachFoodButton;
  hooks.careTick = careTick;
  hooks.careTickInterval = careTickInterval;
  hooks.attachCleanAndMedicalButtons = [](const std::shared_ptr<pet::PetScreenBuild>& build) {
    if (!build) return;
    if (build->cleanButtonTouch) build->cleanButtonTouch->addTouchListener(onCleanButtonTouch);
    if (build->medicalButtonTouch) build->medicalButtonTouch->addTouchListener(onMedicalButtonTouch);
  };
  hooks.attachBattleButton = attachBattleButton;
}

}  // namespace care
