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
#include "tests/world/map_survey.h"
#include "world/world_tables.h"

namespace {
using namespace world;
using test::HarnessTest;
using test::world_maps::Survey;

// Names a place in failure messages, for example "route3 (8, 18)".
std::string at(std::string_view area, Tile t) {
  return std::string(area) + " (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ")";
}

// Steps up, right, down and left. Rows grow downwards, so up is -1 in y.
const std::array<std::pair<int, int>, 4> kAround{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};

// The four neighbours of a home tile, with no check against the map's edge; callers test inside()
// before they rely on one.
std::vector<Tile> talkTiles(Tile home) {
  std::vector<Tile> out;
  for (auto [dx, dy] : kAround) out.push_back({home.x + dx, home.y + dy});
  return out;
}

// The tiles a person watches, nearest first and without its own tile: five for a trainer, one for
// a boss, none for the others. A trainer at (8, 18) facing "forward" watches (8, 19) to (8, 23).
// The line is not cut at walls or at the map's edge.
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

// Holds one survey for each world area and shares them among the tests, which only read them.
class MapCheckerTest : public HarnessTest {
 protected:
  // Static, so the surveys outlive the fixture object that gtest builds anew for each test.
  static std::map<std::string, Survey>& surveys() {
    static std::map<std::string, Survey> all;
    return all;
  }
  void SetUp() override {
    // The maps are loaded by the first test that runs; later ones find the surveys filled and skip
    // the work.
    if (!surveys().empty()) return;
    for (const auto& a : worldAreas) {
      Survey s;
      std::string error;
      ASSERT_TRUE(test::world_maps::survey(std::string(a.mapFile), s, error)) << error;
      surveys()[std::string(a.area)] = std::move(s);
    }
  }
  // at() throws on an area without a survey, where operator[] would quietly add an empty map.
  const Survey& of(std::string_view area) { return surveys().at(std::string(area)); }
  // The spawn tiles of an area: where its warps arrive, and the start tile.
  std::vector<Tile> spawnsOf(std::string_view area) {
    std::vector<Tile> out;
    // A row's area is where the warp leads to. The map the warp itself stands on is given by
    // warpHomeArea.
    for (const auto& w : warpTable)
      if (w.area == area) out.push_back({w.spawnX, w.spawnY});
    if (area == kStartArea) out.push_back(kStartTile);
    return out;
  }
  // Kept as pairs, which a set can order without a comparison for Tile.
  std::set<std::pair<int, int>> homesOf(std::string_view area) {
    std::set<std::pair<int, int>> out;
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
      // Doubling compares the offset with half a tile without dividing: on a 48 pixel tile an
      // offset of 23 passes (46 < 48) and 24 fails.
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
    // The nurse, her walk and the lights use one set of coordinates for all rest centres, so each
    // of those maps has to have room for them.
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
  // Walked by index because warpHomeArea runs parallel to warpTable: entry i of one belongs to
  // entry i of the other.
  for (std::size_t i = 0; i < warpTable.size(); ++i) {
    const auto& w = warpTable[i];
    for (const auto& a : worldAreas) {
      // Counts tiles rather than objects, since an object gives one spot for each tile it lies on.
      // A warp stretched over two tiles therefore counts 2 and fails.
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
        // A property whose name is not in the warp table is no warp, so its value is free.
        if (!warpNames.count(name)) continue;
        // Name and value must match in the same row. A mistyped value would otherwise go unseen,
        // as isWarp() would simply not take the tile for a warp.
        const bool known = std::any_of(warpTable.begin(), warpTable.end(),
                                       [&](const WarpEntry& w) { return w.property == name && w.value == value; });
        EXPECT_TRUE(known) << name << "=" << value << " on " << at(a.area, spot.tile);
      }
}

TEST_F(MapCheckerTest, SpawnsAreWalkableWarpsHoldNoGrassAndATileHasOneSpotAtMost) {
  for (const auto& a : worldAreas) {
    const auto& m = of(a.area);
    for (auto t : spawnsOf(a.area)) {
      // solid() is also true off the map, so this catches a spawn outside it too.
      EXPECT_FALSE(m.solid(t)) << "spawn on a wall at " << at(a.area, t);
      EXPECT_FALSE(m.isWarp(t)) << "spawn on a warp at " << at(a.area, t);
      EXPECT_FALSE(m.has(t, "grass")) << "spawn in grass at " << at(a.area, t);
    }
    // Counts the spots on each tile, so two objects that overlap on a single tile are found even
    // if they are apart elsewhere.
    std::map<std::pair<int, int>, int> perTile;
    for (const auto& spot : m.spots) {
      if (spot.properties.empty()) continue;
      ++perTile[{spot.tile.x, spot.tile.y}];
      // The name alone counts here, whatever the value, which is stricter than has(), where the
      // value must be "true".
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
      // Below the nurse, reached facing up: from the tile below it.
      const std::vector<Tile> belowTheNurse{{kNurseHome.x, kNurseHome.y + 1}};
      // Comparing the whole list catches a missing heal tile, a misplaced one and a second one
      // alike.
      EXPECT_EQ(heals, belowTheNurse) << a.area;
      // Going down from the nurse come her own tile, the heal tile and then this one, where the
      // player stands; a wall here would leave her out of reach.
      EXPECT_FALSE(m.solid({kNurseHome.x, kNurseHome.y + 2})) << a.area;
      for (int c = kHealLightFirstColumn; c <= kHealLightLastColumn; ++c)
        EXPECT_TRUE(m.hasTile(kHealLightLayer, {c, kHealLightRow})) << a.area << " light " << c;
      EXPECT_FALSE(m.solid(kNurseHome)) << a.area;
      for (auto t : kNurseWalk) EXPECT_FALSE(m.solid(t)) << a.area << " nurse walk " << at(a.area, t);
    } else {
      EXPECT_TRUE(heals.empty()) << a.area;
    }
    if (isMart(a.area)) {
      // Fatal on purpose: the checks below read marts[0], which exists only if this holds.
      ASSERT_EQ(marts.size(), 1u) << a.area;
      // Reached facing left: from the tile to its right; the counter is on its left.
      EXPECT_FALSE(m.solid({marts[0].x + 1, marts[0].y})) << a.area;
      // The solid tile on the far side is the counter itself, so the player cannot walk on through
      // the mart tile.
      EXPECT_TRUE(m.solid({marts[0].x - 1, marts[0].y})) << a.area;
    } else {
      EXPECT_TRUE(marts.empty()) << a.area;
    }
  }
}

TEST_F(MapCheckerTest, ThePeoplesTilesHoldNoGrassNoWarpAndNoSpawn) {
  for (const auto& p : inhabitantTiles) {
    const auto& m = of(p.area);
    // Home, talk tiles and sight line together. A trainer gives 1 + 4 + 5 entries, and the first
    // tile it watches is also a talk tile; checking it twice does no harm.
    std::vector<Tile> tiles{p.home};
    for (auto t : talkTiles(p.home)) tiles.push_back(t);
    for (auto t : sightTiles(p)) tiles.push_back(t);
    const auto spawns = spawnsOf(p.area);
    for (auto t : tiles) {
      // Neighbours and sight lines may run off the map, where no player can stand.
      if (!m.inside(t)) continue;
      EXPECT_FALSE(m.has(t, "grass")) << "inhabitant " << p.index << ": grass at " << at(p.area, t);
      EXPECT_FALSE(m.isWarp(t)) << "inhabitant " << p.index << ": warp at " << at(p.area, t);
      // A player who arrived on a watched tile would be challenged at once.
      EXPECT_EQ(std::count(spawns.begin(), spawns.end(), t), 0) << "inhabitant " << p.index << ": spawn at " << at(p.area, t);
    }
    EXPECT_FALSE(m.solid(p.home)) << "inhabitant " << p.index << " stands in a wall at " << at(p.area, p.home);
  }
}

TEST_F(MapCheckerTest, EveryWarpTalkTileAndCounterCanBeReachedFromEverySpawn) {
  for (const auto& a : worldAreas) {
    const auto& m = of(a.area);
    const auto homes = homesOf(a.area);
    std::vector<std::pair<Tile, std::string>> goals;
    for (const auto& spot : m.spots)
      if (m.isWarp(spot.tile)) goals.push_back({spot.tile, "warp"});
    // The goal is the tile the player stands on to use the counter, one below the heal tile; for a
    // mart it is one to the right.
    for (auto t : m.tilesWith("healLoc", "true")) goals.push_back({{t.x, t.y + 1}, "heal counter"});
    for (auto t : m.tilesWith("martLoc", "true")) goals.push_back({{t.x + 1, t.y}, "mart counter"});
    std::vector<std::vector<Tile>> talkSets;
    for (const auto& p : inhabitantTiles) {
      if (p.area != a.area) continue;
      std::vector<Tile> open;
      // A neighbour that is a wall or another person's home is no place to talk from. One open
      // side is enough for a person to pass, but each open side becomes a goal that must be
      // reached.
      for (auto t : talkTiles(p.home))
        if (m.inside(t) && !m.solid(t) && !homes.count({t.x, t.y})) open.push_back(t);
      EXPECT_FALSE(open.empty()) << "inhabitant " << p.index << " cannot be talked to";
      for (auto t : open) goals.push_back({t, "talk tile of " + std::to_string(p.index)});
    }
    // Each spawn gets a search of its own, so a map split in two fails even if every goal can be
    // reached from some spawn.
    for (auto start : spawnsOf(a.area)) {
      // Walk from the spawn; a warp tile is reached but not walked through.
      std::vector<char> seen(static_cast<std::size_t>(m.width) * m.height, 0);
      std::deque<Tile> todo{start};
      // Tiles are marked when they are queued, not when they are taken out, so none enters the
      // queue twice.
      seen[m.index(start)] = 1;
      while (!todo.empty()) {
        const Tile t = todo.front();
        todo.pop_front();
        // Stepping on a warp takes the player away, so the tiles behind it must be reached by
        // another way. The start is exempt, or the search would end before its first step.
        if (m.isWarp(t) && !(t == start)) continue;
        for (auto [dx, dy] : kAround) {
          const Tile n{t.x + dx, t.y + dy};
          // inside() has to come first, because index() is meaningful only for tiles on the map.
          // People block the way as walls do, on their home tiles.
          if (!m.inside(n) || seen[m.index(n)] || m.solid(n) || homes.count({n.x, n.y})) continue;
          seen[m.index(n)] = 1;
          todo.push_back(n);
        }
      }
      for (const auto& [goal, what] : goals)
        EXPECT_TRUE(m.inside(goal) && seen[m.index(goal)]) << what << " at " << at(a.area, goal) << " from spawn " << at(a.area, start);
    }
  }
}

}  // namespace
