// Tiled reads the same maps: every generated map, exported by the Tiled
// editor itself as JSON, has the objects (tile and properties) and the
// tiles that our loader reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/platform/platform.h"
#include "tests/support/harness.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/world/map_survey.h"
#include "world/world_tables.h"

namespace {
namespace fs = std::filesystem;
using test::HarnessTest;

// Tries the PATH directories in order and returns the first entry that exists, without checking
// that it can be executed. An unset PATH gives an empty stream, so the result is the empty string,
// as when nothing matches. Empty entries are skipped.
std::string findOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "");
  std::string dir;
  while (std::getline(ss, dir, ':'))
    if (!dir.empty() && fs::exists(fs::path(dir) / program)) return (fs::path(dir) / program).string();
  return {};
}

using SpotKey = std::tuple<int, int, int, std::vector<std::pair<std::string, std::string>>>;  // id, column, row, properties

class TiledExportTest : public HarnessTest {};

TEST_F(TiledExportTest, TiledReadsTheSameObjectsAndTilesAsOurLoader) {
  const std::string tiled = findOnPath("tiled");
  // A missing editor fails the test rather than skipping it.
  ASSERT_FALSE(tiled.empty()) << "the Tiled editor is not installed (scripts/setup installs Debian's tiled)";
  test::TempDir out("voxa-tiled");
  for (const auto& area : world::worldAreas) {
    const fs::path tmx = engine::platform::assetPath(std::string(area.mapFile));
    const fs::path json = out / (std::string(area.area) + ".json");
    // The offscreen Qt platform lets the editor run without a display.
    const int status = test::runProgram({tiled, "--export-map", "json", tmx.string(), json.string()},
                                        {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + out.path().string()},
                                        out / "tiled.log");
    ASSERT_EQ(status, 0) << "tiled could not export " << tmx;
    std::ifstream in(json);
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check reports with the file's path.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << json;

    test::world_maps::Survey ours;
    std::string error;
    ASSERT_TRUE(test::world_maps::survey(std::string(area.mapFile), ours, error)) << error;
    ASSERT_EQ(doc.value("width", 0), ours.width) << area.area;
    ASSERT_EQ(doc.value("height", 0), ours.height) << area.area;
    const int tw = doc.value("tilewidth", 0), th = doc.value("tileheight", 0);
    ASSERT_EQ(tw, ours.tileWidth);

    // Sets make the order of objects irrelevant, while the object id in the key keeps two objects
    // on the same tile apart.
    std::set<SpotKey> theirs, mine;
    std::size_t layer = 0;
    for (const auto& l : doc["layers"]) {
      if (l["type"] == "tilelayer") {
        ASSERT_LT(layer, ours.tileLayers.size());
        // TMX keeps flip flags in the top bits of a tile id, so the ids need all 32 unsigned bits.
        std::vector<std::uint32_t> gids;
        for (const auto& g : l["data"]) gids.push_back(g.get<std::uint32_t>());
        EXPECT_EQ(gids, ours.tileLayers[layer]) << area.area << " layer " << layer + 1;
      } else if (l["type"] == "objectgroup") {
        for (const auto& o : l["objects"]) {
          // Properties are compared as an ordered list, and each value must be a JSON string,
          // since get throws on a number or boolean.
          std::vector<std::pair<std::string, std::string>> props;
          if (o.contains("properties"))
            for (const auto& p : o["properties"]) props.push_back({p["name"], p["value"].get<std::string>()});
          if (props.empty()) continue;
          // Our one-tile objects lie on the tile under their middle.
          const double cx = o["x"].get<double>() + o["width"].get<double>() / 2;
          const double cy = o["y"].get<double>() + o["height"].get<double>() / 2;
          // Tiles count from 1: with 64-pixel tiles, an object at x 128 and 64 wide has its middle
          // at 160, and floor(2.5) + 1 gives column 3.
          theirs.insert({o["id"].get<int>(), static_cast<int>(std::floor(cx / tw)) + 1,
                         static_cast<int>(std::floor(cy / th)) + 1, props});
        }
      }
      ++layer;
    }
    for (const auto& s : ours.spots) mine.insert({s.objectId, s.tile.x, s.tile.y, s.properties});
    EXPECT_EQ(theirs, mine) << area.area;
    // Two empty sets would compare equal, so this keeps a map without spots from passing.
    EXPECT_FALSE(mine.empty()) << area.area << " has no warp";
  }
}

}  // namespace
