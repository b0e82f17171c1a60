/*
 * Floods a surveyed map from each spawn and reports the places where a service counter fails to
 * keep the player on the near side. The flood yields one reached-or-not entry per tile, and the
 * counter rule combines those of all spawns before testing the tiles beyond.
 */
#include "tests/world/map_rules.h"

#include <deque>

namespace test::world_maps {
namespace {

const std::pair<int, int> kAround[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

std::string where(std::string_view area, world::Tile t) {
  return std::string(area) + " (" + std::to_string(t.x) + ", " + std::to_string(t.y) + ")";
}

}  // namespace

std::vector<char> reachableFrom(const Survey& m, world::Tile start, const TileSet& blocked) {
  std::vector<char> seen(static_cast<std::size_t>(m.width) * m.height, 0);
  if (!m.inside(start)) return seen;
  std::deque<world::Tile> todo{start};
  // The start is marked without testing for a wall or a person. Marking a tile when it is queued,
  // not when it is taken out, keeps it from being queued twice.
  seen[m.index(start)] = 1;
  while (!todo.empty()) {
    const world::Tile t = todo.front();
    todo.pop_front();
    // The start is exempt, so a walk that begins on a warp can still leave it.
    if (m.isWarp(t) && !(t == start)) continue;
    for (auto [dx, dy] : kAround) {
      const world::Tile n{t.x + dx, t.y + dy};
      if (!m.inside(n) || seen[m.index(n)] || m.solid(n) || blocked.count({n.x, n.y})) continue;
      seen[m.index(n)] = 1;
      todo.push_back(n);
    }
  }
  return seen;
}

std::vector<std::string> counterCrossings(const Survey& m, std::string_view area, const std::vector<world::Tile>& spawns,
                                          const TileSet& blocked) {
  struct Counter {
    world::Tile talk;
    int dx, dy;  // the way the player faces the counter
    const char* what;
  };
  std::vector<Counter> counters;
  for (auto t : m.tilesWith("healLoc", "true")) counters.push_back({t, 0, -1, "rest-centre counter"});
  for (auto t : m.tilesWith("martLoc", "true")) counters.push_back({t, -1, 0, "mart counter"});

  std::vector<std::vector<char>> walks;
  for (auto s : spawns) walks.push_back(reachableFrom(m, s, blocked));
  auto reached = [&](world::Tile t) {
    // The bounds test must come first, because index() is valid only for tiles on the map.
    if (!m.inside(t) || m.solid(t)) return false;
    for (const auto& seen : walks)
      if (seen[m.index(t)]) return true;
    return false;
  };

  std::vector<std::string> out;
  for (const auto& c : counters) {
    const world::Tile faced{c.talk.x + c.dx, c.talk.y + c.dy};
    if (!m.solid(faced)) out.push_back(std::string(c.what) + " talked to from " + where(area, c.talk) +
                                       " is no solid tile at " + where(area, faced));
    // For a mart talk tile at (3, 4) the faced tile is (2, 4) and the one beyond is (1, 4). Being
    // a set, it reports a tile once even if it is also one of the nurse's.
    TileSet beyond{{c.talk.x + 2 * c.dx, c.talk.y + 2 * c.dy}};
    if (c.dy != 0 && world::isRestCenter(area)) {
      beyond.insert({world::kNurseHome.x, world::kNurseHome.y});
      for (auto t : world::kNurseWalk) beyond.insert({t.x, t.y});
    }
    for (auto [x, y] : beyond)
      if (reached({x, y})) out.push_back("behind the " + std::string(c.what) + ", " + where(area, {x, y}) + " can be walked to");
  }
  return out;
}

}  // namespace test::world_maps
