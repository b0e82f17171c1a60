#pragma once
// The world's fixed tables: its 23 areas and their map files, the warps
// between them, the door tiles, which map holds each warp, and the tiles of
// the inhabitants that the next builders place. Plain data with no engine,
// so the map generator and the map checker read the very same rows.
#include <array>
#include <optional>
#include <string_view>

namespace world {

struct Tile {
  int x = 0, y = 0;  // tile column and row, from 1
  friend bool operator==(const Tile&, const Tile&) = default;
};

struct WorldArea {
  std::string_view area;
  std::string_view mapFile;
};
inline constexpr int kAreaCount = 23;
extern const std::array<WorldArea, kAreaCount> worldAreas;
// The map file of an area, or nothing for a name that is no area.
std::optional<std::string_view> mapFileOf(std::string_view area);
bool isRestCenter(std::string_view area);
bool isMart(std::string_view area);

struct DoorRow {
  std::string_view row;
  int xIn, yIn, xOut, yOut;
};
extern const std::array<DoorRow, 6> doorTable;

struct WarpEntry {
  std::string_view property;
  std::string_view value;
  std::string_view area;
  std::string_view mapFile;
  int spawnX, spawnY;
  bool savesRestCenter;
};
inline constexpr int kWarpCount = 46;
extern const std::array<WarpEntry, kWarpCount> warpTable;

// Which area's map holds the tile of each warp row (same order as warpTable).
extern const std::array<std::string_view, kWarpCount> warpHomeArea;

// An inhabitant's tiles, for the map checker and the next builders: its
// home and the way it looks ("forward" +y, "backward" -y, "left", "right").
enum class InhabitantKind { Person, Trainer, Boss };
struct InhabitantTiles {
  int index;
  std::string_view area;
  InhabitantKind kind;
  Tile home;
  std::string_view facing;
};
extern const std::array<InhabitantTiles, 34> inhabitantTiles;

// The rest centres' nurse stands here and walks to these tiles during a heal.
inline constexpr Tile kNurseHome{7, 3};
inline constexpr std::array<Tile, 4> kNurseWalk{{{5, 3}, {6, 3}, {7, 3}, {8, 3}}};
// The heal machine's lights: layer 2, columns 5 to 8 of row 1.
inline constexpr int kHealLightLayer = 2;
inline constexpr int kHealLightRow = 1;
inline constexpr int kHealLightFirstColumn = 5, kHealLightLastColumn = 8;
// The walkers' body (the player's and every inhabitant's), around the
// sprite's middle: 45 x 45, below the middle.
struct BodyPoint {
  float x, y;
};
inline constexpr std::array<BodyPoint, 4> kWalkerBody{{{-22.5f, -15}, {22.5f, -15}, {7.5f, 30}, {-7.5f, 30}}};
// The default location of a new record.
inline constexpr std::string_view kStartArea = "startRoom";
inline constexpr Tile kStartTile{4, 3};

}  // namespace world
