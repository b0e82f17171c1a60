#include "care/refuse_care.h"

#include <cmath>

#include "care/care_state.h"
#include "care/care_touch.h"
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

void shakeLeg(const std::shared_ptr<pet::PetScreenBuild>& build, const engine::ObjectPtr& button, float homeX,
              std::size_t leg) {
  if (leg >= std::size(kShakeLegs)) return;
  std::weak_ptr<pet::PetScreenBuild> weak = build;
  build->transitionTo(button, {.time = kShakeLegs[leg].ms,
                               .x = homeX + kShakeLegs[leg].offset,
                               .onComplete = [weak, button, homeX, leg] {
                                 if (auto b = weak.lock()) shakeLeg(b, button, homeX, leg + 1);
                               }});
}

void shakeButton(const std::shared_ptr<pet::PetScreenBuild>& build, const engine::ObjectPtr& button, float homeX) {
  if (!button) return;
  engine::transition::cancel(button);  // a shake still under way starts over from home
  button->x = homeX;
  shakeLeg(build, button, homeX, 0);
}

void stopWatching(pet::PetScreenBuild& build) {
  CareActionsState& s = actions(build);
  if (auto sprite = s.refusingSprite.lock()) detachListener(sprite, s.refuseEndListener);
  s.refuseEndListener = 0;
  build.removeEnterFrameListener(s.refuseWatch);
  s.refuseWatch = 0;
  s.refusingSprite.reset();
}

// The end of the refusal: the care tick and the walk are let go. When the
// animation ran out the pet is also posed at home and may walk; when another
// action took the pet over in the meantime (medicine, a new sprite), its
// pose and canWalk are that action's.
void finishRefusal(pet::PetScreenBuild& build, bool ranOut) {
  auto sprite = actions(build).refusingSprite.lock();
  stopWatching(build);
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

void refuseCare() { refuseCare(pet::currentBuild); }

void refuseCare(const std::shared_ptr<pet::PetScreenBuild>& build) {
  if (!build || !build->standing()) return;
  stopWatching(*build);  // one refusal at a time: a new one takes over

  auto sprite = pet::petSprite;
  if (sprite) {
    sprite->setSequence("refuse");
    sprite->play();
  }
  build->canWalk = false;
  pet::pauseCareTick();
  build->walkHalted = true;
  build->walkingRight = std::nullopt;

  if (build->isHurt || build->isSick) {
    shakeButton(build, build->medicalButtonTouch, build->stayX);
  } else {
    shakeButton(build, build->foodButtonTouch, build->stayX2);
  }

  if (!sprite) {
    finishRefusal(*build, false);
    return;
  }
  CareActionsState& s = actions(*build);
  s.refusingSprite = sprite;
  std::weak_ptr<pet::PetScreenBuild> weak = build;
  s.refuseEndListener = sprite->addSpriteListener([weak](const engine::SpriteEvent& e) {
    auto b = weak.lock();
    if (!b || !b->standing() || e.phase != engine::SpritePhase::Ended) return;
    if (e.target && e.target->sequence() == "refuse") finishRefusal(*b, true);
  });
  // Another action may take the pet over before "refuse" runs out (medicine
  // plays "happy", hatching makes a new sprite). Its end would then never
  // come, and the care tick would stay paused for the rest of the build.
  s.refuseWatch = build->addEnterFrameListener([weak](const engine::FrameEvent&) {
    auto b = weak.lock();
    if (!b) return;
    auto watched = actions(*b).refusingSprite.lock();
    if (!watched || watched != pet::petSprite || watched->isRemoved() || watched->sequence() != "refuse") {
      finishRefusal(*b, false);
    }
  });
}

}  // namespace care
