/*
 * Turns the chosen food into saved values and a timed meal. eatFood reads the slot's values, lets
 * feedingOutcome decide, saves the fields it lists and then either refuses or starts the eating
 * animation. A timer in the build's scope ends the meal through finishEating, which clears the
 * flags, resumes the care tick and returns the pet to idle.
 */
#include "care/care_actions.h"

#include "care/care_state.h"
#include "care/food_menu.h"
#include "care/refuse_care.h"
#include "pet/pet_actor.h"
#include "save/save.h"
#include "species/catalogue.h"

namespace care {
namespace {

// Stores the field's final value, not a change to it, so v must hold the values after the meal.
void saveField(FeedingField field, const FeedingValues& v) {
  const int slot = save::currentSlot();
  switch (field) {
    case FeedingField::Hunger: save::setSaveArray(save::hungerKeys[slot], v.hunger); break;
    case FeedingField::Happiness: save::setSaveArray(save::happinessKeys[slot], v.happiness); break;
    case FeedingField::PizzaCount: save::setSaveArray(save::pizzaCountKeys[slot], v.pizzaCount); break;
    case FeedingField::Sick: save::setSaveArray(save::sickKeys[slot], v.sick); break;
  }
}

// A layout or sequence list that isn't found gives way to an empty one, so neither pointer is
// followed while null.
std::shared_ptr<engine::Sprite> foodSpriteFor(Food food) {
  const bool apple = food == Food::Apple;
  const species::SpriteOptions* layout = species::spriteOptionsRecord(apple ? "appleSpriteOptions" : "pizzaSpriteOptions");
  const species::SequenceList* sequences = species::sequenceList(apple ? "appleSequenceData" : "pizzaSequenceData");
  const engine::SheetLayout sheet = layout ? engine::SheetLayout(*layout) : engine::SheetLayout(engine::GridSheetLayout{});
  return newFoodSprite(apple ? kAppleSheet : kPizzaSheet, sheet, sequences ? *sequences : species::SequenceList{},
                       apple ? kAppleSpriteScale : kPizzaSpriteScale, apple ? "apple" : "pizza");
}

void finishEating(bool thenSick) {
  pet::PetScreenBuild& b = pet::build();
  engine::display::removeAndReset(actions().foodSprite);
  b.foodMenuOpen = false;
  b.isEating = false;
  b.canWalk = true;
  pet::resumeCareTick();
  b.walkingRight = false;
  b.walkHalted = false;
  if (thenSick) b.isSick = true;  // before the return to idle, so the pet does not walk off
  pet::resetPetToIdle();
}

}  // namespace

FeedingValues readFeedingValues() {
  return {save::currentSlotInt(save::hungerKeys, 0), save::currentSlotInt(save::happinessKeys, 0),
          save::currentSlotInt(save::pizzaCountKeys, 0), save::currentSlotInt(save::sickKeys, 0)};
}

void eatFood() {
  pet::PetScreenBuild& b = pet::build();
  CareActionsState& s = actions();
  b.isEating = true;
  const Food food = s.chosenFood;
  const FeedingOutcome outcome = feedingOutcome(food, readFeedingValues());
  // Saving comes before the reaction is acted on, so a refusal's writes are kept too and a meal
  // cut short has already counted.
  for (FeedingField field : outcome.writes) saveField(field, outcome.after);

  // A refusal starts no timer, so finishEating never runs for it and the flags have to be cleared
  // here.
  if (outcome.reaction == FeedingReaction::Refuses) {
    b.isEating = false;
    b.foodMenuOpen = false;
    b.walkHalted = false;
    b.walkingRight = false;
    refuseCare();
    s.foodMenuShown = false;
    return;
  }

  engine::display::removeAndReset(s.foodSprite);  // a meal still on screen never stays behind
  s.foodSprite = b.scope().own(foodSpriteFor(food));
  if (s.foodSprite) s.foodSprite->name = "foodSprite";
  if (pet::petSprite) {
    pet::petSprite->setSequence("eating");
    pet::petSprite->play();
  }
  // The timer outlives outcome, so it takes a copy of this one flag.
  const bool thenSick = outcome.reaction == FeedingReaction::EatsThenSick;
  b.scope().after(kEatingMs, [thenSick] { finishEating(thenSick); });
}

}  // namespace care
