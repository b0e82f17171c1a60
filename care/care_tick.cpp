/*
 * Runs the pet's recurring hunger and dropping cycle on timers in the build's scope. tickOn lowers
 * hunger and plays the animation, then droppingStep adds the dropping, arms the next tick and
 * makes the pet sick when droppings pile up. While the pet is an egg or a screen holds it, tickOn
 * only retries later and changes nothing.
 */
#include "care/care_tick.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/growth_stage.h"
#include "care/care_layout_tables.h"
#include "engine/display/display.h"
#include "pet/pet_actor.h"
#include "save/save.h"

namespace care {
namespace {

bool screenHoldsPet(const pet::PetScreenBuild& b) { return b.menuOpen || b.foodMenuOpen || b.statsOpen || b.isBusy; }

void droppingStep();

// The tick and its dropping step run in the build's scope: a teardown in
// between stops them.
void tickOn() {
  pet::PetScreenBuild& b = pet::build();
  const engine::Scope& scope = b.scope();
  if (b.isEgg || screenHoldsPet(b)) {
    pet::careTickTimer = scope.after(kCareTickRetryMs, tickOn);
    return;
  }
  const int hunger = save::currentSlotInt(save::hungerKeys, 0);
  // Hunger stops at zero: 1 becomes 0, and 0 is saved again as 0.
  save::setSaveArray(save::hungerKeys[save::currentSlot()], hunger > 0 ? hunger - 1 : hunger);
  engine::timer::cancel(pet::careTickTimer);
  pet::careTickTimer = {};
  if (pet::petSprite) {
    pet::petSprite->setSequence("pooping");
    pet::petSprite->play();
  }
  scope.after(kDroppingStepMs, droppingStep);
}

void droppingStep() {
  pet::PetScreenBuild& b = pet::build();
  // Read again because a menu may have opened since tickOn, and kept in a variable because the
  // checks below need the state from before this step.
  const bool free = !screenHoldsPet(b);
  if (!b.isEgg && free) holdPet(b);
  if (b.isHurt || (b.isSick && free)) holdPet(b);

  const int slot = save::currentSlot();
  save::setSaveArray(save::poopKeys[slot], save::saturatingAdd(save::slotInt(save::poopKeys[slot], 0), 1));

  if (free && !b.isEgg) {
    const std::string species = save::currentSpecies();
    float x = pet::kPetHomeX;
    if (auto sprite = pet::petSprite) {
      const float half = sprite->contentWidth() / 2;
      const float gap = static_cast<float>(poopXOffsetFor(species));
      // A negative xScale puts the dropping on the pet's left. With the pet at 500, a half width
      // of 100 and a gap of 40, x is 360 on the left or 640 on the right.
      x = sprite->xScale < 0 ? sprite->x - std::fabs(half) - gap : sprite->x + std::fabs(half) + gap;
    }
    const float y = engine::display::contentCenterY() + static_cast<float>(poopYOffsetFor(species));
    auto dropping = pet::newPoopSprite(x, y);
    b.poopSprites.push_back(dropping);
    // The order matters: the background goes to the back last, so the dropping ends up behind the
    // pet but still in front of the background.
    dropping->toBack();
    if (b.backgroundImage) b.backgroundImage->toBack();
  }

  pet::careTickTimer = b.scope().after(careTickInterval(), tickOn);
  b.isCleaning = false;

  // Counts the sprites on screen, not the saved number.
  if (b.poopSprites.size() >= 2) {
    holdPet(b);
    b.isSick = true;
    save::setSaveArray(save::sickKeys[slot], save::saturatingAdd(save::slotInt(save::sickKeys[slot], 0), 1));
  }
}

}  // namespace

double careTickInterval() {
  // By growth stage, sprigo to pinnark: every stage waits the same five minutes.
  constexpr std::array<double, battle::kStageCount> byStage{kCareTickMs, kCareTickMs, kCareTickMs,
                                                            kCareTickMs, kCareTickMs, kCareTickMs};
  const std::optional<battle::Stage> stage = battle::currentStage();
  if (!stage) return kCareTickMs;
  // Stage numbers start at 1, so stage 1 reads element 0.
  return byStage[static_cast<std::size_t>(battle::stageNumber(*stage) - 1)];
}

void careTick() { tickOn(); }

void holdPet(pet::PetScreenBuild& b) {
  b.canWalk = false;
  // Has to come before the next line, or the raised count would be saved in place of the real one.
  b.savedWalkSteps = b.walkSteps;
  b.walkSteps = pet::PetScreenBuild::walkStepLimit + 20;
  if (pet::petSprite) {
    pet::petSprite->x = pet::kPetHomeX;
    pet::petSprite->y = pet::petHomeY();
  }
}

}  // namespace care
