/*
 * Runs one tile map at a time: it draws the tiles in view with pooled sprites, moves placed
 * sprites between tiles, and feeds solid tiles and objects to an optional physics world. Loading
 * clears the old map, then builds the display groups, the object index and the solid body. From
 * then on update() is called per frame and carries out what moveSprite, fadeTile and fadeMap have
 * merely noted down. Columns, rows and layers count from 1 in the public methods and from 0 in the
 * arrays. The camera works by scaling and shifting the root group, so positions inside it stay in
 * map units.
 */
#include "engine/tilemap/tile_engine.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/ids.h"
#include "engine/core/log.h"
#include "engine/display/display.h"
#include "engine/input/events.h"

namespace engine::tilemap {
namespace {

bool isTrue(const Properties& props, std::string_view name) {
  const std::string* v = findProperty(props, name);
  return v && *v == "true";
}

// The value must be a whole number from 1 to 1000 with nothing after it; "2x", "0" or a missing
// property all give level 1.
int levelOf(const Layer& layer) {
  if (const std::string* v = findProperty(layer.properties, "level")) {
    char* end = nullptr;
    const long n = std::strtol(v->c_str(), &end, 10);
    if (end != v->c_str() && *end == '\0' && n >= 1 && n <= 1000) return static_cast<int>(n);
  }
  return 1;
}

// Casts a ray to the right and flips `in` at each edge it crosses, so an odd number of crossings
// means inside. The first test lets through only edges whose ends lie on different sides of y,
// which also keeps the division away from zero. An empty polygon never enters the loop.
bool insidePolygon(const std::vector<Point>& poly, float x, float y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if ((poly[i].y > y) != (poly[j].y > y) &&
        x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  }
  return in;
}

// A straight-line change of alpha over time. From 1 to 0 in 400 ms, it stands at 0.75 after 100
// ms. With ms at 0 it jumps to `to` and counts as done at once.
struct Fade {
  float from = 1, to = 1;
  double start = 0, ms = 0;
  float at(double now) const {
    if (ms <= 0) return to;
    const double t = std::clamp((now - start) / ms, 0.0, 1.0);
    return static_cast<float>(from + (to - from) * t);
  }
  bool done(double now) const { return now - start >= ms; }
};

}  // namespace

struct TileEngine::Impl {
  // Start and end are map positions and times are in milliseconds of runtime::getTimer, so
  // progress depends on the clock and not on the number of frames.
  struct Glide {
    float fromX, fromY, toX, toY;
    double start, ms;
    transition::Easing easing;
  };
  // The map does not keep a sprite alive through this entry. `raw` serves for comparing addresses
  // and is never dereferenced; anything that touches the object locks `object` first.
  struct Placed {
    std::weak_ptr<Object> object;
    const Object* raw = nullptr;
    int spriteLayer = 1;
    int column = 1, row = 1;
    std::optional<Glide> glide;
  };
  struct TileSheet {
    ImageSheetPtr sheet;
    std::vector<SequenceData> sequences;
  };
  struct TileLayerView {
    std::size_t layer = 0;  // index into map layers
    GroupPtr group;
    // One pool per tileset, because a sprite is created with the sheet of its tileset and is
    // reused only for tiles of that sheet.
    std::vector<std::vector<std::shared_ptr<Sprite>>> pools;  // by tileset
    std::vector<float> alpha;                                 // per tile, made on the first fade
    // The range of tiles drawn last, counted from 0. It starts out empty (1 to 0), and `dirty`
    // forces the first fill.
    int c0 = 1, c1 = 0, r0 = 1, r1 = 0;
    bool dirty = true;
    std::size_t shown = 0;
  };
  struct SpriteLayer {
    GroupPtr group;
    int level = 1;
  };
  // `view` is an index into views and `tile` a row-by-row index into that view's alpha, so both
  // lose their meaning once the map is cleared.
  struct TileFade {
    std::size_t view;
    std::size_t tile;
    Fade fade;
  };

  GroupPtr parent;
  float viewW, viewH;
  // Outlives a change of map: clearMap takes out the bodies it knows of but leaves the world and
  // its gravity in place.
  std::unique_ptr<physics::World> physics;
  float gravityX = 0, gravityY = 0;
  std::string lastError;

  std::optional<MapData> map;
  MapHandle handle{};
  GroupPtr root;
  std::vector<GroupPtr> layerGroups;  // by map layer
  std::vector<TileLayerView> views;
  std::vector<int> viewOfLayer;       // map layer -> index into views, or -1
  std::vector<SpriteLayer> spriteLayers;
  std::vector<TileSheet> sheets;      // by tileset
  // Points into the objects held by `map`, so the index must be cleared before the map goes, and
  // the object lists must not change while it exists.
  std::map<int, std::vector<std::vector<const MapObject*>>> objectIndex;  // level -> tiles
  GroupPtr solids;
  physics::BodyId solidBody{};
  bool objectsDrawn = false;

