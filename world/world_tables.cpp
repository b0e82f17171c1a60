/*
 * Holds the fixed geography of the world: which map file belongs to an area, where doors and warps
 * lead, and where the inhabitants stand. The tables refer to one another by area name, spelled
 * exactly alike, and the warps are tied to their home areas by position alone. The lookups compare
 * whole names and change nothing, so they can be called at any time.
 */
#include "world/world_tables.h"

namespace world {

// The area name is the key, and the file name need not follow from it: "lab1" uses "map/lab.tmx".
// The warps repeat these paths, so a renamed map has to be changed there too. A new area also
// needs a place in the blackout's table of towns.
const std::array<WorldArea, kAreaCount> worldAreas{{
    {"startRoom", "map/startRoom.tmx"},
    {"startHouse", "map/startHouse.tmx"},
    {"town1", "map/town1.tmx"},
    {"town1Mart", "map/town1Mart.tmx"},
    {"town1Heal", "map/town1Heal.tmx"},
    {"route1", "map/route1.tmx"},
    {"lab1", "map/lab.tmx"},
    {"town2", "map/town2.tmx"},
    {"town2Heal", "map/town2Heal.tmx"},
    {"town2Mart", "map/town2Mart.tmx"},
    {"town2Building1", "map/town2Building1.tmx"},
    {"town2Building2", "map/town2Building2.tmx"},
    {"caveEnterance", "map/caveEnterance.tmx"},
    {"cave", "map/cave.tmx"},
    {"maze", "map/maze.tmx"},
    {"route3", "map/route3.tmx"},
    {"route3House1", "map/route3House1.tmx"},
    {"route3House2", "map/route3House2.tmx"},
    {"town3", "map/town3.tmx"},
    {"town3House1", "map/town3House1.tmx"},
    {"town3House2", "map/town3House2.tmx"},
    {"town3Heal", "map/town3Heal.tmx"},
    {"town3Mart", "map/town3Mart.tmx"},
}};

// Searches from the front and returns nothing for an unknown name. The start-up of the world
// dereferences the result without a test, so the areas it passes in must be listed above. "lab1"
// gives "map/lab.tmx", while "lab" gives nothing.
std::optional<std::string_view> mapFileOf(std::string_view area) {
  for (const auto& a : worldAreas)
    if (a.area == area) return a.mapFile;
  return std::nullopt;
}

// Takes area names, not warp names: "town2Heal" passes, "town2HealDoor" does not. A further rest
// centre would have to be added here, in the blackout's arrivals and in its table of towns.
bool isRestCenter(std::string_view area) { return area == "town1Heal" || area == "town2Heal" || area == "town3Heal"; }
// Compares whole area names as well, so the warp name "town1MartDoor" is no mart.
bool isMart(std::string_view area) { return area == "town1Mart" || area == "town2Mart" || area == "town3Mart"; }

// Some rows carry the same tiles as warps between the same places. The "town1Mart" row, for
// instance, has (4, 9) and (9, 15), the tiles to which the two "town1MartDoor" warps lead inside
// and outside. Such a pair should be kept in step with warpTable when a door moves.
const std::array<DoorRow, 6> doorTable{{
    {"startRoom", 1, 2, 4, 3},
    {"town1", 0, 0, 31, 12},
    {"startHouse", 1, 6, 1, 2},
    {"route1", 69, 8, 5, 8},
    {"town1Mart", 4, 9, 9, 15},
    {"town1Heal", 7, 9, 21, 20},
}};

// Entry i here belongs to entry i of warpHomeArea, so a row must be added, removed or moved in
// both tables at once. A name alone does not identify a warp: "town1MartDoor" with "true" leads
// into the mart at (4, 9), and with "false" back to town1 at (9, 15). "town1HealDoor" works the
// same way. The last value is true exactly for the three warps that lead into a rest centre. With
// too few rows for kWarpCount the array would still compile and end in value-initialised entries.
const std::array<WarpEntry, kWarpCount> warpTable{{
    {"town3House1Enter", "true", "town3House1", "map/town3House1.tmx", 4, 4, false},
    {"town3House1Exit", "true", "town3", "map/town3.tmx", 20, 29, false},
    {"town3House2Enter", "true", "town3House2", "map/town3House2.tmx", 4, 5, false},
    {"town3House2Exit", "true", "town3", "map/town3.tmx", 10, 10, false},
    {"town3MartExit", "true", "town3", "map/town3.tmx", 38, 13, false},
    {"town3MartEnter", "true", "town3Mart", "map/town3Mart.tmx", 4, 9, false},
    {"town3Exit", "true", "town1", "map/town1.tmx", 42, 2, false},
    {"town3Enter", "true", "route3", "map/route3.tmx", 16, 2, false},
    {"town1ToTown3", "true", "town3", "map/town3.tmx", 49, 29, false},
    {"town3HealEnter", "true", "town3Heal", "map/town3Heal.tmx", 6, 9, true},
    {"town3HealExit", "true", "town3", "map/town3.tmx", 24, 7, false},
    {"startRoomStairs", "true", "startHouse", "map/startHouse.tmx", 1, 2, false},
    {"route2ToRoute3Enter", "true", "route3", "map/route3.tmx", 5, 38, false},
    {"route3House1Enter", "true", "route3House1", "map/route3House1.tmx", 4, 6, false},
    {"route3House1Exit", "true", "route3", "map/route3.tmx", 10, 29, false},
    {"route3House2Enter", "true", "route3House2", "map/route3House2.tmx", 1, 5, false},
    {"route3House2Exit", "true", "route3", "map/route3.tmx", 8, 14, false},
    {"route3Enter", "true", "town2", "map/town2.tmx", 25, 2, false},
    {"route3Exit", "true", "town3", "map/town3.tmx", 2, 25, false},
    {"startHouseUpStairs", "true", "startRoom", "map/startRoom.tmx", 1, 2, false},
    {"startHouseDoor", "true", "town1", "map/town1.tmx", 31, 12, false},
    {"startHouseTown1", "true", "startHouse", "map/startHouse.tmx", 1, 6, false},
    {"town1MartDoor", "true", "town1Mart", "map/town1Mart.tmx", 4, 9, false},
    {"town1MartDoor", "false", "town1", "map/town1.tmx", 9, 15, false},
    {"town1HealDoor", "true", "town1Heal", "map/town1Heal.tmx", 7, 9, true},
    {"town1HealDoor", "false", "town1", "map/town1.tmx", 21, 20, false},
    {"town1Exit", "true", "route1", "map/route1.tmx", 69, 8, false},
    {"route1Enter", "true", "town1", "map/town1.tmx", 2, 8, false},
    {"profDoor", "true", "lab1", "map/lab.tmx", 5, 11, false},
    {"labDoor", "true", "town1", "map/town1.tmx", 21, 7, false},
    {"route1ToTown2", "true", "town2", "map/town2.tmx", 59, 28, false},
    {"town2Entrance", "true", "route1", "map/route1.tmx", 2, 6, false},
    {"town2HealDoor", "true", "town2", "map/town2.tmx", 55, 12, false},
    {"healTown2", "true", "town2Heal", "map/town2Heal.tmx", 7, 9, true},
    {"town2MartEnter", "true", "town2Mart", "map/town2Mart.tmx", 4, 9, false},
    {"town2MartExit", "true", "town2", "map/town2.tmx", 31, 19, false},
    {"town2Building1Enter", "true", "town2Building1", "map/town2Building1.tmx", 7, 7, false},
    {"town2Building1Exit", "true", "town2", "map/town2.tmx", 39, 22, false},
    {"town2Building2Enter", "true", "town2Building2", "map/town2Building2.tmx", 4, 5, false},
    {"town2Building2Exit", "true", "town2", "map/town2.tmx", 13, 21, false},
    {"caveExit", "true", "caveEnterance", "map/caveEnterance.tmx", 58, 19, false},
    {"caveEnteranceToTown2", "true", "town2", "map/town2.tmx", 2, 10, false},
    {"enterCave", "true", "cave", "map/cave.tmx", 20, 58, false},
    {"exitCaveToEnterance", "true", "caveEnterance", "map/caveEnterance.tmx", 20, 10, false},
    {"mazeEnterance", "true", "maze", "map/maze.tmx", 44, 2, false},
    {"exitMaze", "true", "town2", "map/town2.tmx", 26, 38, false},
}};

// Going by the spawn tiles, several names mislead: "caveExit" stands in
// town2, "route3Enter" on route3, "route2ToRoute3Enter" in town2 and
// "town2HealDoor" inside the rest centre.
const std::array<std::string_view, kWarpCount> warpHomeArea{{
    "town3", "town3House1", "town3", "town3House2", "town3Mart", "town3", "town3", "town3", "town1",
    "town3", "town3Heal", "startRoom", "town2", "route3", "route3House1", "route3", "route3House2", "route3",
    "route3", "startHouse", "startHouse", "town1", "town1", "town1Mart", "town1", "town1Heal", "town1",
    "route1", "town1", "lab1", "route1", "town2", "town2Heal", "town2", "town2", "town2Mart", "town2",
    "town2Building1", "town2", "town2Building2", "town2", "caveEnterance", "caveEnterance", "cave", "town2", "maze",
}};

// The leading number is an identity, not a position: 3 is absent, so the row at position 2 has
// number 4. Code that starts from a number has to search for it. The rows rise by number and are
// not grouped by area; the maze has 9 to 16 with gaps and then 22, after the rows of the two cave
// areas. Collecting an area's inhabitants therefore means going through the whole table. The
// array's size is written out, so a new row needs a larger count.
const std::array<InhabitantTiles, 34> inhabitantTiles{{
    {1, "route1", InhabitantKind::Trainer, {51, 13}, "right"},
    {2, "route1", InhabitantKind::Trainer, {49, 25}, "backward"},
    {4, "route1", InhabitantKind::Trainer, {39, 4}, "forward"},
    {5, "route1", InhabitantKind::Trainer, {24, 6}, "right"},
    {6, "route1", InhabitantKind::Trainer, {26, 26}, "left"},
    {7, "route1", InhabitantKind::Trainer, {8, 7}, "backward"},
    {8, "route1", InhabitantKind::Trainer, {11, 5}, "forward"},
    {9, "maze", InhabitantKind::Trainer, {39, 5}, "forward"},
    {10, "maze", InhabitantKind::Trainer, {2, 23}, "right"},
    {11, "maze", InhabitantKind::Trainer, {77, 58}, "left"},
    {12, "maze", InhabitantKind::Trainer, {63, 26}, "forward"},
    {14, "maze", InhabitantKind::Trainer, {25, 63}, "backward"},
    {16, "maze", InhabitantKind::Trainer, {29, 82}, "left"},
    {18, "caveEnterance", InhabitantKind::Trainer, {41, 14}, "backward"},
    {19, "caveEnterance", InhabitantKind::Trainer, {40, 26}, "forward"},
    {20, "caveEnterance", InhabitantKind::Trainer, {20, 21}, "left"},
    {21, "cave", InhabitantKind::Boss, {20, 11}, "forward"},
    {22, "maze", InhabitantKind::Boss, {41, 129}, "forward"},
    {24, "lab1", InhabitantKind::Person, {4, 3}, "forward"},
    {25, "town2Building1", InhabitantKind::Person, {3, 5}, "right"},
    {26, "town2Building1", InhabitantKind::Person, {6, 5}, "left"},
    {27, "town2Building1", InhabitantKind::Person, {7, 5}, "right"},
    {28, "town2Building1", InhabitantKind::Person, {10, 5}, "left"},
    {30, "startHouse", InhabitantKind::Person, {3, 4}, "right"},
    {39, "route3", InhabitantKind::Trainer, {7, 33}, "right"},
    {40, "route3", InhabitantKind::Trainer, {8, 18}, "forward"},
    {41, "route3", InhabitantKind::Trainer, {4, 12}, "left"},
    {42, "route3", InhabitantKind::Trainer, {4, 6}, "left"},
    {43, "route3", InhabitantKind::Trainer, {6, 5}, "backward"},
    {44, "route3", InhabitantKind::Trainer, {9, 5}, "backward"},
    {45, "town3House1", InhabitantKind::Person, {2, 3}, "right"},
    {46, "town3House1", InhabitantKind::Person, {8, 4}, "forward"},
    {47, "town3House2", InhabitantKind::Person, {2, 4}, "right"},
    {48, "town3", InhabitantKind::Boss, {20, 19}, "forward"},
}};

}  // namespace world
