/*
 * Turns TMX text into a MapData, or into an error text that says why the map was refused. parseTmx
 * hands the text to a Parser, which reads the map's size first, then its tilesets, then its
 * layers, because each step checks its input against the results of the one before. Helpers report
 * bad input by throwing a Refusal, which unwinds to parseTmx, so no half-read map comes out. The
 * remaining functions are lookups on the parsed data, and the parser uses some of them itself
 * while it builds the map.
 */
#include "engine/tilemap/tmx.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/tilemap/layer_data.h"

namespace engine::tilemap {

// The first property of that name wins when there are duplicates. The pointer leads into props, so
// it holds only while props is left unchanged; null means absent, which differs from a present but
// empty value.
const std::string* findProperty(const Properties& props, std::string_view name) {
  for (const auto& p : props)
    if (p.name == name) return &p.value;
  return nullptr;
}

// The parser stores only tiles that carry properties, so null is the normal answer for a plain
// tile, not a sign of a bad id. localId counts from 0 within the tileset, unlike a gid.
const Properties* Tileset::tileProperties(int localId) const {
  for (const auto& t : tiles)
    if (t.id == localId) return &t.properties;
  return nullptr;
}

Bounds MapObject::box() const {
  // A tile object is anchored at its bottom-left corner, while other shapes are anchored at the
  // top-left. With y = 64 and height 32 it covers 32 to 64.
  if (shape == ObjectShape::Tile) return {x, y - height, x + width, y};
  if (shape == ObjectShape::Polygon && !polygon.empty()) {
    // Polygon points are offsets from the object's x and y. The box starts from the first point
    // rather than from zeros, so it doesn't stretch to a corner the polygon never touches.
    Bounds b{x + polygon[0].x, y + polygon[0].y, x + polygon[0].x, y + polygon[0].y};
    for (const auto& p : polygon) {
      b.xMin = std::min(b.xMin, x + p.x);
      b.yMin = std::min(b.yMin, y + p.y);
      b.xMax = std::max(b.xMax, x + p.x);
      b.yMax = std::max(b.yMax, y + p.y);
    }
    return b;
  }
  return {x, y, x + width, y + height};
}

const Tileset* MapData::tilesetFor(std::uint32_t gid) const {
  // The flip flags share the number with the tile, so they must go before the range test. A cell
  // that is 0 without its flags is empty and has no tileset.
  gid &= ~kGidFlipMask;
  if (gid == 0) return nullptr;
  for (const auto& t : tilesets)
    if (t.holds(gid)) return &t;
  return nullptr;
}

// Joins a reference to the folder of the file that holds it and folds "." and "..". From
// "maps/a/town.tmx", "../tiles/x.tsx" gives "maps/tiles/x.tsx". An empty result means refused, and
// callers must test for it.
std::string resolveAssetPath(const std::string& fromFile, const std::string& reference) {
  if (reference.empty() || reference.front() == '/' || reference.find('\\') != std::string::npos ||
      reference.find(':') != std::string::npos)
    return {};
  std::vector<std::string> parts;
  auto push = [&](const std::string& path, bool dropLast) -> bool {
    std::stringstream ss(path);
    std::string item;
    std::vector<std::string> items;
    while (std::getline(ss, item, '/')) items.push_back(item);
    // The last part of fromFile is the file's own name; what remains is the folder the reference
    // starts from.
    if (dropLast && !items.empty()) items.pop_back();
    for (const auto& it : items) {
      if (it.empty() || it == ".") continue;
      if (it == "..") {
        // Tested at each step, so a path that climbs out and comes back in, such as "../../maps/x"
        // from "maps/town.tmx", is refused too.
        if (parts.empty()) return false;  // leaves the asset folder
        parts.pop_back();
      } else {
        parts.push_back(it);
      }
    }
    return true;
  };
  if (!push(fromFile, true) || !push(reference, false) || parts.empty()) return {};
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

namespace {

// Thrown by the parsing code below and caught in parseTmx, which puts the map's path in front of
// the text.
struct Refusal {
  std::string what;
};

// Whole numbers within [lo, hi], or a refusal naming the attribute.
long intAttr(const pugi::xml_node& n, const char* name, long lo, long hi, std::optional<long> fallback = {}) {
  const auto a = n.attribute(name);
  if (!a) {
    // The fallback covers a missing attribute only. One that is present but malformed or out of
    // range is refused even when a fallback exists.
    if (fallback) return *fallback;
    throw Refusal{std::string("<") + n.name() + "> has no " + name};
  }
  const char* s = a.value();
  // strtol sets errno on overflow but doesn't clear it on success, so a stale ERANGE would refuse
  // a good number.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  // end == s catches empty text and text without digits; *end catches trailing characters, as in
  // "12px" or "1.5".
  if (end == s || *end != '\0' || errno == ERANGE || v < lo || v > hi)
    throw Refusal{std::string("<") + n.name() + "> " + name + " \"" + s + "\" is not a whole number from " +
                  std::to_string(lo) + " to " + std::to_string(hi)};
  return v;
}

float floatAttr(const pugi::xml_node& n, const char* name, float fallback) {
  const auto a = n.attribute(name);
  if (!a) return fallback;
  const char* s = a.value();
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  // strtod also accepts "nan" and "inf", which would slip through later comparisons, so they are
  // refused here along with sizes beyond 1e7.
  if (end == s || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e7)
    throw Refusal{std::string("<") + n.name() + "> " + name + " \"" + s + "\" is not a number"};
  return static_cast<float>(v);
}

Properties readProperties(const pugi::xml_node& owner) {
  Properties out;
  for (auto p : owner.child("properties").children("property")) {
    Property prop{p.attribute("name").value(), {}};
    if (prop.name.empty()) throw Refusal{"a property has no name"};
    // A value may stand in the attribute or, as for text of several lines, inside the element. An
    // attribute that is present but empty still wins.
    prop.value = p.attribute("value") ? p.attribute("value").value() : p.text().get();
    out.push_back(std::move(prop));
  }
  return out;
}

// Holds the state of one parse. path and readFile are references, so the caller's objects must
// outlive it, and since map and objectCount only grow, each parse needs a fresh Parser.
struct Parser {
  const std::string& path;
  const FileReader& readFile;
  MapData map;
  long objectCount = 0;

  void tileset(const pugi::xml_node& ref) {
    if (map.tilesets.size() >= static_cast<std::size_t>(kMaxTilesets)) throw Refusal{"too many tilesets"};
    Tileset ts;
    // Read from the map's own element, not from node: the first gid belongs to this map's use of
    // the tileset, and an external tileset file doesn't carry it.
    ts.firstGid = static_cast<std::uint32_t>(intAttr(ref, "firstgid", 1, 0x0FFFFFFF));
    // Declared outside the branch because node points into this document and is still read after
    // the branch ends.
    pugi::xml_document external;
    pugi::xml_node node = ref;
    std::string base = path;
    if (auto src = ref.attribute("source")) {
      const std::string file = resolveAssetPath(path, src.value());
      if (file.empty()) throw Refusal{std::string("tileset path \"") + src.value() + "\" leaves the asset folder"};
      // A missing reader counts as an unreadable file, so a map with only embedded tilesets parses
      // without one.
      auto text = readFile ? readFile(file) : std::nullopt;
      if (!text) throw Refusal{"cannot read tileset \"" + file + "\""};
      const auto r = external.load_buffer(text->data(), text->size());
      if (!r) throw Refusal{"tileset \"" + file + "\" is not XML: " + r.description()};
      node = external.child("tileset");
      if (!node) throw Refusal{"tileset \"" + file + "\" has no <tileset>"};
      // The image path is relative to the file that names it, which is now the tileset file and
      // not the map.
      base = file;
    }
    ts.name = node.attribute("name").value();
    ts.tileWidth = static_cast<int>(intAttr(node, "tilewidth", 1, kMaxTileSize));
    ts.tileHeight = static_cast<int>(intAttr(node, "tileheight", 1, kMaxTileSize));
    ts.spacing = static_cast<int>(intAttr(node, "spacing", 0, kMaxTileSize, 0));
    ts.margin = static_cast<int>(intAttr(node, "margin", 0, kMaxTileSize, 0));
    ts.tileCount = static_cast<int>(intAttr(node, "tilecount", 1, 1 << 20));
    ts.columns = static_cast<int>(intAttr(node, "columns", 1, 1 << 20));
    if (static_cast<std::uint64_t>(ts.firstGid) + ts.tileCount > kGidFlipMask) throw Refusal{"tileset gids overflow"};
    auto image = node.child("image");
    if (!image) throw Refusal{"tileset \"" + ts.name + "\" has no image (image collections are not supported)"};
    ts.image = resolveAssetPath(base, image.attribute("source").value());
    if (ts.image.empty()) throw Refusal{std::string("image path \"") + image.attribute("source").value() + "\" leaves the asset folder"};
    ts.imageWidth = static_cast<int>(intAttr(image, "width", 1, 1 << 16));
    ts.imageHeight = static_cast<int>(intAttr(image, "height", 1, 1 << 16));
    // Rounds up so that a partly filled last row counts: 10 tiles in 4 columns take 3 rows.
    const long rows = (ts.tileCount + ts.columns - 1) / ts.columns;
    // The margin counts on both sides, the spacing only between tiles. Four columns of 32 with
    // margin 1 and spacing 2 need 2 + 128 + 6 = 136 pixels.
    const long needW = ts.margin * 2L + ts.columns * static_cast<long>(ts.tileWidth) + (ts.columns - 1L) * ts.spacing;
    const long needH = ts.margin * 2L + rows * ts.tileHeight + (rows - 1) * ts.spacing;
    if (needW > ts.imageWidth || needH > ts.imageHeight)
      throw Refusal{"tileset \"" + ts.name + "\" holds more tiles than its image"};
    for (auto t : node.children("tile")) {
      const int id = static_cast<int>(intAttr(t, "id", 0, ts.tileCount - 1));
      auto props = readProperties(t);
      if (!props.empty()) ts.tiles.push_back({id, std::move(props)});
    }
    // Each tileset owns the gids from firstGid up to, but not including, firstGid + tileCount.
    // After one with first gid 1 and 100 tiles, 101 is accepted and 100 refused. This keeps the
    // answer of tilesetFor unique.
    for (const auto& other : map.tilesets)
      if (ts.firstGid < other.firstGid + static_cast<std::uint32_t>(other.tileCount) &&
          other.firstGid < ts.firstGid + static_cast<std::uint32_t>(ts.tileCount))
        throw Refusal{"tilesets \"" + other.name + "\" and \"" + ts.name + "\" share gids"};
    map.tilesets.push_back(std::move(ts));
  }

  void checkGid(std::uint32_t gid, const std::string& where) const {
    // Gid 0, with or without flip flags, passes as an empty cell; object code has to refuse it
    // separately.
    if ((gid & ~kGidFlipMask) != 0 && !map.tilesetFor(gid))
      throw Refusal{where + ": tile " + std::to_string(gid & ~kGidFlipMask) + " is in no tileset"};
  }

  void tileLayer(const pugi::xml_node& n, Layer& layer) {
    const long w = intAttr(n, "width", 1, kMaxMapSide, map.width);
    const long h = intAttr(n, "height", 1, kMaxMapSide, map.height);
    if (w != map.width || h != map.height) throw Refusal{"layer \"" + layer.name + "\" is not the map's size"};
    auto data = n.child("data");
    if (!data) throw Refusal{"layer \"" + layer.name + "\" has no data"};
    if (data.child("chunk")) throw Refusal{"layer \"" + layer.name + "\": chunks (infinite maps) are not supported"};
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const std::string encoding = data.attribute("encoding").value();
    const std::string compression = data.attribute("compression").value();
    std::string error;
    std::optional<std::vector<std::uint32_t>> gids;
    if (encoding == "csv") {
      if (!compression.empty()) throw Refusal{"layer \"" + layer.name + "\": CSV data cannot be compressed"};
      gids = internal::decodeCsv(data.text().get(), count, error);
    } else if (encoding == "base64") {
      gids = internal::decodeBase64Layer(data.text().get(), compression, count, error);
    } else if (encoding.empty()) {
      gids.emplace();
      for (auto t : data.children("tile")) {
        // Checked before the push, so the list can't outgrow the layer. The reset also makes the
        // length test below skip, which keeps this error text.
        if (gids->size() == count) {
          error = "more tiles than the layer holds";
          gids.reset();
          break;
        }
        gids->push_back(static_cast<std::uint32_t>(intAttr(t, "gid", 0, 0xFFFFFFFFL, 0)));
      }
      if (gids && gids->size() != count) {
        error = "layer data holds " + std::to_string(gids->size()) + " tiles, not " + std::to_string(count);
        gids.reset();
      }
    } else {
      throw Refusal{"layer \"" + layer.name + "\": unsupported encoding \"" + encoding + "\""};
    }
    if (!gids) throw Refusal{"layer \"" + layer.name + "\": " + error};
    // Turns the index into tile coordinates counted from 1 for the message: in a map 20 wide,
    // index 45 is column 6, row 3.
    for (std::size_t i = 0; i < gids->size(); ++i)
      checkGid((*gids)[i], "layer \"" + layer.name + "\" at column " + std::to_string(i % w + 1) + ", row " +
                               std::to_string(i / w + 1));
    // The gids are stored with their flip flags, so readers must mask them before comparing tile
    // numbers.
    layer.gids = std::move(*gids);
  }

  void objectLayer(const pugi::xml_node& n, Layer& layer) {
    const float mapW = static_cast<float>(map.width) * map.tileWidth;
    const float mapH = static_cast<float>(map.height) * map.tileHeight;
    for (auto o : n.children("object")) {
      // The count runs across all object layers, so the limit is for the whole map.
      if (++objectCount > kMaxObjects) throw Refusal{"too many objects"};
      MapObject obj;
      obj.id = static_cast<int>(intAttr(o, "id", 0, 0x7FFFFFFF, 0));
      obj.name = o.attribute("name").value();
      obj.type = o.attribute("type") ? o.attribute("type").value() : o.attribute("class").value();
      obj.x = floatAttr(o, "x", 0);
      obj.y = floatAttr(o, "y", 0);
      obj.width = floatAttr(o, "width", 0);
      obj.height = floatAttr(o, "height", 0);
      obj.visible = intAttr(o, "visible", 0, 1, 1) == 1;
      const std::string where = "object " + std::to_string(obj.id) + " of layer \"" + layer.name + "\"";
      if (obj.width < 0 || obj.height < 0) throw Refusal{where + " has a negative size"};
      if (floatAttr(o, "rotation", 0) != 0) throw Refusal{where + " is rotated (not supported)"};
      if (o.attribute("template")) throw Refusal{where + " uses a template (not supported)"};
      if (auto g = o.attribute("gid")) {
        obj.shape = ObjectShape::Tile;
        obj.gid = static_cast<std::uint32_t>(intAttr(o, "gid", 1, 0xFFFFFFFFL));
        checkGid(obj.gid, where);
        // checkGid lets tile 0 through, so it is refused here. Past this line tilesetFor can't
        // return null, and ts may be used without a test.
        if ((obj.gid & ~kGidFlipMask) == 0) throw Refusal{where + " has tile 0"};
        const Tileset* ts = map.tilesetFor(obj.gid);
        // A missing or zero size means the tile's natural size. It has to be filled in before
        // box() is called below.
        if (obj.width == 0) obj.width = static_cast<float>(ts->tileWidth);
        if (obj.height == 0) obj.height = static_cast<float>(ts->tileHeight);
      } else if (auto poly = o.child("polygon")) {
        obj.shape = ObjectShape::Polygon;
        std::stringstream ss(poly.attribute("points").value());
        std::string pair;
        // Points are separated by white space, each written as "x,y", for example "0,0 32,0
        // 32,32".
        while (ss >> pair) {
          const auto comma = pair.find(',');
          if (comma == std::string::npos) throw Refusal{where + " has a bad polygon point \"" + pair + "\""};
          char* e1 = nullptr;
          char* e2 = nullptr;
          const std::string xs = pair.substr(0, comma), ys = pair.substr(comma + 1);
          const double px = std::strtod(xs.c_str(), &e1), py = std::strtod(ys.c_str(), &e2);
          // The empty tests are needed because strtod on empty text stops at the terminator and
          // returns 0, so "5," would otherwise pass as (5, 0).
          if (xs.empty() || ys.empty() || *e1 || *e2 || !std::isfinite(px) || !std::isfinite(py) ||
              std::fabs(px) > 1e7 || std::fabs(py) > 1e7)
            throw Refusal{where + " has a bad polygon point \"" + pair + "\""};
          if (obj.polygon.size() >= static_cast<std::size_t>(kMaxPolygonPoints)) throw Refusal{where + " has too many points"};
          obj.polygon.push_back({static_cast<float>(px), static_cast<float>(py)});
        }
        if (obj.polygon.size() < 3) throw Refusal{where + " has a polygon of fewer than 3 points"};
      } else if (o.child("polyline")) {
        throw Refusal{where + " is a polyline (not supported)"};
      } else if (o.child("point")) {
        obj.shape = ObjectShape::Point;
      } else if (o.child("ellipse")) {
        obj.shape = ObjectShape::Ellipse;
      }
      // Measured with box(), so a tile object is judged by its area above y and a polygon by its
      // points. Half a unit of slack allows for rounding: on a map 320 wide, a right edge at 320.5
      // passes and 321 is refused.
      const Bounds b = obj.box();
      constexpr float kSlack = 0.5f;
      if (b.xMin < -kSlack || b.yMin < -kSlack || b.xMax > mapW + kSlack || b.yMax > mapH + kSlack)
        throw Refusal{where + " lies outside the map"};
      obj.properties = readProperties(o);
      layer.objects.push_back(std::move(obj));
    }
  }

  // Flattens groups: their layers join the one list in document order, which is the draw order.
  // The map itself is depth 0, so eight nested groups pass and a ninth is refused.
  void layers(const pugi::xml_node& parent, int depth) {
    if (depth > 8) throw Refusal{"layer groups nest too deep"};
    for (auto n : parent.children()) {
      const std::string kind = n.name();
      if (kind == "group") {
        layers(n, depth + 1);
        continue;
      }
      if (kind != "layer" && kind != "objectgroup") continue;
      if (map.layers.size() >= static_cast<std::size_t>(kMaxLayers)) throw Refusal{"too many layers"};
      Layer layer;
      layer.kind = kind == "layer" ? LayerKind::Tiles : LayerKind::Objects;
      layer.name = n.attribute("name").value();
      layer.visible = intAttr(n, "visible", 0, 1, 1) == 1;
      layer.opacity = std::clamp(floatAttr(n, "opacity", 1), 0.0f, 1.0f);
      layer.properties = readProperties(n);
      // Name and properties are already set, so refusals can name the layer. It joins the map only
      // once its contents have been read in full.
      if (layer.kind == LayerKind::Tiles) tileLayer(n, layer);
      else objectLayer(n, layer);
      map.layers.push_back(std::move(layer));
    }
  }

  void run(std::string_view xml) {
    pugi::xml_document doc;
    const auto r = doc.load_buffer(xml.data(), xml.size());
    if (!r) throw Refusal{std::string("not XML: ") + r.description() + " at byte " + std::to_string(r.offset)};
    auto m = doc.child("map");
    if (!m) throw Refusal{"no <map> element"};
    const std::string orientation = m.attribute("orientation").value();
    if (orientation != "orthogonal") throw Refusal{"orientation \"" + orientation + "\" is not orthogonal"};
    if (intAttr(m, "infinite", 0, 1, 0) == 1) throw Refusal{"infinite maps are not supported"};
    map.path = path;
    map.width = static_cast<int>(intAttr(m, "width", 1, kMaxMapSide));
    map.height = static_cast<int>(intAttr(m, "height", 1, kMaxMapSide));
    // The sides are limited one by one above; this also limits their product, which decides how
    // much each tile layer holds.
    if (static_cast<long>(map.width) * map.height > kMaxMapTiles) throw Refusal{"the map is too large"};
    map.tileWidth = static_cast<int>(intAttr(m, "tilewidth", 1, kMaxTileSize));
    map.tileHeight = static_cast<int>(intAttr(m, "tileheight", 1, kMaxTileSize));
    map.properties = readProperties(m);
    // All tilesets come before any layer, wherever they stand in the file, because checking gids
    // and sizing tile objects need them complete.
    for (auto t : m.children("tileset")) tileset(t);
    // Orders the tilesets by gid range whatever their order in the file. It must happen before the
    // layers are read, since sorting moves the tilesets that tilesetFor points to.
    std::sort(map.tilesets.begin(), map.tilesets.end(),
              [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
    layers(m, 0);
  }
};

}  // namespace

// Exactly one outcome is filled in: the map on success, the error text on a refusal. Only Refusal
// is caught; other exceptions, such as running out of memory, pass on to the caller.
LoadResult parseTmx(std::string_view xml, const std::string& path, const FileReader& readFile) {
  LoadResult out;
  Parser p{path, readFile, {}};
  try {
    p.run(xml);
    out.map = std::move(p.map);
  } catch (const Refusal& r) {
    out.error = "Map " + path + ": " + r.what;
  }
  return out;
}

}  // namespace engine::tilemap