  std::vector<Placed> placed;
  std::vector<TileFade> tileFades;
  std::optional<Fade> mapFade;

  CameraDef camera;
  // The map position at the view's top left corner, in unscaled map units. It turns negative when
  // the view reaches past the map's left or top edge.
  float left = 0, top = 0;
  bool constrain = false;
  std::weak_ptr<Object> focus;
  double lastNow = -1;

  float mapW() const { return static_cast<float>(map->width) * map->tileWidth; }
  float mapH() const { return static_cast<float>(map->height) * map->tileHeight; }
  // Column 3 of 32-wide tiles has its centre at 2.5 * 32 = 80.
  Point tileCentre(int column, int row) const {
    return {(static_cast<float>(column) - 0.5f) * map->tileWidth, (static_cast<float>(row) - 0.5f) * map->tileHeight};
  }
  bool onMap(int column, int row) const {
    return map && column >= 1 && row >= 1 && column <= map->width && row <= map->height;
  }

  // The pointer leads into the vector, so adding or dropping a sprite makes it invalid.
  Placed* findPlaced(const Object* o) {
    for (auto& p : placed)
      if (p.raw == o) return &p;
    return nullptr;
  }

  // The locked pointer keeps the object alive while its body and its entry are removed. Without
  // `destroy` the object stays in the display group it was in.
  void dropPlaced(std::size_t i, bool destroy) {
    auto obj = placed[i].object.lock();
    if (physics && obj) {
      if (auto b = physics->bodyOf(obj.get())) physics->removeBody(b);
    }
    placed.erase(placed.begin() + static_cast<std::ptrdiff_t>(i));
    if (destroy && obj) display::remove(obj);
  }

  // Sprites go first, while the physics world can still find their bodies; the solid body goes
  // before its group, and the index before the map it points into. The camera's scale, overDraw
  // and the constrain flag survive for the next map.
  void clearMap() {
    while (!placed.empty()) dropPlaced(placed.size() - 1, true);
    if (physics && solidBody) physics->removeBody(solidBody);
    solidBody = {};
    views.clear();
    viewOfLayer.clear();
    layerGroups.clear();
    spriteLayers.clear();
    sheets.clear();
    objectIndex.clear();
    tileFades.clear();
    mapFade.reset();
    display::removeAndReset(solids);
    display::removeAndReset(root);
    map.reset();
    handle = {};
    objectsDrawn = false;
    focus.reset();
  }

  // Called by both enablePhysics and loadMap, so the two may come in either order: the build waits
  // until world and map both exist. An existing solidBody stops a second one from being made.
  void buildSolids() {
    if (!physics || !map || solidBody) return;
    std::vector<physics::ShapeDef> shapes;
    // One flag per cell, set if any tile layer has a tile marked solid there, so stacked solid
    // tiles produce one shape.
    std::vector<char> solid(static_cast<std::size_t>(map->width) * map->height, 0);
    for (const auto& layer : map->layers) {
      if (layer.kind != LayerKind::Tiles) continue;
      for (std::size_t i = 0; i < layer.gids.size(); ++i) {
        const std::uint32_t gid = layer.gids[i] & ~kGidFlipMask;
        if (const Tileset* ts = map->tilesetFor(gid))
          if (const Properties* p = ts->tileProperties(static_cast<int>(gid - ts->firstGid)); p && isTrue(*p, "solid"))
            solid[i] = 1;
      }
    }
    const float tw = static_cast<float>(map->tileWidth), th = static_cast<float>(map->tileHeight);
    for (int r = 0; r < map->height; ++r) {
      int c = 0;
      // Neighbouring solid cells of a row merge into one box, which saves shapes and leaves no
      // seams inside the run for a sliding body to catch on.
      while (c < map->width) {
        if (!solid[static_cast<std::size_t>(r) * map->width + c]) {
          ++c;
          continue;
        }
        const int start = c;
        while (c < map->width && solid[static_cast<std::size_t>(r) * map->width + c]) ++c;
        const float w = (c - start) * tw;
        // The box takes half sizes and then its centre. Cells 2 to 4 of 32 units are 96 wide, so
        // the half width is 48 and the centre lies at 64 + 48 = 112.
        shapes.push_back({.box = physics::Box{w / 2, th / 2, start * tw + w / 2, r * th + th / 2}, .friction = 0, .bounce = 0});
      }
    }
    for (const auto& layer : map->layers) {
      if (layer.kind != LayerKind::Objects) continue;
      const bool layerSolid = isTrue(layer.properties, "solid");
      for (const auto& o : layer.objects) {
        if (!layerSolid && !isTrue(o.properties, "solid")) continue;
        if (o.shape == ObjectShape::Polygon) {
          physics::ShapeDef s{.friction = 0, .bounce = 0};
          // Polygon points are relative to their object, so its position is added.
          for (const auto& p : o.polygon) s.polygon.push_back({o.x + p.x, o.y + p.y});
          shapes.push_back(std::move(s));
        } else if (o.shape != ObjectShape::Point) {
          // Shapes other than polygons and points take part as their bounding box. A box without
          // area is left out.
          const Bounds b = o.box();
          if (b.width() <= 0 || b.height() <= 0) continue;
          shapes.push_back({.box = physics::Box{b.width() / 2, b.height() / 2, b.xMin + b.width() / 2, b.yMin + b.height() / 2},
                            .friction = 0, .bounce = 0});
        }
      }
    }
    if (shapes.empty()) return;
    solids = display::newGroup(root);
    solids->name = "mapSolids";
    solidBody = physics->addBody(solids, {.type = physics::BodyType::Static, .shapes = std::move(shapes)});
  }

