#pragma once
// One generated map as the world sees it: its size, its solid tiles, its
// tile layers, and the spots (objects with properties) on each tile, read by
// the game's own loader and tile engine.
#include <string>
#include <utility>
#include <vector>

#include "world/world_tables.h"

namespace test::world_maps {

struct Spot {
  world::Tile tile;
  int objectId = 0;
  std::vector<std::pair<std::string, std::string>> properties;
};

struct Survey {
  int width = 0, height = 0, tileWidth = 0, tileHeight = 0;
  std::vector<char> solidTiles;
  std::vector<std::vector<std::uint32_t>> tileLayers;  // by map layer (empty for object layers)
  std::vector<Spot> spots;  // every object with properties, on every tile it lies on

  bool inside(world::Tile t) const { return t.x >= 1 && t.y >= 1 && t.x <= width && t.y <= height; }
  std::size_t index(world::Tile t) const { return static_cast<std::size_t>(t.y - 1) * width + (t.x - 1); }
  bool solid(world::Tile t) const { return !inside(t) || solidTiles[index(t)]; }
  bool hasTile(int layer, world::Tile t) const;
  // A property on any spot of the tile is "true".
  bool has(world::Tile t, const std::string& name) const;
  // The tile's spot carries a property and value of the warp table.
  bool isWarp(world::Tile t) const;
  int countSpots(std::string_view name, std::string_view value) const;
  std::vector<world::Tile> tilesWith(const std::string& name, const std::string& value) const;
};

// Needs a running engine (the tile engine places the objects on tiles).
bool survey(const std::string& mapFile, Survey& out, std::string& error);

}  // namespace test::world_maps
