/*
 * Sweeps a beam across the pet screen and clears the droppings on its way. A release on the clean
 * button passes the gate and starts the sweep, whose scope owns the beam, its transition and the
 * frame check. The frame check takes the sprites away in mid-sweep; the transition's end writes
 * the saved count and closes the scope.
 */
#include "care/cleaning.h"

#include "care/care_state.h"
#include "care/care_touch.h"
#include "pet/button_gates.h"
#include "pet/pet_actor.h"
#include "save/save.h"

namespace care {

std::shared_ptr<engine::Image> newCleanBeam() {
  auto beam = engine::display::newImageRect(nullptr, kCleanBeamImage, kCleanBeamWidth, kCleanBeamHeight);
  beam->name = "cleaningSweep";
  beam->x = engine::display::contentCenterX();
  beam->y = engine::display::contentCenterY();
  return beam;
}

void cleanPoops() {
  pet::PetScreenBuild& b = pet::build();
  CareActionsState& s = actions();
  // The sweep's scope holds the beam, its move and its per-frame check.
  const engine::Scope& sweep = reopenPanel(s.sweep, [] {
    CareActionsState& st = actions();
    st.cleaningSweepMove = {};
    st.cleaningSweep.reset();
  });
  if (!sweep) return;
  b.isCleaning = true;
  auto beam = sweep.own(newCleanBeam());
  beam->x = kSweepFromX;
  s.cleaningSweep = beam;

  s.cleaningSweepMove = sweep.transitionTo(beam, {.time = kSweepMs, .x = kSweepToX, .onComplete = [] {
                                                    pet::build().isCleaning = false;
                                                    // The slot is read when the sweep ends, and a sweep
                                                    // closed early leaves the saved count as it was.
                                                    save::setSaveArray(save::poopKeys[save::currentSlot()], 0);
                                                    actions().sweep.close();
                                                  }});
  sweep.onEnterFrame([beam](const engine::FrameEvent&) {
    // A band rather than one x, because the beam moves in steps: it could jump from 518 to 523
    // between two frames.
    if (beam->x >= kSweepClearsFromX && beam->x <= kSweepClearsToX && !pet::build().poopSprites.empty()) {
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