  // Lists an object under each tile whose centre lies inside it. An object that covers no centre
  // is listed under one tile, so it can still be found through objectsAt.
  void indexObjects() {
    const float tw = static_cast<float>(map->tileWidth), th = static_cast<float>(map->tileHeight);
    const std::size_t tiles = static_cast<std::size_t>(map->width) * map->height;
    for (const auto& layer : map->layers) {
      if (layer.kind != LayerKind::Objects) continue;
      // Layers of the same level share one grid, and their objects follow one another in map
      // order.
      auto& index = objectIndex[levelOf(layer)];
      if (index.empty()) index.resize(tiles);
      for (const auto& o : layer.objects) {
        const Bounds b = o.box();
        bool any = false;
        // The first column whose centre is not left of the box, and below it the last whose centre
        // is not right of it. With 32-wide tiles, a box from 20 to 90 gives ceil(0.125) = 1 and
        // floor(2.31) = 2, the columns with centres at 48 and 80.
        const int c0 = std::max(0, static_cast<int>(std::ceil(b.xMin / tw - 0.5f)));
        const int c1 = std::min(map->width - 1, static_cast<int>(std::floor(b.xMax / tw - 0.5f)));
        const int r0 = std::max(0, static_cast<int>(std::ceil(b.yMin / th - 0.5f)));
        const int r1 = std::min(map->height - 1, static_cast<int>(std::floor(b.yMax / th - 0.5f)));
        if (b.width() > 0 && b.height() > 0) {
          for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
              const float cx = (c + 0.5f) * tw, cy = (r + 0.5f) * th;
              // The bounding box alone is too generous for a polygon, so its real outline decides,
              // in coordinates relative to the object.
              if (o.shape == ObjectShape::Polygon && !insidePolygon(o.polygon, cx - o.x, cy - o.y)) continue;
              index[static_cast<std::size_t>(r) * map->width + c].push_back(&o);
              any = true;
            }
        }
        if (!any) {  // a point, or a shape smaller than a tile: the tile under its centre
          // The clamp files objects outside the map under the nearest edge tile.
          const int c = std::clamp(static_cast<int>(std::floor((b.xMin + b.xMax) / 2 / tw)), 0, map->width - 1);
          const int r = std::clamp(static_cast<int>(std::floor((b.yMin + b.yMax) / 2 / th)), 0, map->height - 1);
          index[static_cast<std::size_t>(r) * map->width + c].push_back(&o);
        }
      }
    }
  }

