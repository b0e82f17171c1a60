/*
 * Turns a food and the pet's values into the values after the meal, the fields to save in order,
 * and the reaction to play. The rows are tried from the top, and an unknown food name becomes no
 * food, which ends in the refusing row.
 */
#include "care/feeding_rules.h"

#include <algorithm>

#include "save/stored_numbers.h"

namespace care {

Food foodFromName(std::string_view name) {
  if (name == "apple") return Food::Apple;
  if (name == "pizza") return Food::Pizza;
  return Food::Nothing;
}

std::string_view foodName(Food food) {
  switch (food) {
    case Food::Apple: return "apple";
    case Food::Pizza: return "pizza";
    case Food::Nothing: break;
  }
  return "nothing";
}

FeedingOutcome feedingOutcome(Food food, FeedingValues before) {
  using F = FeedingField;
  FeedingOutcome out;
  out.after = before;
  FeedingValues& v = out.after;
  // Clamped before a row is chosen: an apple at hunger -2 counts from 0 and gives 1.
  const int hunger = std::max(before.hunger, 0);
  v.hunger = hunger;

  if (food == Food::Apple && hunger <= 4) {
    v.hunger = hunger + 1;
    out.writes = {F::Hunger, F::PizzaCount, F::Happiness};
  } else if (food == Food::Apple && hunger == 5) {
    v.sick = 0;
    v.hunger = 6;
    out.writes = {F::Sick, F::Hunger, F::PizzaCount, F::Happiness};
  } else if (food == Food::Pizza && hunger <= 5) {
    // Capped at 6: hunger 3 gives 5, while 4 and 5 both give 6.
    v.hunger = hunger <= 4 ? hunger + 2 : 6;
    v.pizzaCount = save::saturatingAdd(before.pizzaCount, 1);
    if (before.happiness < 7) v.happiness = before.happiness + 1;
    out.writes = {F::Hunger, F::PizzaCount, F::Happiness};
  } else if (food == Food::Pizza) {
    v.hunger = 6;
    v.sick = save::saturatingAdd(before.sick, 1);
    v.pizzaCount = save::saturatingAdd(before.pizzaCount, 1);
    // A pizza on a full stomach cannot lift happiness to 7: 5 becomes 6, and 6 stays.
    if (before.happiness < 6) v.happiness = before.happiness + 1;
    out.writes = {F::Hunger, F::Sick, F::PizzaCount, F::Happiness};
    out.reaction = FeedingReaction::EatsThenSick;
  } else {
    v.hunger = before.hunger;  // nothing but the counter is written
    v.sick = 0;
    out.writes = {F::Sick};
    out.reaction = FeedingReaction::Refuses;
  }
  return out;
}

}  // namespace care
