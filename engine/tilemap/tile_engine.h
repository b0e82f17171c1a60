#pragma once
// A tile-map engine for TMX maps with box physics: it shows one map at a
// time inside a group, places sprites on its tiles, glides them tile to
// tile, answers which objects lie on a tile, follows a sprite with the
// camera and fades tiles and the map. It knows nothing of any game.
//
// Tiles are counted from 1: tile (1, 1) is the top-left one. A map's layers
// are numbered in draw order from 1, tile and object layers alike. Sprite
// layers are the layers that carry the property spriteLayer = "true",
// numbered from 1 in draw order; a map without one gets sprite layer 1 on
// top. Every layer is on level 1 unless it carries a property "level".
//
// Solid shapes become one static body: the tiles whose tileset tile has
// solid = "true" (joined into runs along each row), and the rectangles and
// polygons of object layers that have, or whose layer has, solid = "true".
//
// The map is drawn by pooled sprites for the tiles in view only (plus the
// over-draw margin), refreshed when the camera crosses a tile.
//
// The caller drives it: update() once a frame advances glides, fades, the
// physics, the sprites' tiles, the camera and the drawing, in that order.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/transition.h"
#include "engine/display/object.h"
#include "engine/display/sprite.h"
#include "engine/physics/physics.h"
#include "engine/tilemap/tmx.h"

namespace engine::tilemap {

struct MapHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const MapHandle&, const MapHandle&) = default;
};

struct Placement {
  int column = 1, row = 1;
  int layer = 1;  // sprite layer
};

// Where a placed sprite stands now.
struct SpriteTile {
  int column = 1, row = 1;
  int layer = 1;  // sprite layer
  int level = 1;
};

struct CameraDef {
  int column = 1, row = 1;  // the tile at the view's top-left corner
  float scale = 1;
  int overDraw = 1;         // tiles drawn beyond each edge of the view
};

class TileEngine {
 public:
  // The map and its sprites are drawn in `parent` (the stage when null),
  // through a view of viewWidth x viewHeight content units at (0, 0).
  explicit TileEngine(const GroupPtr& parent = nullptr, float viewWidth = 640, float viewHeight = 1152);
  ~TileEngine();
  TileEngine(const TileEngine&) = delete;
  TileEngine& operator=(const TileEngine&) = delete;

  // --- physics ---
  void enablePhysics(float gravityX = 0, float gravityY = 0);
  void stopPhysics();  // drops every body (the map's and the sprites')
  physics::World* physics();  // null while physics is off

  // --- maps ---
  // Replaces the map shown (and everything placed on it). On refusal the
  // old map stays, the reason is written to the console and kept in
  // lastError(), and the handle is empty.
  MapHandle loadMap(const std::string& assetPath);
  MapHandle loadMap(MapData data);  // an already parsed map
  const std::string& lastError() const;
  void unloadMap(MapHandle map);    // a stale handle does nothing
  MapHandle currentMap() const;
  const MapData* mapData() const;
  // Removes the map, every placed sprite (destroyed), the physics and the group.
  void cleanup();

  // --- camera ---
  void setCamera(const CameraDef& camera);
  void constrainCamera(bool on = true);  // the view stays within the map
  void focusCamera(const ObjectPtr& sprite);  // null stops following
  Point cameraTopLeft() const;  // map units at the view's top-left
  GroupPtr mapGroup() const;  // moved and scaled by the camera

  // --- sprites ---
  // Puts the sprite (any display object) in the sprite layer, centred on
  // the tile. False when no map is loaded or the tile or layer is not on it.
  bool addSprite(const ObjectPtr& sprite, const Placement& placement);
  std::optional<SpriteTile> spriteTile(const Object* sprite) const;
  // Glides to the tile in `ms`. Nothing happens, and false is returned,
  // while the sprite still moves. A sprite with a dynamic body is carried by
  // its body, so walls stop it; every glide still ends on time on a whole
  // tile (the nearest one to where it stopped).
  bool moveSprite(const ObjectPtr& sprite, int column, int row, double ms,
                  transition::Easing easing = transition::Easing::Linear);
  bool isMoving(const Object* sprite) const;
  // Takes the sprite off the map (and its body); destroy also removes it
  // from the display.
  void removeSprite(const ObjectPtr& sprite, bool destroy);
  std::size_t spriteCount() const;
  // The map's sprite layer group, for objects placed in front of its sprites.
  GroupPtr spriteLayer(int layer) const;

  // --- the map's contents ---
  // The objects whose box holds the tile's centre on a level, in layer and
  // map order; null when there are none. The first one is the one whose
  // properties a tile "has".
  const std::vector<const MapObject*>* objectsAt(int level, int column, int row) const;
  // Draws the tile objects of the object layers (they are hidden until then).
  void drawObjects();
  // The tile's picture on a layer fades to `alpha` over `ms`.
  bool fadeTile(int column, int row, int layer, float alpha, double ms);
  float tileAlpha(int column, int row, int layer) const;  // 1 when never faded; -1 off the map
  // The whole map (its layers, not the sprites) fades to `alpha` over `ms`.
  void fadeMap(float alpha, double ms);
  float mapAlpha() const;

  // --- the frame ---
  void update();

  // What is drawn (tests and benchmarks): tile sprites shown now.
  std::size_t tilesShown() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::tilemap