  void buildDisplay() {
    root = display::newGroup(parent);
    root->name = "tileMap";
    for (const auto& ts : map->tilesets) {
      PackedSheetLayout layout;
      layout.sheetContentWidth = ts.imageWidth;
      layout.sheetContentHeight = ts.imageHeight;
      SequenceData all{"tiles", {}, 1000, 0};
      for (int i = 0; i < ts.tileCount; ++i) {
        const int c = i % ts.columns, r = i / ts.columns;
        // Cuts the tileset image into frames. With margin 1, spacing 2, 16-pixel tiles and 4
        // columns, tile 5 sits in column 1 and row 1, so its corner is at 1 + 18 = 19 both ways.
        layout.frames.push_back({ts.margin + c * (ts.tileWidth + ts.spacing), ts.margin + r * (ts.tileHeight + ts.spacing),
                                 ts.tileWidth, ts.tileHeight});
        // Frames count from 1 and tile ids from 0, so a tile shows as its id plus 1. Code that
        // calls setFrame relies on this.
        all.frames.push_back(i + 1);
      }
      sheets.push_back({newImageSheet(ts.image, layout), {std::move(all)}});
    }
    viewOfLayer.assign(map->layers.size(), -1);
    for (std::size_t i = 0; i < map->layers.size(); ++i) {
      const Layer& layer = map->layers[i];
      auto g = display::newGroup(root);
      g->name = layer.name;
      g->isVisible = layer.visible;
      g->alpha = layer.opacity;
      // Object layers get a group as well, which keeps layerGroups in step with map->layers;
      // drawObjects uses the same index for both.
      layerGroups.push_back(g);
      if (layer.kind == LayerKind::Tiles) {
        viewOfLayer[i] = static_cast<int>(views.size());
        TileLayerView v;
        v.layer = i;
        v.group = g;
        v.pools.resize(map->tilesets.size());
        views.push_back(std::move(v));
      }
      // The sprite group is created straight after its map layer, so its place among the root's
      // children follows the order of the layers in the map.
      if (isTrue(layer.properties, "spriteLayer")) {
        auto sg = display::newGroup(root);
        sg->name = "spriteLayer" + std::to_string(spriteLayers.size() + 1);
        spriteLayers.push_back({sg, levelOf(layer)});
      }
    }
    // A map that marks no sprite layer still gets one, at level 1, so that addSprite has somewhere
    // to put sprites.
    if (spriteLayers.empty()) {
      auto sg = display::newGroup(root);
      sg->name = "spriteLayer1";
      spriteLayers.push_back({sg, 1});
    }
  }

  // Assigns pooled sprites to the visible tiles of one layer. It reads left, top and camera.scale,
  // so placeCamera has to run first.
  void refreshView(TileLayerView& v) {
    const Layer& layer = map->layers[v.layer];
    const float tw = static_cast<float>(map->tileWidth), th = static_cast<float>(map->tileHeight);
    const float s = camera.scale;
    const int od = std::max(0, camera.overDraw);
    const int c0 = std::max(0, static_cast<int>(std::floor(left / tw)) - od);
    // The last column touched by the right edge. With left 40, a view of 320 at scale 2 and
    // 32-wide tiles, the edge is at 200; 200 / 32 is 6.25, rounded up to 7, less 1 gives 6.
    // overDraw widens the range on all sides, within the map.
    const int c1 = std::min(map->width - 1, static_cast<int>(std::ceil((left + viewW / s) / tw)) - 1 + od);
    const int r0 = std::max(0, static_cast<int>(std::floor(top / th)) - od);
    const int r1 = std::min(map->height - 1, static_cast<int>(std::ceil((top + viewH / s) / th)) - 1 + od);
    // Scrolling inside the same tiles needs no work here, since moving the root group carries the
    // sprites along.
    if (!v.dirty && c0 == v.c0 && c1 == v.c1 && r0 == v.r0 && r1 == v.r1) return;
    v.c0 = c0, v.c1 = c1, v.r0 = r0, v.r1 = r1;
    v.dirty = false;
    std::vector<std::size_t> used(v.pools.size(), 0);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        const std::size_t i = static_cast<std::size_t>(r) * map->width + c;
        const std::uint32_t raw = layer.gids[i];
        const std::uint32_t gid = raw & ~kGidFlipMask;
        if (gid == 0) continue;
        std::size_t t = 0;
        while (t < map->tilesets.size() && !map->tilesets[t].holds(gid)) ++t;
        if (t == map->tilesets.size()) continue;  // the loader allows no such gid
        const Tileset& ts = map->tilesets[t];
        auto& pool = v.pools[t];
        // A pool grows when it runs out and does not shrink until the map is cleared.
        if (used[t] == pool.size()) {
          auto sp = display::newSprite(v.group, sheets[t].sheet, sheets[t].sequences);
          sp->setSequence("tiles");
          pool.push_back(sp);
        }
        auto& sp = pool[used[t]++];
        sp->setFrame(static_cast<int>(gid - ts.firstGid) + 1);
        sp->x = c * tw + ts.tileWidth / 2.0f;
        sp->y = (r + 1) * th - ts.tileHeight / 2.0f;  // Tiled aligns big tiles to the cell's bottom
        // The two top bits of the raw number mirror the tile: the highest left to right, the next
        // one top to bottom.
        sp->xScale = (raw & 0x80000000u) ? -1.0f : 1.0f;
        sp->yScale = (raw & 0x40000000u) ? -1.0f : 1.0f;
        sp->alpha = v.alpha.empty() ? 1.0f : v.alpha[i];
        sp->isVisible = true;
      }
    }
    v.shown = 0;
    for (std::size_t t = 0; t < v.pools.size(); ++t) {
      v.shown += used[t];
      // Left-over sprites are hidden and kept for the next refresh.
      for (std::size_t k = used[t]; k < v.pools[t].size(); ++k) v.pools[t][k]->isVisible = false;
    }
  }

  void placeCamera() {
    if (!map) return;
    const float s = camera.scale > 0 ? camera.scale : 1;
    // A live focus overrides left and top on each call. Once the sprite is gone, the camera stays
    // where it last was.
    if (auto f = focus.lock()) {
      left = f->x - viewW / s / 2;
      top = f->y - viewH / s / 2;
    }
    if (constrain) {
      const float spanW = viewW / s, spanH = viewH / s;
      // A map narrower than the view is centred: 200 units in a view of 320 put left at -60.
      // Otherwise the view is held inside the map. Testing the size first also keeps std::clamp
      // from getting an upper limit below its lower one.
      left = mapW() <= spanW ? (mapW() - spanW) / 2 : std::clamp(left, 0.0f, mapW() - spanW);
      top = mapH() <= spanH ? (mapH() - spanH) / 2 : std::clamp(top, 0.0f, mapH() - spanH);
    }
    root->xScale = root->yScale = s;
    root->x = -left * s;
    root->y = -top * s;
  }

  // Derives the tile from the actual position, so it changes midway through a glide and follows
  // sprites that physics moves. At x = 95 with 32-wide tiles the column is 2 + 1 = 3. Positions
  // off the map count as the nearest edge tile.
  void trackTiles() {
    const float tw = static_cast<float>(map->tileWidth), th = static_cast<float>(map->tileHeight);
    for (auto& p : placed) {
      auto o = p.object.lock();
      if (!o) continue;
      p.column = std::clamp(static_cast<int>(std::floor(o->x / tw)) + 1, 1, map->width);
      p.row = std::clamp(static_cast<int>(std::floor(o->y / th)) + 1, 1, map->height);
    }
  }

  bool carriedByBody(const Object* o) const {
    if (!physics) return false;
    const auto b = physics->bodyOf(o);
    return b && physics->type(b) == physics::BodyType::Dynamic;
  }
};

