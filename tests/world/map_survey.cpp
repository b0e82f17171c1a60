/*
 * Turns a map into plain tables and answers questions about them. survey() loads the map through
 * the tile engine and copies out its size, layers, solid tiles and spots; the Survey methods then
 * only read those copies. Tiles and layers are numbered from 1 and the vectors behind them from 0,
 * so lookups go through index() or subtract one.
 */
#include "tests/world/map_survey.h"

#include <algorithm>

#include "engine/tilemap/tile_engine.h"

namespace test::world_maps {
using engine::tilemap::findProperty;

// A layer number out of range, a tile off the map and an object layer all answer false.
bool Survey::hasTile(int layer, world::Tile t) const {
  if (layer < 1 || layer > static_cast<int>(tileLayers.size()) || !inside(t)) return false;
  const auto& l = tileLayers[layer - 1];
  // The flip bits are masked off first, since they share the number with the tile id; what is left
  // is 0 on an empty cell.
  return !l.empty() && (l[index(t)] & ~engine::tilemap::kGidFlipMask) != 0;
}

bool Survey::has(world::Tile t, const std::string& name) const {
  for (const auto& s : spots)
    if (s.tile == t)
      for (const auto& [n, v] : s.properties)
        if (n == name && v == "true") return true;
  return false;
}

// Name and value must both match the same row of the warp table; the name alone makes no warp.
bool Survey::isWarp(world::Tile t) const {
  for (const auto& s : spots)
    if (s.tile == t)
      for (const auto& [n, v] : s.properties)
        for (const auto& w : world::warpTable)
          if (w.property == n && w.value == v) return true;
  return false;
}

// An object that lies on three tiles has three spots and counts three times.
int Survey::countSpots(std::string_view name, std::string_view value) const {
  int n = 0;
  for (const auto& s : spots)
    for (const auto& [k, v] : s.properties) n += k == name && v == value;
  return n;
}

// Tiles come in the order of the spots, row by row from the top. A tile appears once for each
// match, so it can be listed twice.
std::vector<world::Tile> Survey::tilesWith(const std::string& name, const std::string& value) const {
  std::vector<world::Tile> out;
  for (const auto& s : spots)
    for (const auto& [k, v] : s.properties)
      if (k == name && v == value) out.push_back(s.tile);
  return out;
}

bool survey(const std::string& mapFile, Survey& out, std::string& error) {
  engine::tilemap::TileEngine e;
  // On failure out keeps what it held and only error is set.
  if (!e.loadMap(mapFile)) {
    error = e.lastError();
    return false;
  }
  // Refers to data of the local engine, so everything kept in out has to be a copy.
  const auto& m = *e.mapData();
  out = {};
  out.width = m.width;
  out.height = m.height;
  out.tileWidth = m.tileWidth;
  out.tileHeight = m.tileHeight;
  out.solidTiles.assign(static_cast<std::size_t>(m.width) * m.height, 0);
  for (const auto& layer : m.layers) {
    if (layer.kind != engine::tilemap::LayerKind::Tiles) {
      // An empty entry keeps the later layers at their own numbers, which hasTile() relies on.
      out.tileLayers.emplace_back();
      continue;
    }
    out.tileLayers.push_back(layer.gids);
    for (std::size_t i = 0; i < layer.gids.size(); ++i) {
      const auto gid = layer.gids[i] & ~engine::tilemap::kGidFlipMask;
      // Tile properties are stored by the number within the tileset: with a firstGid of 101, gid
      // 105 is tile 4. One solid tile on any layer makes the cell solid, and no later layer clears
      // it.
      if (const auto* ts = m.tilesetFor(gid))
        if (const auto* p = ts->tileProperties(static_cast<int>(gid - ts->firstGid)))
          if (const auto* v = findProperty(*p, "solid"); v && *v == "true") out.solidTiles[i] = 1;
    }
  }
  for (int r = 1; r <= m.height; ++r)
    for (int c = 1; c <= m.width; ++c)
      if (const auto* objs = e.objectsAt(1, c, r))
        for (const auto* o : *objs) {
          if (o->properties.empty()) continue;
          // Made for each tile the object covers, so a wide object gives several spots with the
          // same id.
          Spot s{{c, r}, o->id, {}};
          for (const auto& p : o->properties) s.properties.push_back({p.name, p.value});
          out.spots.push_back(std::move(s));
        }
  return true;
}

}  // namespace test::world_maps
