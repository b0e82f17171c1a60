// A map's readable text layout and the TMX it becomes.
//
//   # town1: the home town            (comments)
//   theme outdoor                     (outdoor, indoor, cave or maze)
//   warp A town1Exit true path        (A marks a warp: property, value, tile drawn under it)
//   mark h healLoc true floor         (h marks a spot with a property)
//   map
//   TTTTATTT                          (one character a tile, every row as wide)
//
// Characters: '.' floor, '#' the theme's wall (tree, indoor wall, rock,
// hedge), '"' tall grass (a grass = "true" spot), and the tiles of
// palette.h. The TMX holds the floor layer, a decor layer (whose solid tiles
// are the walls), and an object layer, which is also the sprite layer, with
// one 1-tile rectangle per warp, mark and grass tile.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "tools/mapgen/palette.h"

namespace mapgen {

class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Spot {
  char symbol = 0;
  std::string property, value;
  TileId tile = TileId::Grass;
  bool onFloor = true;  // "floor": nothing drawn over the floor
};

struct Layout {
  std::string area, title;
  Theme theme = Theme::Outdoor;
  std::vector<Spot> spots;
  std::vector<std::string> rows;
  int width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
  int height() const { return static_cast<int>(rows.size()); }
};

// `name` is used in messages (the file's name).
Layout parseLayout(const std::string& text, const std::string& name);
std::string readFile(const std::string& path);

// The TMX text of a layout; the tileset is the external kTilesetFile.
std::string toTmx(const Layout& layout);
// The tileset file that every map names.
std::string tilesetTsx();

}  // namespace mapgen
