/*
 * Treats the pet when the medical button is released and the gate allows it. The pet is put at its
 * home x, the saved happiness is charged by its condition, the condition flags are cleared, and a
 * reaction plays. A sprite listener in the medicine scope then returns the pet to standing.
 */
#include "care/medicine.h"

#include "care/care_state.h"
#include "care/care_touch.h"
#include "pet/button_gates.h"
#include "pet/pet_actor.h"
#include "save/save.h"

namespace care {

void giveMedicine() {
  pet::PetScreenBuild& b = pet::build();
  auto sprite = pet::petSprite;
  b.canWalk = false;
  if (sprite) {
    sprite->x = pet::kPetHomeX;
    sprite->setSequence("standing");
    sprite->play();
  }
  const int slot = save::currentSlot();
  const char* reaction = "refuse";
  // Hurt is tested before sick, so a pet that is both pays one happiness, 5 becoming 4; at 0 it
  // stays 0.
  if (b.isHurt) {
    reaction = "happy";
    const int happiness = save::slotInt(save::happinessKeys[slot], 0);
    save::setSaveArray(save::happinessKeys[slot], happiness > 0 ? happiness - 1 : happiness);
    b.canWalk = true;
  } else if (b.isSick) {
    reaction = "happy";
    save::setSaveArray(save::happinessKeys[slot], 0);
  }
  b.isHurt = false;
  b.isSick = false;
  b.isHealing = false;
  // The save and the flags are already settled; what follows is animation.
  if (!sprite) return;

  // The earlier dose's watch goes; this one watches its own reaction.
  const engine::Scope& medicine = reopenPanel(actions().medicine);
  sprite->setSequence(reaction);
  sprite->play();
  std::string played = reaction;
  medicine.onSprite(sprite, [played](const engine::SpriteEvent& e) {
    // The end of another sequence is ignored, so an animation that replaced the reaction is not
    // cut off.
    if (e.phase != engine::SpritePhase::Ended || !e.target || e.target->sequence() != played) return;
    auto target = e.target;
    // Closing ends this listener, so the target is kept in a local first.
    actions().medicine.close();
    target->setSequence("standing");
    target->play();
  });
}

bool onMedicalButtonTouch(const engine::TouchEvent& event) {
  return beepThenAct(event, [] {
    pet::PetScreenBuild& b = pet::build();
    if (!pet::buttonMayAct(pet::ActionButton::Medical, b)) return;
    b.isHealing = true;
    giveMedicine();
  });
}

}  // namespace care
