#pragma once
// The marts' counter: on A at the counter while the player faces left, a
// greeting; on A (yes) a panel of two rows, apple and pizza, with a pointer
// that up and down move. Each new press of A takes one of the selected food,
// up to 10 of each, written to the misc store at once; B closes it.
#include "engine/display/object.h"

namespace world {

inline constexpr int kMartAppleEntry = 22, kMartPizzaEntry = 23;
inline constexpr int kMartMaxCount = 10;
inline constexpr const char* kMartGreeting = "Hi there! Would you like to get some Zindle Food? A=Yes B=No";
inline constexpr const char* kMartThanks = "Thanks for stopping by!";
inline constexpr const char* kMartCounterName = "worldMartCounter";

void martGreeting();
engine::GroupPtr showMartCounter();
// A count as the counter reads it: a number as it is, anything else 0.
double martCount(int entry);

}  // namespace world