TileEngine::TileEngine(const GroupPtr& parent, float viewWidth, float viewHeight) : impl_(std::make_unique<Impl>()) {
  impl_->parent = parent;
  impl_->viewW = viewWidth;
  impl_->viewH = viewHeight;
}

TileEngine::~TileEngine() { cleanup(); }

void TileEngine::enablePhysics(float gravityX, float gravityY) {
  auto& I = *impl_;
  I.gravityX = gravityX;
  I.gravityY = gravityY;
  if (!I.physics) I.physics = std::make_unique<physics::World>(physics::WorldDef{gravityX, gravityY, 30});
  else I.physics->setGravity(gravityX, gravityY);
  I.buildSolids();
}

void TileEngine::stopPhysics() {
  impl_->physics.reset();
  // The id belonged to the world just destroyed. Clearing it lets a later enablePhysics build the
  // solids again.
  impl_->solidBody = {};
}

physics::World* TileEngine::physics() { return impl_->physics.get(); }
const std::string& TileEngine::lastError() const { return impl_->lastError; }
MapHandle TileEngine::currentMap() const { return impl_->handle; }
const MapData* TileEngine::mapData() const { return impl_->map ? &*impl_->map : nullptr; }
GroupPtr TileEngine::mapGroup() const { return impl_->root; }
std::size_t TileEngine::spriteCount() const { return impl_->placed.size(); }

// If the file cannot be loaded, the present map stays as it is; the reason is logged, kept in
// lastError, and an empty handle is returned.
MapHandle TileEngine::loadMap(const std::string& assetPath) {
  auto result = loadTmx(assetPath);
  if (!result) {
    impl_->lastError = result.error;
    print(result.error);
    return {};
  }
  return loadMap(std::move(*result.map));
}

MapHandle TileEngine::loadMap(MapData data) {
  auto& I = *impl_;
  I.clearMap();
  I.lastError.clear();
  I.map = std::move(data);
  // A fresh id per load makes handles of earlier maps stale, and unloadMap ignores those.
  I.handle = {internal::nextId()};
  // buildDisplay comes first because the solids' group is created inside its root. The camera is
  // placed before the views are filled, as it decides which tiles are visible.
  I.buildDisplay();
  I.indexObjects();
  I.buildSolids();
  I.left = I.top = 0;
  I.placeCamera();
  for (auto& v : I.views) I.refreshView(v);
  return I.handle;
}

