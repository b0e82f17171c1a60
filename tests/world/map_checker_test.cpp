// The map checker: proves, from the generated maps and the world's own
// tables, every rule a map edit could break.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/tilemap/tile_engine.h"
#include "tests/support/harness.h"
#include "tests/world/map_rules.h"
#include "tests/world/map_survey.h"
#include "tools/mapgen/palette.h"
#include "world/world_tables.h"

namespace {
using namespace world;
using test::HarnessTest;
using test::world_maps::Survey;

std::string at(std::string_view area, Tile t) {
  return std::string(area) + " (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ")";
}

// Up, right, down, left: y grows downwards on these maps, so up is -1.
const std::array<std::pair<int, int>, 4> kAround{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

// Returns the four neighbours unfiltered; some may be walls or lie off the map, so callers must
// check. A home at (8, 18) gives (8, 17), (9, 18), (8, 19) and (7, 18).
std::vector<Tile> talkTiles(Tile home) {
  std::vector<Tile> out;
  for (auto [dx, dy] : kAround) out.push_back({home.x + dx, home.y + dy});
  return out;
}

// The tiles a person watches, nearest first and without its own: five for a trainer, one for a
// boss, none for other kinds. A trainer at (8, 18) facing "forward" watches (8, 19) to (8, 23).
// Walls and map edges do not shorten the line.
std::vector<Tile> sightTiles(const InhabitantTiles& p) {
  std::vector<Tile> out;
  const int n = p.kind == InhabitantKind::Trainer ? 5 : p.kind == InhabitantKind::Boss ? 1 : 0;
  int dx = 0, dy = 0;
  if (p.facing == "forward") dy = 1;
  else if (p.facing == "backward") dy = -1;
  else if (p.facing == "left") dx = -1;
  else if (p.facing == "right") dx = 1;
  for (int k = 1; k <= n; ++k) out.push_back({p.home.x + dx * k, p.home.y + dy * k});
  return out;
}

class MapCheckerTest : public HarnessTest {
 protected:
  // GoogleTest builds a new fixture object for each test, so the surveys sit in a function-local
  // static: the first test reads the maps and later ones reuse them. Tests must therefore treat
  // them as read-only.
  static std::map<std::string, Survey>& surveys() {
    static std::map<std::string, Survey> all;
    return all;
  }
  void SetUp() override {
    if (!surveys().empty()) return;
    for (const auto& a : worldAreas) {
      Survey s;
      std::string error;
      // A fatal failure in SetUp keeps the test body from running, so no rule is checked against a
      // map that could not be read.
      ASSERT_TRUE(test::world_maps::survey(std::string(a.mapFile), s, error)) << error;
      surveys()[std::string(a.area)] = std::move(s);
    }
  }
  // Uses at(), so an area name missing from worldAreas throws instead of quietly adding an empty
  // survey.
  const Survey& of(std::string_view area) { return surveys().at(std::string(area)); }
  // The spawn tiles of an area: where its warps arrive, and the start tile.
  std::vector<Tile> spawnsOf(std::string_view area) {
    // A warp row's area is the map it leads to, not the one it stands on; the latter comes from
    // warpHomeArea.
    std::vector<Tile> out;
    for (const auto& w : warpTable)
      if (w.area == area) out.push_back({w.spawnX, w.spawnY});
    if (area == kStartArea) out.push_back(kStartTile);
    return out;
  }
  // Coordinates are stored as pairs, the form in which reachableFrom looks up the tiles that block
  // a walk.
  test::world_maps::TileSet homesOf(std::string_view area) {
    test::world_maps::TileSet out;
    for (const auto& p : inhabitantTiles)
      if (p.area == area) out.insert({p.home.x, p.home.y});
    return out;
  }
};

TEST_F(MapCheckerTest, TilesLetTheWalkersBodyThroughAOneTileDoor) {
  for (const auto& a : worldAreas) {
    const auto& m = of(a.area);
    EXPECT_GE(m.tileWidth, 48) << a.area;
    EXPECT_GE(m.tileHeight, 48) << a.area;
    // The body fits inside one tile around the tile's middle.
    for (const auto& p : kWalkerBody) {
      // Offsets are measured from the tile's middle, so twice the offset must stay below the full
      // size. On a 48-wide tile 23 passes (46) and 24 fails (48), because a body touching the edge
      // would not fit between two walls.
      EXPECT_LT(std::abs(p.x) * 2, m.tileWidth) << a.area;
      EXPECT_LT(std::abs(p.y) * 2, m.tileHeight) << a.area;
    }
  }
}

TEST_F(MapCheckerTest, EveryTileATableNamesLiesOnItsMap) {
  for (const auto& w : warpTable)
    EXPECT_TRUE(of(w.area).inside({w.spawnX, w.spawnY})) << w.property << " spawns off " << at(w.area, {w.spawnX, w.spawnY});
  EXPECT_TRUE(of(kStartArea).inside(kStartTile));
  for (const auto& p : inhabitantTiles) {
    const auto& m = of(p.area);
    EXPECT_TRUE(m.inside(p.home)) << "inhabitant " << p.index << " at " << at(p.area, p.home);
    // A sight line may run past the map's edge, where the player can never
    // stand; its first tile is always on the map.
    EXPECT_TRUE(m.inside(sightTiles(p).empty() ? p.home : sightTiles(p).front())) << "inhabitant " << p.index;
  }
  for (const auto& a : worldAreas) {
    // The nurse's tiles and the lights are single constants shared by all rest centres, so every
    // such map has to leave room for them at the same coordinates.
    if (!isRestCenter(a.area)) continue;
    EXPECT_TRUE(of(a.area).inside(kNurseHome));
    for (auto t : kNurseWalk) EXPECT_TRUE(of(a.area).inside(t)) << a.area;
    for (int c = kHealLightFirstColumn; c <= kHealLightLastColumn; ++c)
      EXPECT_TRUE(of(a.area).inside({c, kHealLightRow})) << a.area;
  }
}

TEST_F(MapCheckerTest, EachWarpStandsOnTheMapOurTableNamesAndOnNoOther) {
  std::set<std::string> warpNames;
  for (const auto& w : warpTable) warpNames.insert(std::string(w.property));
  // The index joins two parallel tables: warpHomeArea[i] names the map on which warpTable[i]
  // stands. Reordering one without the other makes this test fail. A warp drawn on the wrong map
  // fails twice, with a count of 0 at home and 1 elsewhere.
  for (std::size_t i = 0; i < warpTable.size(); ++i) {
    const auto& w = warpTable[i];
    for (const auto& a : worldAreas) {
      const int n = of(a.area).countSpots(w.property, w.value);
      if (a.area == warpHomeArea[i]) {
        EXPECT_EQ(n, 1) << w.property << "=" << w.value << " on " << a.area;
      } else {
        EXPECT_EQ(n, 0) << w.property << "=" << w.value << " also on " << a.area;
      }
    }
  }
  // Warp properties carry only the values the table names.
  for (const auto& a : worldAreas)
    for (const auto& spot : of(a.area).spots)
      for (const auto& [name, value] : spot.properties) {
        // Properties that are no warp's name, such as grass or the counters' marks, are outside
        // this rule.
        if (!warpNames.count(name)) continue;
        // Name and value must match within the same row; a known name with another row's value is
        // refused.
        const bool known = std::any_of(warpTable.begin(), warpTable.end(),
                                       [&](const WarpEntry& w) { return w.property == name && w.value == value; });
        EXPECT_TRUE(known) << name << "=" << value << " on " << at(a.area, spot.tile);
      }
}

TEST_F(MapCheckerTest, SpawnsAreWalkableWarpsHoldNoGrassAndATileHasOneSpotAtMost) {
  for (const auto& a : worldAreas) {
    const auto& m = of(a.area);
    for (auto t : spawnsOf(a.area)) {
      EXPECT_FALSE(m.solid(t)) << "spawn on a wall at " << at(a.area, t);
      EXPECT_FALSE(m.isWarp(t)) << "spawn on a warp at " << at(a.area, t);
      EXPECT_FALSE(m.has(t, "grass")) << "spawn in grass at " << at(a.area, t);
    }
    // Counts the property-bearing objects on each tile. An object that covers several tiles has a
    // spot on each, so two that overlap on a single tile give that tile a count of 2.
    std::map<std::pair<int, int>, int> perTile;
    for (const auto& spot : m.spots) {
      if (spot.properties.empty()) continue;
      ++perTile[{spot.tile.x, spot.tile.y}];
      const bool grass = std::any_of(spot.properties.begin(), spot.properties.end(),
                                     [](const auto& p) { return p.first == "grass"; });
      if (grass) {
        EXPECT_FALSE(m.isWarp(spot.tile)) << "warp in grass at " << at(a.area, spot.tile);
      }
    }
    for (const auto& [tile, n] : perTile)
      EXPECT_EQ(n, 1) << n << " spots with properties on " << at(a.area, {tile.first, tile.second});
  }
}

TEST_F(MapCheckerTest, HealRoomsAndMarts) {
  for (const auto& a : worldAreas) {
    const auto& m = of(a.area);
    const auto heals = m.tilesWith("healLoc", "true");
    const auto marts = m.tilesWith("martLoc", "true");
    if (isRestCenter(a.area)) {
      // Facing up across the counter at the nurse: the counter lies between.
      const std::vector<Tile> inFrontOfTheCounter{{kNurseHome.x, kNurseHome.y + 2}};
      // Comparing whole lists requires exactly one talk tile at exactly this place; a second one
      // or a shifted one fails.
      EXPECT_EQ(heals, inFrontOfTheCounter) << a.area;
      EXPECT_FALSE(m.solid(inFrontOfTheCounter[0])) << a.area;
      EXPECT_TRUE(m.solid({kNurseHome.x, kNurseHome.y + 1})) << a.area << ": the counter";
      for (int c = kHealLightFirstColumn; c <= kHealLightLastColumn; ++c)
        EXPECT_TRUE(m.hasTile(kHealLightLayer, {c, kHealLightRow})) << a.area << " light " << c;
      // The nurse's tiles must be floor even though the player may not get to them; the counter
      // between is what keeps the player out.
      EXPECT_FALSE(m.solid(kNurseHome)) << a.area;
      for (auto t : kNurseWalk) EXPECT_FALSE(m.solid(t)) << a.area << " nurse walk " << at(a.area, t);
    } else {
      EXPECT_TRUE(heals.empty()) << a.area;
    }
    if (isMart(a.area)) {
      // Fatal, because marts[0] is read next. It ends the whole test, so areas later in the table
      // are not checked until this one is right.
      ASSERT_EQ(marts.size(), 1u) << a.area;
      // Reached facing left: from the tile to its right; the counter is on its left.
      EXPECT_FALSE(m.solid({marts[0].x + 1, marts[0].y})) << a.area;
      EXPECT_TRUE(m.solid({marts[0].x - 1, marts[0].y})) << a.area;
    } else {
      EXPECT_TRUE(marts.empty()) << a.area;
    }
  }
}

TEST_F(MapCheckerTest, ThePeoplesTilesHoldNoGrassNoWarpAndNoSpawn) {
  for (const auto& p : inhabitantTiles) {
    const auto& m = of(p.area);
    // Collects the home, its four neighbours and the sight line. A trainer gives ten entries, in
    // which the first sight tile appears twice, once as a neighbour; checking it twice does no
    // harm. A spawn on a sight tile would start a challenge as soon as the player arrived.
    std::vector<Tile> tiles{p.home};
    for (auto t : talkTiles(p.home)) tiles.push_back(t);
    for (auto t : sightTiles(p)) tiles.push_back(t);
    const auto spawns = spawnsOf(p.area);
    for (auto t : tiles) {
      // Neighbours and sight lines may leave the map, where there is nothing to look up.
      if (!m.inside(t)) continue;
      EXPECT_FALSE(m.has(t, "grass")) << "inhabitant " << p.index << ": grass at " << at(p.area, t);
      EXPECT_FALSE(m.isWarp(t)) << "inhabitant " << p.index << ": warp at " << at(p.area, t);
      EXPECT_EQ(std::count(spawns.begin(), spawns.end(), t), 0) << "inhabitant " << p.index << ": spawn at " << at(p.area, t);
    }
    EXPECT_FALSE(m.solid(p.home)) << "inhabitant " << p.index << " stands in a wall at " << at(p.area, p.home);
  }
}

TEST_F(MapCheckerTest, EveryWarpTalkTileAndCounterCanBeReachedFromEverySpawn) {
  for (const auto& a : worldAreas) {
    const auto& m = of(a.area);
    // People block the walk just as walls do, so someone standing in a narrow passage can make the
    // goals behind them unreachable.
    const auto homes = homesOf(a.area);
    std::vector<std::pair<Tile, std::string>> goals;
    for (const auto& spot : m.spots)
      if (m.isWarp(spot.tile)) goals.push_back({spot.tile, "warp"});
    for (auto t : m.tilesWith("healLoc", "true")) goals.push_back({t, "heal counter"});
    for (auto t : m.tilesWith("martLoc", "true")) goals.push_back({t, "mart counter"});
    std::vector<std::vector<Tile>> talkSets;
    for (const auto& p : inhabitantTiles) {
      if (p.area != a.area) continue;
      // Keeps the neighbours a player could stand on: on the map, not a wall and not another
      // person's home. At least one must remain, and each that remains becomes a goal, so one
      // cut-off side fails even if the person can be reached from another.
      std::vector<Tile> open;
      for (auto t : talkTiles(p.home))
        if (m.inside(t) && !m.solid(t) && !homes.count({t.x, t.y})) open.push_back(t);
      EXPECT_FALSE(open.empty()) << "inhabitant " << p.index << " cannot be talked to";
      for (auto t : open) goals.push_back({t, "talk tile of " + std::to_string(p.index)});
    }
    // Each spawn is walked separately, so a goal reachable from one door but not from another
    // still fails.
    for (auto start : spawnsOf(a.area)) {
      // Walk from the spawn; a warp tile is reached but not walked through.
      const std::vector<char> seen = test::world_maps::reachableFrom(m, start, homes);
      for (const auto& [goal, what] : goals)
        EXPECT_TRUE(m.inside(goal) && seen[m.index(goal)]) << what << " at " << at(a.area, goal) << " from spawn " << at(a.area, start);
    }
  }
}

TEST_F(MapCheckerTest, NoCounterCanBeWalkedThroughOrAround) {
  for (const auto& a : worldAreas) {
    // Areas without a talk tile yield no problems, so the rule can run on every map without
    // picking out the rest centres and marts.
    for (const auto& problem : test::world_maps::counterCrossings(of(a.area), a.area, spawnsOf(a.area), homesOf(a.area)))
      ADD_FAILURE() << problem;
  }
}

// An indoor map drawn as a layout draws it ('.' floor, 'c' counter, '#'
// wall, 'h' and 'm' the two counters' talk tiles), as the checker sees it.
Survey drawnMap(const std::vector<std::string>& rows) {
  // The width comes from the first row, so all rows must be equally long. Tile layers stay empty,
  // as the counter rules use only size, solid tiles and spots.
  Survey m;
  m.height = static_cast<int>(rows.size());
  m.width = static_cast<int>(rows.front().size());
  m.tileWidth = m.tileHeight = mapgen::kTileSize;
  m.solidTiles.assign(static_cast<std::size_t>(m.width) * m.height, 0);
  for (int y = 1; y <= m.height; ++y)
    for (int x = 1; x <= m.width; ++x) {
      const char c = rows[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)];
      // A character with no indoor tile leaves the cell at 0, which is walkable.
      if (const auto tile = mapgen::tileOfChar(mapgen::Theme::Indoor, c))
        m.solidTiles[m.index({x, y})] = mapgen::kTiles[static_cast<std::size_t>(mapgen::tileIndex(*tile))].solid;
      if (c == 'h') m.spots.push_back({{x, y}, 1, {{"healLoc", "true"}}});
      if (c == 'm') m.spots.push_back({{x, y}, 2, {{"martLoc", "true"}}});
    }
  return m;
}

