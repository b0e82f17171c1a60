#pragma once
// Changing maps behind a white fade (loadNewMap), the warp check, and the
// player sprite that each map gets.
//
// loadNewMap runs over 800 ms: at 200 the cover fades in, at 400 the map is
// swapped under it, at 500 it fades out, at 700 it goes, at 800 the
// controls come back. Only the call that starts a change acts.
#include <string>

#include "world/world_tables.h"

namespace world {

inline constexpr double kPlayerStepMs = 200;
inline constexpr const char* kMapCoverName = "worldMapCover";

void loadNewMap(const std::string& mapFile, int spawnX, int spawnY);
// False when a warp fired (no step on this frame), true otherwise.
bool checkWarps();

// The player's sheet and sequences (once per visit), and a new player
// sprite on a tile of the loaded map, with its body, facing down.
void makePlayerSheet();
void placePlayer(Tile tile);
// What the area holds: its people, trainers and bosses, the nurse and the
// heal-machine lights.
void buildArea();

}  // namespace world
