#pragma once
// The call points of the world's rest centres, marts and battles, and the
// people's (world/people.h). The nurse, the heal machine, the counters and
// the world battle come with their own work: a world battle only says on
// the console that it would start, and gives the controls back at once.
#include <functional>
#include <optional>
#include <string>

#include "engine/display/object.h"
#include "world/people.h"

namespace world {

void createNurse();
void hideHealMachineLights();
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