TEST(MapRules, ACounterThatCanBeCrossedIsRefused) {
  struct Case {
    const char* what;
    const char* area;
    std::vector<std::string> rows;
    Tile spawn;
    std::size_t problems;
  };
  // Each count is the number of lines counterCrossings returns. In the gap case the talk tile is
  // (7, 4): the faced (7, 3) is open, which is one line, and (7, 2) and the nurse's tiles add
  // five. With the open end, the talk tile is (7, 5) and the tile behind, (7, 3), is itself one of
  // the nurse's, so it counts once and the total is 4.
  const Case cases[] = {
      {"a rest centre talked to across its counter", "town1Heal",
       {"####LLLL#####", "#sss....ssss#", "#...........#", "#ccccccccccc#", "#.....h.....#", "#...........#",
        "#############"},
       {7, 6}, 0},
      {"the talk tile in a gap of the counter row", "town1Heal",
       {"####LLLL#####", "#sss....ssss#", "#...........#", "#ccccchccccc#", "#...........#", "#...........#",
        "#############"},
       {7, 6}, 6},  // the faced tile, and the nurse's home, its walk and the tile behind
      {"a counter row open at its end", "town2Heal",
       {"####LLLL#####", "#sss....ssss#", "#...........#", "#cccccccccc.#", "#.....h.....#", "#...........#",
        "#############"},
       {7, 6}, 4},  // round the end to the nurse's tiles
      {"a mart counter with a wall behind it", "town1Mart",
       {"##########", "#........#", "#c.......#", "#cm......#", "#c.......#", "##########"}, {5, 5}, 0},
      {"a mart counter with floor behind it, reached round its end", "town1Mart",
       {"##########", "..........", ".c.......#", ".cm......#", ".c.......#", "##########"}, {5, 5}, 1},
      {"a mart talk tile facing open floor", "town1Mart",
       {"##########", "#........#", "#c.......#", "#.m......#", "#c.......#", "##########"}, {5, 5}, 1},
  };
  for (const Case& c : cases) {
    const auto problems = test::world_maps::counterCrossings(drawnMap(c.rows), c.area, {c.spawn}, {});
    // Gathers the reported lines so that a wrong count also shows which problems were found.
    std::string all;
    for (const auto& p : problems) all += "\n  " + p;
    EXPECT_EQ(problems.size(), c.problems) << c.what << all;
  }
}

}  // namespace
