// A scripted walk of the real game binary from saves that never saw the
// world: open it from the battle menu, walk out of the start room, down the
// stairs, out of the house into town1, into the mart and out, and onto
// route1, then leave. Each run stops at a later time; the location in the
// misc file names each area in turn, and the last tile is the script's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/build_paths.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/world/scripted_saves.h"

namespace {

using nlohmann::json;
using worldtest::layDownSaves;
using worldtest::readJson;

// The arrows: up (148, 903), down (148, 1077), left (61, 990); a press for
// k tiles is released 100 ms before the k-th move ends. A warp's change takes
// 800 ms. The exit bar is at (576, 806).
constexpr const char* kScript = R"(# open the battle menu, then VOXA-WORLD
at 3000 tap 560 1030
at 4000 tap 320 410
# startRoom
at 6000 touch began 148 903
at 6100 touch ended 148 903
at 6350 touch began 61 990
at 6850 touch ended 61 990
at 7100 touch began 148 903
at 7200 touch ended 148 903
# startHouse
at 8450 touch began 148 1077
at 9350 touch ended 148 1077
# town1
at 10600 touch began 148 1077
at 11100 touch ended 148 1077
at 11350 touch began 61 990
at 15650 touch ended 61 990
at 15900 touch began 148 903
at 16000 touch ended 148 903
# town1Mart
at 17250 touch began 148 1077
at 17350 touch ended 148 1077
# town1
at 18600 touch began 61 990
at 19100 touch ended 61 990
at 19350 touch began 148 903
at 20650 touch ended 148 903
at 20900 touch began 61 990
at 21800 touch ended 61 990
# route1
at 23050 touch began 61 990
at 23950 touch ended 61 990
# leave the world
at 24500 tap 576 806
)";

struct Checkpoint {
  double ms;
  const char* area;
};
// After the first presses in each area.
constexpr Checkpoint kCheckpoints[] = {{6350, "startRoom"}, {9600, "startHouse"}, {11350, "town1"},
                                       {17600, "town1Mart"}, {19350, "town1"},     {24200, "route1"}};

json locationAfter(const test::TempDir& root, const std::string& name, double ms) {
  const auto data = root / name;
  const auto config = root / "config";
  std::filesystem::create_directories(data);
  std::filesystem::create_directories(config);
  layDownSaves(data);
  const auto script = root / "walk.script";
  if (!std::filesystem::exists(script)) std::ofstream(script) << kScript;
  const int status = test::runProgram({test::voxaBinary().string(), "--headless", "--data-dir", data.string(), "--script",
                                       script.string(), "--ms", std::to_string(static_cast<long long>(ms))},
                                      {"XDG_CONFIG_HOME=" + config.string()}, root / (name + ".log"));
  EXPECT_EQ(status, 0) << name;
  const json misc = readJson(data / "newSaveArray.1.1.txt");
  return misc.is_array() && misc.size() > 20 ? misc.at(20) : json();
}

TEST(WorldScriptedWalk, FromTheStartRoomOntoRoute1) {
  ASSERT_TRUE(std::filesystem::exists(test::voxaBinary())) << test::voxaBinary();
  test::TempDir root("voxa-world-walk");
  int n = 0;
  for (const auto& c : kCheckpoints) {
    const json loc = locationAfter(root, "run" + std::to_string(++n), c.ms);
    ASSERT_TRUE(loc.is_object()) << "at " << c.ms << " ms: " << loc.dump();
    EXPECT_EQ(loc.value("location", ""), c.area) << "at " << c.ms << " ms";
  }
  // After the exit, the pet screen's rebuild has written the last tile reached.
  const json last = locationAfter(root, "final", 26000);
  EXPECT_EQ(last, (json{{"location", "route1"}, {"x", 64}, {"y", 8}}));
  const json general = readJson(root / "final" / "newNewSaveArra.txt");
  ASSERT_TRUE(general.is_array());
  EXPECT_EQ(general.at(18), true);  // worldVisited
}

}  // namespace
