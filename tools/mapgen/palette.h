// The world's one tileset: every tile the 23 maps use, in the order of the
// tileset picture, and the layout characters that stand for them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace mapgen {

inline constexpr int kTileSize = 64;  // the walkers' 45 x 45 bodies pass a one-tile door
inline constexpr int kTilesetColumns = 8;
inline constexpr std::string_view kTilesetImage = "worldTiles.png";  // beside the maps
inline constexpr std::string_view kTilesetFile = "world.tsx";

enum class TileId {
  Grass, Path, TallGrass, Tree, Water, HouseWall, Roof, Door,
  WoodFloor, IndoorWall, Counter, Table, Bed, Stairs, Mat, Shelf,
  HealMachine, MachineLight, CaveFloor, Rock, Hedge, Fence, Flowers, Sign,
  LabMachine, Window, CaveMouth, MazeFloor, Plant,
  Count
};

struct TileInfo {
  TileId id;
  std::string_view name;
  bool solid;
};

inline constexpr std::array<TileInfo, static_cast<int>(TileId::Count)> kTiles{{
    {TileId::Grass, "grass", false},
    {TileId::Path, "path", false},
    {TileId::TallGrass, "tallGrass", false},
    {TileId::Tree, "tree", true},
    {TileId::Water, "water", true},
    {TileId::HouseWall, "houseWall", true},
    {TileId::Roof, "roof", true},
    {TileId::Door, "door", false},
    {TileId::WoodFloor, "woodFloor", false},
    {TileId::IndoorWall, "indoorWall", true},
    {TileId::Counter, "counter", true},
    {TileId::Table, "table", true},
    {TileId::Bed, "bed", true},
    {TileId::Stairs, "stairs", false},
    {TileId::Mat, "mat", false},
    {TileId::Shelf, "shelf", true},
    {TileId::HealMachine, "healMachine", true},
    {TileId::MachineLight, "machineLight", true},
    {TileId::CaveFloor, "caveFloor", false},
    {TileId::Rock, "rock", true},
    {TileId::Hedge, "hedge", true},
    {TileId::Fence, "fence", true},
    {TileId::Flowers, "flowers", false},
    {TileId::Sign, "sign", true},
    {TileId::LabMachine, "labMachine", true},
    {TileId::Window, "window", true},
    {TileId::CaveMouth, "caveMouth", false},
    {TileId::MazeFloor, "mazeFloor", false},
    {TileId::Plant, "plant", true},
}};

inline constexpr int kTileCount = static_cast<int>(TileId::Count);
inline constexpr int tileIndex(TileId t) { return static_cast<int>(t); }

// A tile by its name (the legend of a layout names the tile under a warp).
inline std::optional<TileId> tileNamed(std::string_view name) {
  for (const auto& t : kTiles)
    if (t.name == name) return t.id;
  return std::nullopt;
}

// Layouts draw in one of four themes; the theme gives the floor under
// everything and what "." and "#" mean.
enum class Theme { Outdoor, Indoor, Cave, Maze };

inline std::optional<Theme> themeNamed(std::string_view name) {
  if (name == "outdoor") return Theme::Outdoor;
  if (name == "indoor") return Theme::Indoor;
  if (name == "cave") return Theme::Cave;
  if (name == "maze") return Theme::Maze;
  return std::nullopt;
}

inline TileId floorOf(Theme theme) {
  switch (theme) {
    case Theme::Outdoor: return TileId::Grass;
    case Theme::Indoor: return TileId::WoodFloor;
    case Theme::Cave: return TileId::CaveFloor;
    case Theme::Maze: return TileId::MazeFloor;
  }
  return TileId::Grass;
}

// The tile a layout character draws over the floor; nullopt for the floor
// itself ('.'), and for characters with no meaning (a legend may give them one).
inline std::optional<TileId> tileOfChar(Theme theme, char c) {
  switch (c) {
    case '#':
      return theme == Theme::Indoor ? TileId::IndoorWall : theme == Theme::Cave ? TileId::Rock
             : theme == Theme::Maze ? TileId::Hedge : TileId::Tree;
    case ',': return TileId::Path;
    case '"': return TileId::TallGrass;
    case 'T': return TileId::Tree;
    case '~': return TileId::Water;
    case 'H': return TileId::HouseWall;
    case 'R': return TileId::Roof;
    case 'W': return TileId::Window;
    case 'c': return TileId::Counter;
    case 't': return TileId::Table;
    case 'b': return TileId::Bed;
    case 's': return TileId::Shelf;
    case 'M': return TileId::HealMachine;
    case 'L': return TileId::MachineLight;
    case 'r': return TileId::Rock;
    case 'f': return TileId::Fence;
    case '*': return TileId::Flowers;
    case 'S': return TileId::Sign;
    case 'P': return TileId::LabMachine;
    case 'p': return TileId::Plant;
    default: return std::nullopt;
  }
}

}  // namespace mapgen