void TileEngine::unloadMap(MapHandle map) {
  if (map && map == impl_->handle) impl_->clearMap();
}

// May run more than once: the destructor calls it again after an explicit cleanup, and it then
// finds nothing left to clear.
void TileEngine::cleanup() {
  if (!impl_) return;
  impl_->clearMap();
  impl_->physics.reset();
}

void TileEngine::setCamera(const CameraDef& camera) {
  auto& I = *impl_;
  I.camera = camera;
  // Written as a negated test so that NaN is caught too; infinity needs the second check.
  if (!(I.camera.scale > 0) || !std::isfinite(I.camera.scale)) I.camera.scale = 1;
  if (!I.map) return;
  // Puts the given tile in the view's top left corner: column 5 of 32-wide tiles gives 128.
  // Without a map just the scale and overDraw have an effect later, as loadMap starts at the top
  // left corner.
  I.left = (std::clamp(camera.column, 1, I.map->width) - 1) * static_cast<float>(I.map->tileWidth);
  I.top = (std::clamp(camera.row, 1, I.map->height) - 1) * static_cast<float>(I.map->tileHeight);
  // Must come before placeCamera, which would otherwise replace the new position with that of the
  // followed sprite.
  I.focus.reset();
  I.placeCamera();
  for (auto& v : I.views) v.dirty = true, I.refreshView(v);
}

void TileEngine::constrainCamera(bool on) {
  impl_->constrain = on;
  if (impl_->map) {
    impl_->placeCamera();
    for (auto& v : impl_->views) impl_->refreshView(v);
  }
}

// A null sprite ends the following and leaves the view in place. Loading a map drops the focus, so
// set it after loadMap.
void TileEngine::focusCamera(const ObjectPtr& sprite) {
  impl_->focus = sprite;
  if (impl_->map) {
    impl_->placeCamera();
    for (auto& v : impl_->views) impl_->refreshView(v);
  }
}

Point TileEngine::cameraTopLeft() const { return {impl_->left, impl_->top}; }

bool TileEngine::addSprite(const ObjectPtr& sprite, const Placement& placement) {
  auto& I = *impl_;
  if (!sprite || sprite->isRemoved() || !I.onMap(placement.column, placement.row) || placement.layer < 1 ||
      placement.layer > static_cast<int>(I.spriteLayers.size()))
    return false;
  // Adding a sprite again moves it: the old entry goes, along with its glide and its physics body,
  // but the object itself is kept.
  if (auto* p = I.findPlaced(sprite.get())) {
    for (std::size_t i = 0; i < I.placed.size(); ++i)
      if (&I.placed[i] == p) I.dropPlaced(i, false);
  }
  I.spriteLayers[placement.layer - 1].group->insert(sprite);
  const Point c = I.tileCentre(placement.column, placement.row);
  sprite->x = c.x;
  sprite->y = c.y;
  I.placed.push_back({sprite, sprite.get(), placement.layer, placement.column, placement.row, std::nullopt});
  return true;
}

// Gives the tile as of the last update or addSprite, not one computed at the moment of the call.
std::optional<SpriteTile> TileEngine::spriteTile(const Object* sprite) const {
  for (const auto& p : impl_->placed)
    if (p.raw == sprite && !p.object.expired())
      return SpriteTile{p.column, p.row, p.spriteLayer, impl_->spriteLayers[p.spriteLayer - 1].level};
  return std::nullopt;
}

// Records a glide that update() then carries out. Refused while another glide is running, so a
// caller has to wait until isMoving is false. A target off the map is pulled to its edge, and with
// ms at 0 the sprite arrives on the next update.
bool TileEngine::moveSprite(const ObjectPtr& sprite, int column, int row, double ms, transition::Easing easing) {
  auto& I = *impl_;
  if (!sprite || !I.map) return false;
  auto* p = I.findPlaced(sprite.get());
  if (!p || p->glide || !std::isfinite(ms)) return false;
  column = std::clamp(column, 1, I.map->width);
  row = std::clamp(row, 1, I.map->height);
  const Point to = I.tileCentre(column, row);
  p->glide = Impl::Glide{sprite->x, sprite->y, to.x, to.y, runtime::getTimer(), std::max(0.0, ms), easing};
  return true;
}

bool TileEngine::isMoving(const Object* sprite) const {
  for (const auto& p : impl_->placed)
    if (p.raw == sprite) return p.glide.has_value();
  return false;
}

