#include "care/cleaning.h"

#include "care/care_state.h"
#include "care/care_touch.h"
#include "pet/button_gates.h"
#include "pet/pet_actor.h"
#include "save/save.h"

namespace care {
namespace {

void stopSweep(pet::PetScreenBuild& b) {
  b.removeEnterFrameListener(actions(b).cleaningCheck);
  actions(b).cleaningCheck = 0;
  engine::transition::cancel(b.cleaningSweepMove);
  b.cleaningSweepMove = {};
  engine::display::removeAndReset(b.cleaningSweep);
}

}  // namespace

std::shared_ptr<engine::Image> newCleanBeam() {
  auto beam = engine::display::newImageRect(nullptr, kCleanBeamImage, kCleanBeamWidth, kCleanBeamHeight);
  beam->name = "cleaningSweep";
  beam->x = engine::display::contentCenterX();
  beam->y = engine::display::contentCenterY();
  return beam;
}

void cleanPoops() {
  auto build = pet::currentBuild;
  pet::PetScreenBuild& b = *build;
  stopSweep(b);
  b.isCleaning = true;
  auto beam = newCleanBeam();
  beam->x = kSweepFromX;
  b.cleaningSweep = beam;

  std::weak_ptr<pet::PetScreenBuild> weak = build;
  std::weak_ptr<engine::Image> weakBeam = beam;
  b.cleaningSweepMove = build->transitionTo(beam, {.time = kSweepMs,
                                                   .x = kSweepToX,
                                                   .onComplete = [weak] {
                                                     auto bb = weak.lock();
                                                     if (!bb) return;
                                                     bb->isCleaning = false;
                                                     stopSweep(*bb);
                                                     save::setSaveArray(save::poopKeys[save::currentSlot()], 0);
                                                   }});
  actions(b).cleaningCheck = build->addEnterFrameListener([weak, weakBeam](const engine::FrameEvent&) {
    auto bb = weak.lock();
    auto sweep = weakBeam.lock();
    if (!bb || !sweep) return;
    if (sweep->x >= kSweepClearsFromX && sweep->x <= kSweepClearsToX && !bb->poopSprites.empty()) {
      pet::removePoops();
    }
  });
}

bool onCleanButtonTouch(const engine::TouchEvent& event) {
  return beepThenAct(event, [] {
    if (pet::buttonMayAct(pet::ActionButton::Clean, pet::build())) cleanPoops();
  });
}

}  // namespace care
