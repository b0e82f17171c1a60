#pragma once
// The call points of the world's counters and battles, and of the people
// (world/people.h) and the rest centres (world/rest_centre.h). The world
// battle comes with its own work: it only says on the console that it
// would start, and gives the controls back at once.
#include <functional>
#include <optional>
#include <string>

#include "engine/display/object.h"
#include "world/people.h"
#include "world/rest_centre.h"

namespace world {

// The A button's talk to the rest-centre and mart counters.
bool onAButtonTouch(const engine::TouchEvent& event);
// A world battle against a wild opponent (no species) or a boss. onWin runs
// at the moment the battle is won, before its end sequence.
void startWorldBattle(std::optional<std::string> speciesKey = std::nullopt, std::optional<int> level = std::nullopt,
                      std::function<void()> onWin = {});
// The battle's win: worldBattleWon and the caller's onWin, at once.
void winWorldBattle();

inline constexpr const char* kWildBattleLine = "World battle would start: a wild opponent";

}  // namespace world