void TileEngine::removeSprite(const ObjectPtr& sprite, bool destroy) {
  auto& I = *impl_;
  if (!sprite) return;
  for (std::size_t i = 0; i < I.placed.size(); ++i) {
    if (I.placed[i].raw == sprite.get()) {
      I.dropPlaced(i, destroy);
      return;
    }
  }
}

GroupPtr TileEngine::spriteLayer(int layer) const {
  if (layer < 1 || layer > static_cast<int>(impl_->spriteLayers.size())) return nullptr;
  return impl_->spriteLayers[layer - 1].group;
}

// Null covers three cases: a place off the map, a level without object layers, and a tile without
// objects. A returned list is therefore never empty, and it is valid until the map is cleared.
const std::vector<const MapObject*>* TileEngine::objectsAt(int level, int column, int row) const {
  auto& I = *impl_;
  if (!I.onMap(column, row)) return nullptr;
  auto it = I.objectIndex.find(level);
  if (it == I.objectIndex.end()) return nullptr;
  const auto& at = it->second[static_cast<std::size_t>(row - 1) * I.map->width + (column - 1)];
  return at.empty() ? nullptr : &at;
}

void TileEngine::drawObjects() {
  auto& I = *impl_;
  // Draws once per map; clearMap resets the flag.
  if (!I.map || I.objectsDrawn) return;
  I.objectsDrawn = true;
  for (std::size_t i = 0; i < I.map->layers.size(); ++i) {
    const Layer& layer = I.map->layers[i];
    if (layer.kind != LayerKind::Objects) continue;
    for (const auto& o : layer.objects) {
      if (o.shape != ObjectShape::Tile || !o.visible) continue;
      const std::uint32_t gid = o.gid & ~kGidFlipMask;
      std::size_t t = 0;
      while (t < I.map->tilesets.size() && !I.map->tilesets[t].holds(gid)) ++t;
      if (t == I.map->tilesets.size()) continue;
      auto sp = display::newSprite(I.layerGroups[i], I.sheets[t].sheet, I.sheets[t].sequences);
      sp->setSequence("tiles");
      sp->setFrame(static_cast<int>(gid - I.map->tilesets[t].firstGid) + 1);
      const Tileset& ts = I.map->tilesets[t];
      // Stretches the tile to the object's size, with the sign adding the mirroring: a 16-wide
      // tile on an object 32 wide gets 2, or -2 when flipped.
      sp->xScale = (o.gid & 0x80000000u ? -1.0f : 1.0f) * o.width / ts.tileWidth;
      sp->yScale = (o.gid & 0x40000000u ? -1.0f : 1.0f) * o.height / ts.tileHeight;
      sp->x = o.x + o.width / 2;
      sp->y = o.y - o.height / 2;  // tile objects stand on their bottom-left corner
      sp->name = o.name;
    }
  }
}

// `layer` counts all map layers, object layers included, but only a tile layer is accepted. The
// fade itself advances in update().
bool TileEngine::fadeTile(int column, int row, int layer, float alpha, double ms) {
  auto& I = *impl_;
  if (!I.onMap(column, row) || layer < 1 || layer > static_cast<int>(I.map->layers.size())) return false;
  const int vi = I.viewOfLayer[layer - 1];
  if (vi < 0 || !std::isfinite(alpha) || !std::isfinite(ms)) return false;
  auto& v = I.views[vi];
  if (v.alpha.empty()) v.alpha.assign(static_cast<std::size_t>(I.map->width) * I.map->height, 1.0f);
  const std::size_t tile = static_cast<std::size_t>(row - 1) * I.map->width + (column - 1);
  // A tile has at most one fade. The new one replaces the old and starts from the alpha reached so
  // far, so the tile does not jump.
  std::erase_if(I.tileFades, [&](const Impl::TileFade& f) { return f.view == static_cast<std::size_t>(vi) && f.tile == tile; });
  I.tileFades.push_back({static_cast<std::size_t>(vi), tile, Fade{v.alpha[tile], std::clamp(alpha, 0.0f, 1.0f), runtime::getTimer(), std::max(0.0, ms)}});
  return true;
}

// Returns -1 where there is no such tile layer or place, which no real alpha can be.
float TileEngine::tileAlpha(int column, int row, int layer) const {
  auto& I = *impl_;
  if (!I.onMap(column, row) || layer < 1 || layer > static_cast<int>(I.map->layers.size())) return -1;
  const int vi = I.viewOfLayer[layer - 1];
  if (vi < 0) return -1;
  const auto& v = I.views[vi];
  return v.alpha.empty() ? 1.0f : v.alpha[static_cast<std::size_t>(row - 1) * I.map->width + (column - 1)];
}

