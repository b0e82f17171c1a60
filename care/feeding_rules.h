#pragma once
// What a meal does to the current slot's values: the feeding table. Pure
// rules, no screen and no save; eatFood applies them.
#include <string_view>
#include <vector>

namespace care {

enum class Food { Nothing, Apple, Pizza };

// "apple" and "pizza"; anything else is no food.
Food foodFromName(std::string_view name);
std::string_view foodName(Food food);

// The saved values a meal reads and may change.
struct FeedingValues {
  int hunger = 0;      // fullness, 0 = starving, 6 = full
  int happiness = 0;   // 0..7
  int pizzaCount = 0;  // pizzas eaten
  int sick = 0;        // sickness counter
  friend bool operator==(const FeedingValues&, const FeedingValues&) = default;
};

// The saved values, named in the order a meal writes them.
enum class FeedingField { Hunger, Happiness, PizzaCount, Sick };

enum class FeedingReaction {
  Eats,          // eats for 4000 ms
  EatsThenSick,  // eats, and is sick at the end
  Refuses,       // a full pet turns the apple down
};

struct FeedingOutcome {
  FeedingValues after;
  FeedingReaction reaction = FeedingReaction::Eats;
  std::vector<FeedingField> writes;  // in the order they are saved
};

// The first matching row:
//   apple  0..4   hunger + 1                    (pizza count, happiness as they are)
//   apple  5      sick := 0; hunger 6           (pizza count, happiness as they are)
//   pizza  0..4   hunger + 2, pizzas + 1, happiness + 1 while below 7
//   pizza  5      hunger 6,   pizzas + 1, happiness + 1 while below 7
//   pizza  6+     hunger 6, sick + 1, pizzas + 1, happiness + 1 while below 6; then sick
//   otherwise     sick := 0, and the pet refuses (an apple at 6 or more, or no food)
// A hunger below 0 (a damaged save) counts as 0.
FeedingOutcome feedingOutcome(Food food, FeedingValues before);

}  // namespace care
