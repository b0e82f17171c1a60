/*
 * Builds the row of action buttons in one theme and stores each in the build, where later steps
 * find it to attach its touch handler.
 */
#include "pet/action_buttons.h"

#include "engine/display/display.h"
#include "pet/themes.h"

namespace pet {

void makeActionButtons(PetScreenBuild& b) {
  actionButtonGroup = engine::display::newGroup();
  actionButtonGroup->name = "actionButtonGroup";
  const int theme = b.startupButtonTheme;
  b.statsButtonTouch = newStatsButton(theme);
  b.foodButtonTouch = newFoodButton(theme);
  b.cleanButtonTouch = newCleanButton(theme);
  b.medicalButtonTouch = newMedicalButton(theme);
  b.battleButtonTouch = newBattleButton(theme);
  for (const auto& button : {b.statsButtonTouch, b.foodButtonTouch, b.cleanButtonTouch, b.medicalButtonTouch,
                             b.battleButtonTouch})
    actionButtonGroup->insert(button);
  // Moves the group, so the buttons keep their own y inside it.
  actionButtonGroup->y += kButtonGroupDrop;
}

}  // namespace pet
