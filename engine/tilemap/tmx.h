#pragma once
// Tiled TMX maps, read into plain data. Orthogonal maps only; tile layers in
// CSV, base64, or base64 of zlib or gzip data (or plain XML tiles); tilesets
// embedded or in .tsx files; object layers with rectangles, points,
// ellipses, polygons and tile objects; custom properties everywhere.
//
// Everything is checked before it is kept: sizes have limits, every gid
// names a tile of a tileset, every object lies on the map, and the files a
// map names stay inside the asset folder. A bad map is refused with a
// message that names the file; nothing is ever read out of bounds.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/object.h"

namespace engine::tilemap {

inline constexpr int kMaxMapSide = 4096;          // tiles
inline constexpr long kMaxMapTiles = 1L << 22;    // per layer
inline constexpr int kMaxTileSize = 1024;         // units
inline constexpr int kMaxLayers = 256;
inline constexpr int kMaxTilesets = 256;
inline constexpr long kMaxObjects = 200000;
inline constexpr int kMaxPolygonPoints = 4096;

// Tiled keeps flips in the top bits of a gid.
inline constexpr std::uint32_t kGidFlipMask = 0xF0000000u;

struct Property {
  std::string name, value;
};
using Properties = std::vector<Property>;
// The value of a property, or null.
const std::string* findProperty(const Properties& props, std::string_view name);

struct Tileset {
  std::uint32_t firstGid = 1;
  std::string name;
  std::string image;  // asset path of the picture
  int tileWidth = 0, tileHeight = 0;
  int tileCount = 0, columns = 0;
  int spacing = 0, margin = 0;
  int imageWidth = 0, imageHeight = 0;
  struct TileInfo {
    int id = 0;
    Properties properties;
  };
  std::vector<TileInfo> tiles;  // only tiles that carry properties
  const Properties* tileProperties(int localId) const;
  bool holds(std::uint32_t gid) const { return gid >= firstGid && gid - firstGid < static_cast<std::uint32_t>(tileCount); }
};

enum class ObjectShape { Rectangle, Point, Ellipse, Polygon, Tile };

struct MapObject {
  int id = 0;
  std::string name, type;
  ObjectShape shape = ObjectShape::Rectangle;
  // Tiled's own numbers: x, y is the top-left corner, but the bottom-left
  // corner of a tile object, as Tiled anchors those.
  float x = 0, y = 0, width = 0, height = 0;
  std::uint32_t gid = 0;           // tile objects (flip bits kept)
  std::vector<Point> polygon;      // relative to x, y
  bool visible = true;
  Properties properties;
  // The object's box on the map, top-left corner first.
  Bounds box() const;
};

enum class LayerKind { Tiles, Objects };

struct Layer {
  LayerKind kind = LayerKind::Tiles;
  std::string name;
  bool visible = true;
  float opacity = 1;
  Properties properties;
  std::vector<std::uint32_t> gids;  // tiles: width x height, row by row (flip bits kept)
  std::vector<MapObject> objects;   // objects
};

struct MapData {
  std::string path;  // as given to the loader
  int width = 0, height = 0;          // tiles
  int tileWidth = 0, tileHeight = 0;  // units
  Properties properties;
  std::vector<Tileset> tilesets;  // by first gid, ascending
  std::vector<Layer> layers;      // in draw order
  // The tileset holding a gid (flip bits ignored), or null for 0 or unknown.
  const Tileset* tilesetFor(std::uint32_t gid) const;
};

struct LoadResult {
  std::optional<MapData> map;
  std::string error;  // "Map <path>: <what is wrong>" when refused
  explicit operator bool() const { return map.has_value(); }
};

// Reads an external tileset by its asset path; nullopt when it cannot be read.
using FileReader = std::function<std::optional<std::string>(const std::string& assetPath)>;

// Parses a map held in memory; `path` names it in messages and is the base
// for the paths it names (asset paths, "/"-separated).
LoadResult parseTmx(std::string_view xml, const std::string& path, const FileReader& readFile);
// Loads a map from the asset folder.
LoadResult loadTmx(const std::string& assetPath);

// The file an asset-relative reference names, seen from `fromFile`:
// "map/a.tmx" + "tiles.tsx" -> "map/tiles.tsx". Empty when the result would
// be absolute or leave the asset folder.
std::string resolveAssetPath(const std::string& fromFile, const std::string& reference);

}  // namespace engine::tilemap