void TileEngine::fadeMap(float alpha, double ms) {
  auto& I = *impl_;
  if (!I.root || !std::isfinite(alpha) || !std::isfinite(ms)) return;
  I.mapFade = Fade{I.root->alpha, std::clamp(alpha, 0.0f, 1.0f), runtime::getTimer(), std::max(0.0, ms)};
}

float TileEngine::mapAlpha() const { return impl_->root ? impl_->root->alpha : 1.0f; }

void TileEngine::update() {
  auto& I = *impl_;
  if (!I.map) return;
  const double now = runtime::getTimer();
  // Used for physics alone, while glides and fades read the clock directly. The first update
  // assumes one frame, and the limit of 250 ms keeps a long pause from becoming one huge step.
  const double dt = I.lastNow < 0 ? kFrameMs : std::clamp(now - I.lastNow, 0.0, 250.0);
  I.lastNow = now;
  // 1. glides: sprites without a dynamic body are placed; bodies are driven.
  std::vector<std::size_t> landing;
  for (std::size_t i = 0; i < I.placed.size(); ++i) {
    auto& p = I.placed[i];
    auto o = p.object.lock();
    if (!o || o->isRemoved()) continue;
    if (!p.glide) continue;
    const auto& g = *p.glide;
    // A glide without duration is finished at once, which also avoids dividing by zero.
    const double t = g.ms <= 0 ? 1.0 : std::clamp((now - g.start) / g.ms, 0.0, 1.0);
    const float e = static_cast<float>(transition::ease(g.easing, t));
    o->x = g.fromX + (g.toX - g.fromX) * e;
    o->y = g.fromY + (g.toY - g.fromY) * e;
    // Holds indexes into placed, so no entry may be dropped until the landings below are done.
    if (t >= 1) landing.push_back(i);
  }
  // 2. physics
  if (I.physics) I.physics->step(dt);
  // 3. glides that ran their time end on a whole tile, wherever a wall held them.
  for (auto i : landing) {
    auto& p = I.placed[i];
    auto o = p.object.lock();
    // Physics may have stopped a dynamic body short of its goal, so it settles on the centre of
    // the tile it is in now. Its velocity is cleared so that it does not drift off again. Other
    // sprites take the exact target.
    if (o && I.carriedByBody(o.get())) {
      const float tw = static_cast<float>(I.map->tileWidth), th = static_cast<float>(I.map->tileHeight);
      const int c = std::clamp(static_cast<int>(std::floor(o->x / tw)) + 1, 1, I.map->width);
      const int r = std::clamp(static_cast<int>(std::floor(o->y / th)) + 1, 1, I.map->height);
      const Point centre = I.tileCentre(c, r);
      const auto b = I.physics->bodyOf(o.get());
      I.physics->setPosition(b, centre.x, centre.y);
      I.physics->setLinearVelocity(b, 0, 0);
    } else if (o) {
      o->x = p.glide->toX;
      o->y = p.glide->toY;
    }
    p.glide.reset();
  }
  // Sprites whose objects are gone leave the map.
  for (std::size_t i = I.placed.size(); i-- > 0;)
    if (I.placed[i].object.expired() || I.placed[i].object.lock()->isRemoved()) I.dropPlaced(i, false);
  // 4. the sprites' tiles
  I.trackTiles();
  // 5. fades
  for (std::size_t k = 0; k < I.tileFades.size();) {
    auto& f = I.tileFades[k];
    auto& v = I.views[f.view];
    // The alpha table exists here because fadeTile creates it before adding a fade. `dirty` makes
    // refreshView pass the new value on even if the camera stands still.
    v.alpha[f.tile] = f.fade.at(now);
    v.dirty = true;
    // Erasing moves the next fade into slot k, so k advances only when nothing was erased.
    if (f.fade.done(now)) I.tileFades.erase(I.tileFades.begin() + static_cast<std::ptrdiff_t>(k));
    else ++k;
  }
  if (I.mapFade) {
    I.root->alpha = I.mapFade->at(now);
    if (I.mapFade->done(now)) I.mapFade.reset();
  }
  // 6. camera and drawing
  I.placeCamera();
  for (auto& v : I.views) I.refreshView(v);
}

// Counts the tile sprites in use after the last refresh, including those that overDraw adds
// outside the view.
std::size_t TileEngine::tilesShown() const {
  std::size_t n = 0;
  for (const auto& v : impl_->views) n += v.shown;
  return n;
}

}  // namespace engine::tilemap
