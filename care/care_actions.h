#pragma once
// Feeding: the chosen food is applied by the feeding table (feeding_rules.h),
// each changed value is saved at once, and the pet eats for 4000 ms beside
// the food's animation, or refuses.
//
// The care actions of the pet screen, one header each:
//   food_menu.h   the food button and its menu
//   care_tick.h   the five-minute care tick and its dropping
//   cleaning.h    the clean button and the sweeping beam
//   medicine.h    the medical button
//   refuse_care.h the "refuse" reaction
#include "care/feeding_rules.h"

namespace care {

inline constexpr double kEatingMs = 4000;
inline constexpr const char* kAppleSheet = "food/appleSprite.png";
inline constexpr const char* kPizzaSheet = "food/pizzaSprite.png";
inline constexpr float kAppleSpriteScale = 0.8f;
inline constexpr float kPizzaSpriteScale = 1.5f;

// The current slot's values a meal reads (hunger, happiness, pizzas, counter).
FeedingValues readFeedingValues();

// Applies the chosen food (getChosenFood) to the current slot.
void eatFood();

}  // namespace care
