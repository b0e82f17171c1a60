#include "care/medicine.h"

#include "care/care_state.h"
#include "care/care_touch.h"
#include "pet/button_gates.h"
#include "pet/pet_actor.h"
#include "save/save.h"

namespace care {

void giveMedicine() {
  auto build = pet::currentBuild;
  pet::PetScreenBuild& b = *build;
  auto sprite = pet::petSprite;
  b.canWalk = false;
  if (sprite) {
    sprite->x = pet::kPetHomeX;
    sprite->setSequence("standing");
    sprite->play();
  }
  const int slot = save::currentSlot();
  const char* reaction = "refuse";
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
  if (!sprite) return;

  CareActionsState& s = actions(b);
  if (auto earlier = s.healingSprite.lock()) detachListener(earlier, s.medicineEndListener);
  sprite->setSequence(reaction);
  sprite->play();
  s.healingSprite = sprite;
  std::weak_ptr<pet::PetScreenBuild> weak = build;
  std::string played = reaction;
  s.medicineEndListener = sprite->addSpriteListener([weak, played](const engine::SpriteEvent& e) {
    auto bb = weak.lock();
    if (!bb || e.phase != engine::SpritePhase::Ended || !e.target || e.target->sequence() != played) return;
    CareActionsState& st = actions(*bb);
    detachListener(e.target, st.medicineEndListener);
    st.healingSprite.reset();
    e.target->setSequence("standing");
    e.target->play();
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
