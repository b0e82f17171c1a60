/*
 * Pauses all transitions around an alert; whichever button index comes back, they resume before
 * afterOk runs, so afterOk finds them running.
 */
#include "battle/fight/battle_tips.h"

#include "engine/anim/transition.h"
#include "engine/native/native.h"
#include "save/save.h"

namespace battle {

void showOneTimeTip(int miscIndex, const std::string& text, std::function<void()> afterOk) {
  engine::transition::pauseAll();
  save::setNewSaveArray(miscIndex, true);
  engine::native::showAlert(kTipTitle, text, {"OK"}, [afterOk = std::move(afterOk)](int) {
    engine::transition::resumeAll();
    if (afterOk) afterOk();
  });
}

}  // namespace battle
