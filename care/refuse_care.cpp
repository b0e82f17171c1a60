#include "care/refuse_care.h"

#include <cmath>

#include "care/care_state.h"
#include "engine/scene/sequence.h"
#include "pet/pet_actor.h"

namespace care {
namespace {

// The shake's legs: where each goes (relative to home) and how long it takes.
struct ShakeLeg {
  float offset;
  double ms;
};
constexpr ShakeLeg kShakeLegs[] = {{-kShakeReach, kShakeShortMs}, {kShakeReach, kShakeLongMs}, {0, kShakeShortMs},
                                   {-kShakeReach, kShakeShortMs}, {kShakeReach, kShakeLongMs}, {0, kShakeShortMs}};

void shakeButton(engine::Scope& shake, const engine::ObjectPtr& button, float homeX) {
  if (!button) return;
  // A shake still under way starts over from home.
  shake.close();
  engine::transition::cancel(button);
  button->x = homeX;
  engine::Sequence legs = pet::screenScope().sequence();
  for (const ShakeLeg& leg : kShakeLegs) legs.to(button, {.time = leg.ms, .x = homeX + leg.offset});
  shake = legs.start();
}

// The end of the refusal: the care tick and the walk are let go. When the
// animation ran out the pet is also posed at home and may walk; when another
// action took the pet over in the meantime (medicine, a new sprite), its
// pose and canWalk are that action's.
void finishRefusal(bool ranOut) {
  pet::PetScreenBuild& build = pet::build();
  CareActionsState& s = actions();
  auto sprite = std::move(s.refusingSprite);
  s.refusingSprite.reset();
  s.refusal.close();
  if (ranOut && sprite) {
    sprite->setSequence(build.isSick || build.isHurt ? "wounded" : "standing");
    sprite->play();
    sprite->xScale = std::fabs(sprite->xScale);
    sprite->x = pet::kPetHomeX;
    sprite->y = pet::petHomeY();
    build.canWalk = true;
  }
  pet::resumeCareTick();
  build.walkHalted = false;
  build.walkingRight = false;
}

}  // namespace

bool mayCareFor(pet::ActionButton button) {
  const pet::PetScreenBuild& build = pet::build();
  if (!pet::buttonMayAct(button, build)) return false;
  if (!build.isSick && !build.isHurt) return true;
  refuseCare();
  return false;
}

void refuseCare() {
  pet::PetScreenBuild& build = pet::build();
  if (!build.standing()) return;
  CareActionsState& s = actions();
  // One refusal at a time: a new one takes over.
  s.refusal.close();
  s.refusingSprite.reset();

  auto sprite = pet::petSprite;
  if (sprite) {
    sprite->setSequence("refuse");
    sprite->play();
  }
  build.canWalk = false;
  pet::pauseCareTick();
  build.walkHalted = true;
  build.walkingRight = std::nullopt;

  if (build.isHurt || build.isSick) {
    shakeButton(s.medicalButtonShake, build.medicalButtonTouch, build.stayX);
  } else {
    shakeButton(s.foodButtonShake, build.foodButtonTouch, build.stayX2);
  }

  if (!sprite) {
    finishRefusal(false);
    return;
  }
  const engine::Scope& refusal = reopenPanel(s.refusal);
  s.refusingSprite = sprite;
  refusal.onSprite(sprite, [](const engine::SpriteEvent& e) {
    if (e.phase == engine::SpritePhase::Ended && e.target && e.target->sequence() == "refuse") finishRefusal(true);
  });
  // Another action may take the pet over before "refuse" runs out (medicine
  // plays "happy", hatching makes a new sprite). Its end would then never
  // come, and the care tick would stay paused for the rest of the build.
  refusal.onEnterFrame([](const engine::FrameEvent&) {
    const auto& watched = actions().refusingSprite;
    if (!watched || watched != pet::petSprite || watched->isRemoved() || watched->sequence() != "refuse") {
      finishRefusal(false);
    }
  });
}

}  // namespace care
