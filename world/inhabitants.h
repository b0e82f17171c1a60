#pragma once
// The call points of the world's people, trainers, bosses, rest centres,
// marts and battles. Their builders place nothing yet: the areas' people,
// trainers and bosses, the nurse, the heal machine, the counters and the
// world battle come with their own work. A grass encounter only says on
// the console that a battle would start.
#include <optional>
#include <string>

#include "engine/display/object.h"

namespace world {

void createAllPeople();
void createAllTrainers();
void removePerson(int index);
void createNurse();
void hideHealMachineLights();
// The A button's talk to the rest-centre and mart counters.
bool onAButtonTouch(const engine::TouchEvent& event);
// A world battle against a wild opponent (no species) or a boss.
void startWorldBattle(std::optional<std::string> speciesKey = std::nullopt, std::optional<int> level = std::nullopt);

inline constexpr const char* kWildBattleLine = "World battle would start: a wild opponent";

}  // namespace world
