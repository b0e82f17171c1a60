#pragma once
// Rules the map checker proves on each surveyed map, kept apart from the
// real maps so that a made-up map can show what each rule refuses.
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/world/map_survey.h"

namespace test::world_maps {

using TileSet = std::set<std::pair<int, int>>;

// The tiles a walk from `start` reaches, by Survey::index: walls and the
// `blocked` tiles (where people stand) stop it, and a warp tile is reached
// but not walked through.
std::vector<char> reachableFrom(const Survey& m, world::Tile start, const TileSet& blocked);

// Every way a service counter of the map fails to hold the player back, one
// line each; empty when none does. A counter is talked across: from its
// talk tile (a healLoc or martLoc spot) the player faces it (up in a rest
// centre, left in a mart), so the faced tile must be solid, and nothing
// beyond it (the tile behind the counter, and in a rest centre the nurse's
// tiles) may be reached from any of the `spawns`.
std::vector<std::string> counterCrossings(const Survey& m, std::string_view area, const std::vector<world::Tile>& spawns,
                                          const TileSet& blocked);

}  // namespace test::world_maps
