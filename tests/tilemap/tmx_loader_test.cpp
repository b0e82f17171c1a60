/*
 * Feeds TMX text to the map parser and checks the result: equal tiles from each encoding tried,
 * external tilesets and objects, refusals with their messages, and the resolving of asset paths.
 * Most maps come from the fixture's tmx, spoiled through a bad spec field or by swapped where a
 * refusal is wanted. parse hands the parser a file reader backed by an in-memory map, so a test
 * supplies external tilesets as strings.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <map>
#include <string>

#include "engine/tilemap/tmx.h"
#include "tests/tilemap/map_fixture.h"

namespace {
using namespace engine::tilemap;
using namespace test::maps;

// Twelve gids fill the fixture's default 4 x 3 map. They cover 0, the empty cell, and 1 to 4, the
// full range of the default tileset.
const std::vector<int> kGrid = {1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2};  // 4 x 3

LoadResult parse(const std::string& xml, std::map<std::string, std::string> files = {}) {
  // The reader is asked for paths already resolved against map/test.tmx, so the keys in files must
  // be full ones such as "map/sets/ext.tsx". A path without an entry gives nullopt, which stands
  // for a file that cannot be read.
  return parseTmx(xml, "map/test.tmx", [files](const std::string& path) -> std::optional<std::string> {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
  });
}

// Replaces the first match only. Without a match the text comes back unchanged, so a refusal case
// built on it would hold a good map and fail its EXPECT_FALSE.
std::string swapped(std::string s, const std::string& from, const std::string& to) {
  const auto at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

std::vector<std::uint32_t> gridGids() { return {kGrid.begin(), kGrid.end()}; }

TEST(TmxLoader, EveryLayerEncodingReadsTheSameTiles) {
  const std::string raw = littleEndian(gridGids());
  const std::string gzip = [&] {
    // The same bytes in a gzip wrapper: zlib's deflate with a gzip header.
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(256, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // One call with Z_FINISH is enough because the 48 input bytes (12 gids of 4 bytes) fit easily
    // in the 256-byte buffer. A much larger grid would need a larger buffer or a loop.
    deflate(&z, Z_FINISH);
    // avail_out now holds the unused room, so the difference is the compressed length.
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
  }();
  std::string xmlTiles = "<data>";
  for (int g : kGrid) xmlTiles += "<tile gid=\"" + std::to_string(g) + "\"/>";
  xmlTiles += "</data>";
  // The base64 case has line breaks and spaces around its text, as an indented map file has, so
  // the parser must cope with them.
  const std::pair<const char*, std::string> cases[] = {
      {"csv", csv(kGrid)},
      {"base64", "<data encoding=\"base64\">\n   " + base64(raw) + "\n  </data>"},
      {"zlib", "<data encoding=\"base64\" compression=\"zlib\">" + base64(zlib(raw)) + "</data>"},
      {"gzip", "<data encoding=\"base64\" compression=\"gzip\">" + base64(gzip) + "</data>"},
      {"xml", xmlTiles},
  };
  for (const auto& [name, data] : cases) {
    auto r = parse(tmx({.layerData = {data}}));
    // This has to be an ASSERT: the lines below dereference r.map, which a refused map does not
    // provide.
    ASSERT_TRUE(r) << name << ": " << r.error;
    EXPECT_EQ(r.map->layers.at(0).gids, gridGids()) << name;
    EXPECT_EQ(r.map->width, 4);
    EXPECT_EQ(r.map->tileWidth, 64);
  }
}

TEST(TmxLoader, ExternalTilesetsObjectsAndProperties) {
  // Four tiles from firstgid 5 cover gids 5 to 8. The property sits on local id 3, which is gid 8.
  const std::string tsx =
      "<?xml version=\"1.0\"?><tileset name=\"ext\" tilewidth=\"64\" tileheight=\"64\" tilecount=\"4\" columns=\"2\">"
      "<image source=\"pics/ext.png\" width=\"128\" height=\"128\"/>"
      "<tile id=\"3\"><properties><property name=\"solid\" value=\"true\"/></properties></tile></tileset>";
  // One object for each shape: a plain rectangle, a tile (it has a gid), a polygon and a point.
  // The "note" property carries its value as element text instead of an attribute, the TMX form
  // for text with line breaks.
  const std::string objects =
      "<object id=\"1\" name=\"door\" x=\"64\" y=\"0\" width=\"64\" height=\"64\">"
      "<properties><property name=\"town1Exit\" value=\"true\"/><property name=\"note\">two\nlines</property></properties></object>"
      "<object id=\"2\" x=\"0\" y=\"128\" width=\"64\" height=\"64\" gid=\"5\"/>"
      "<object id=\"3\" x=\"128\" y=\"64\"><polygon points=\"0,0 64,0 64,64\"/></object>"
      "<object id=\"4\" x=\"10\" y=\"20\"><point/></object>";
  // Setting tileset replaces the default one, so the embedded set is added back by hand for gids 1
  // to 4, which the grid uses.
  auto r = parse(tmx({.layerData = {csv(kGrid)},
                      .objects = objects,
                      .tileset = embeddedTileset(1) + "<tileset firstgid=\"5\" source=\"sets/ext.tsx\"/>"}),
                 {{"map/sets/ext.tsx", tsx}});
  ASSERT_TRUE(r) << r.error;
  const auto& m = *r.map;
  ASSERT_EQ(m.tilesets.size(), 2u);
  EXPECT_EQ(m.tilesets[1].image, "map/sets/pics/ext.png");  // relative to the .tsx
  EXPECT_EQ(m.tilesets[0].image, "map/tiles.png");
  ASSERT_NE(m.tilesets[1].tileProperties(3), nullptr);
  // Gid 8 is the last of the second set (5 + 4 - 1), and 9 is the first that belongs to none.
  EXPECT_EQ(m.tilesetFor(8), &m.tilesets[1]);
  EXPECT_EQ(m.tilesetFor(9), nullptr);
  // tmx writes the object group after the tile layers, so with one tile layer the objects are in
  // layers[1].
  ASSERT_EQ(m.layers.size(), 2u);
  const auto& objs = m.layers[1].objects;
  ASSERT_EQ(objs.size(), 4u);
  EXPECT_EQ(*findProperty(objs[0].properties, "town1Exit"), "true");
  EXPECT_EQ(*findProperty(objs[0].properties, "note"), "two\nlines");
  EXPECT_EQ(objs[1].shape, ObjectShape::Tile);
  // A tile object stands on its bottom-left corner: its box is the row above y.
  EXPECT_FLOAT_EQ(objs[1].box().yMin, 64);
  EXPECT_FLOAT_EQ(objs[1].box().yMax, 128);
  EXPECT_EQ(objs[2].shape, ObjectShape::Polygon);
  EXPECT_EQ(objs[2].polygon.size(), 3u);
  EXPECT_EQ(objs[3].shape, ObjectShape::Point);
}

TEST(TmxLoader, BadMapsAreRefusedWithAMessageNamingTheFile) {
  const std::string good = tmx({.layerData = {csv(kGrid)}});
  std::string zlibBroken = zlib(littleEndian(gridGids()));
  // The changed byte lies past the two-byte zlib header, so the stream still looks like zlib and
  // the damage shows only while inflating.
  zlibBroken[zlibBroken.size() / 2] ^= 0x5A;
  // Each case names the defect, gives the map and a fragment its message must contain. Some follow
  // from sums: "abcd" is four bytes and so one tile; object 7 ends at 250 + 64 = 314 on a map 256
  // wide; a 128 x 128 image holds four 64-unit tiles, not 40. The swapped cases depend on the
  // exact attribute text and order that tmx writes, so a change there must be made here too.
  const struct {
    const char* what;
    std::string xml;
    const char* says;
  } cases[] = {
      {"truncated", good.substr(0, good.size() / 2), "not XML"},
      {"empty", "", "not XML"},
      {"no map", "<tileset/>", "no <map>"},
      {"isometric", swapped(good, "orthogonal", "isometric"), "not orthogonal"},
      {"gid in no tileset", tmx({.layerData = {csv({1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 9})}}), "tile 9 is in no tileset"},
      {"too few tiles", tmx({.layerData = {csv({1, 2, 3})}}), "holds 3 tiles, not 12"},
      {"too many tiles", tmx({.layerData = {csv(std::vector<int>(13, 1))}}), "more tiles"},
      {"bad csv", tmx({.layerData = {"<data encoding=\"csv\">1,2,x</data>"}}), "bad character"},
      {"gid too large", tmx({.layerData = {"<data encoding=\"csv\">99999999999</data>"}}), "too large"},
      {"huge width", tmx({.width = 100000, .layerData = {csv(kGrid)}}), "width \"100000\""},
      {"huge area", tmx({.width = 4096, .height = 4096, .layerData = {}}), "too large"},
      {"negative tile size", tmx({.tile = -64, .layerData = {csv(kGrid)}}), "tilewidth"},
      {"bad base64", tmx({.layerData = {"<data encoding=\"base64\">AAA*AAA=</data>"}}), "bad base64"},
      {"base64 short", tmx({.layerData = {"<data encoding=\"base64\">" + base64("abcd") + "</data>"}}), "holds 1 tiles"},
      {"bad zlib", tmx({.layerData = {"<data encoding=\"base64\" compression=\"zlib\">" + base64(zlibBroken) + "</data>"}}), "bad zlib"},
      {"zlib of the wrong size",
       tmx({.layerData = {"<data encoding=\"base64\" compression=\"zlib\">" + base64(zlib(littleEndian({1, 2}))) + "</data>"}}),
       "bad zlib"},
      {"zstd", tmx({.layerData = {"<data encoding=\"base64\" compression=\"zstd\">AAAA</data>"}}), "unsupported compression"},
      {"object outside", tmx({.layerData = {csv(kGrid)}, .objects = "<object id=\"7\" x=\"250\" y=\"0\" width=\"64\" height=\"64\"/>"}),
       "object 7 of layer \"objects\" lies outside the map"},
      {"object far outside", tmx({.layerData = {csv(kGrid)}, .objects = "<object id=\"8\" x=\"1e30\" y=\"0\"/>"}), "not a number"},
      {"tile object with a bad gid", tmx({.layerData = {csv(kGrid)}, .objects = "<object id=\"9\" x=\"0\" y=\"64\" gid=\"77\"/>"}),
       "tile 77 is in no tileset"},
      {"bad polygon", tmx({.layerData = {csv(kGrid)}, .objects = "<object id=\"5\" x=\"0\" y=\"0\"><polygon points=\"0,0 1\"/></object>"}),
       "bad polygon point"},
      {"tileset escaping the assets", tmx({.layerData = {csv(kGrid)}, .tileset = "<tileset firstgid=\"1\" source=\"../../etc/x.tsx\"/>"}),
       "leaves the asset folder"},
      {"missing tileset file", tmx({.layerData = {csv(kGrid)}, .tileset = "<tileset firstgid=\"1\" source=\"none.tsx\"/>"}),
       "cannot read tileset"},
      {"tileset bigger than its image",
       tmx({.layerData = {csv(kGrid)},
            .tileset = "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"64\" tileheight=\"64\" tilecount=\"40\" columns=\"2\">"
                       "<image source=\"t.png\" width=\"128\" height=\"128\"/></tileset>"}),
       "more tiles than its image"},
      {"layer of another size",
       swapped(good, "name=\"layer1\" width=\"4\"", "name=\"layer1\" width=\"5\""),
       "not the map's size"},
      {"infinite", swapped(good, "infinite=\"0\"", "infinite=\"1\""), "infinite"},
  };
  for (const auto& c : cases) {
    auto r = parse(c.xml);
    EXPECT_FALSE(r) << c.what;
    // rfind with position 0 can match only at the very start, so this tests for a prefix. The
    // checks are EXPECTs, so one failing case does not hide the others.
    EXPECT_EQ(r.error.rfind("Map map/test.tmx: ", 0), 0u) << c.what << ": " << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
  }
}

// Paths are resolved from the folder of the first argument. "map/" is one level deep, so a single
// ".." lands in the asset root, while two would climb above it and are refused, as are absolute
// paths and drive letters.
TEST(TmxLoader, AssetPathsStayInsideTheAssetFolder) {
  EXPECT_EQ(resolveAssetPath("map/a.tmx", "tiles.tsx"), "map/tiles.tsx");
  EXPECT_EQ(resolveAssetPath("map/a.tmx", "../pics/t.png"), "pics/t.png");
  EXPECT_EQ(resolveAssetPath("map/a.tmx", "./x/./y.png"), "map/x/y.png");
  EXPECT_EQ(resolveAssetPath("map/a.tmx", "../../t.png"), "");
  EXPECT_EQ(resolveAssetPath("map/a.tmx", "/etc/passwd"), "");
  EXPECT_EQ(resolveAssetPath("map/a.tmx", "C:\\x.png"), "");
  EXPECT_EQ(resolveAssetPath("", "map/startRoom.tmx"), "map/startRoom.tmx");
}

}  // namespace
