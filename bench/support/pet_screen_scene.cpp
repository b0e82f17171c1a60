#include "bench/support/pet_screen_scene.h"

#include "battle/exp_award.h"
#include "battle/growth.h"
#include "care/cleaning.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen_state.h"

namespace bench {
namespace {
// A sweep takes 600 ms: a new one starts every 20 frames.
constexpr int kSweepEveryFrames = 20;
// The award's gain: a few dozen bar units.
constexpr double kAwardGain = 600;
}  // namespace

PetScreenScene::PetScreenScene() {
  startPetScreen(documents_.path, {.droppings = 3});
  pet::walkStep();
}

PetScreenScene::~PetScreenScene() { endPetScreenRun(); }

void PetScreenScene::keepWalking() {
  if (pet::build().walkSteps == 0) pet::walkStep();
}

void PetScreenScene::keepBusy() {
  keepWalking();
  if (busyFrames_++ % kSweepEveryFrames == 0) care::cleanPoops();
  if (!battle::growth().expAwardRunning) battle::awardExpWithGain(kAwardGain);
}

}  // namespace bench
