// A first run of the built game binary from an empty data folder, driven by
// first_run_script.txt: the intro plays out, the third starter is chosen,
// its egg hatches, the background is changed in the settings and a second
// pet is added. The three save files must then hold what that run leaves.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "species/lookups.h"
#include "tests/support/build_paths.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace firstrun {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr double kRunMs = 47000;

using test::voxaBinary;
fs::path screenshotDir() { return test::screenshotDir("firstrun"); }

json readJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

std::string readText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const fs::path& log) {
  return test::runProgram(args, extraEnv, log);
}

TEST(ScriptedFirstRun, FromAnEmptyDataFolderToTwoPetsAndARedBackground) {
  const fs::path binary = voxaBinary();
  ASSERT_TRUE(fs::exists(binary)) << "the game binary is built next to tests/: " << binary;
  test::TempDir data("voxa-firstrun-data");
  test::TempDir config("voxa-firstrun-config");
  const fs::path script = fs::path(VOXA_SOURCE_DIR) / "tests" / "firstrun" / "first_run_script.txt";
  const fs::path shots = screenshotDir();
  const fs::path log = data.path().parent_path() / (data.path().filename().string() + ".log");

  const int status = run({binary.string(), "--headless", "--data-dir", data.path().string(), "--script",
                          script.string(), "--ms", std::to_string(static_cast<int>(kRunMs)), "--screenshot",
                          "15000:" + (shots / "run_starter_three.png").string(), "--screenshot",
                          "19000:" + (shots / "run_egg.png").string(), "--screenshot",
                          "31000:" + (shots / "run_hatched.png").string(), "--screenshot",
                          "35900:" + (shots / "run_background_picker.png").string(), "--screenshot",
                          "43900:" + (shots / "run_new_pet_beam.png").string(), "--screenshot",
                          "46900:" + (shots / "run_end.png").string()},
                         {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                          "XDG_CONFIG_HOME=" + config.path().string()},
                         log);
  const std::string console = readText(log);
  fs::remove(log);
  ASSERT_EQ(status, 0) << console;

  // The intro played out (no touch skipped it); the egg came, then its baby.
  EXPECT_NE(console.find("finished!!"), std::string::npos) << console;
  EXPECT_EQ(console.find("touched"), std::string::npos);
  EXPECT_NE(console.find("save zindle evolution line = false"), std::string::npos);
  const auto egg = console.find("getSequenceData = eggSequenceData");
  const auto baby = console.find("getSequenceData = driftleSequenceData");
  ASSERT_NE(egg, std::string::npos) << console;
  ASSERT_NE(baby, std::string::npos) << console;
  EXPECT_LT(egg, baby);

  // The main record: slot 1 holds the hatched starter, slot 2 the new egg,
  // which is current; the background is red; the stats are the new egg's at
  // level 0, computed before its level was set.
  const json main = readJson(data / "finalSave.txt");
  ASSERT_TRUE(main.is_object()) << readText(data / "finalSave.txt");
  EXPECT_EQ(main["save"], 2);
  EXPECT_EQ(main["zindle"], "driftle");
  EXPECT_EQ(main["level"], 1);
  EXPECT_EQ(main["zindle2"], "nibboEgg");
  EXPECT_EQ(main["level2"], 1);
  EXPECT_EQ(main["bgColor"], "colorBackgrounds/red.png");
  EXPECT_EQ(main["buttonColor"], "nothing");
  EXPECT_EQ(main["sound"], true);
  for (const char* key : {"EXP", "EXP2"}) EXPECT_EQ(main[key], 1) << key;
  for (const char* key : {"hunger", "happiness", "poop", "sick", "numPizza", "numApple", "hunger2", "happiness2",
                          "poop2", "sick2", "numPizza2", "numApple2"})
    EXPECT_EQ(main[key], 0) << key;
  for (int slot = 3; slot <= 16; ++slot) EXPECT_EQ(main["zindle" + std::to_string(slot)], "nothing") << slot;
  EXPECT_EQ(main["time5"], 0);  // the sixteen slots reached the file
  const species::StatBlock stats = species::statsAtLevel("nibboEgg", 0);
  EXPECT_DOUBLE_EQ(main["speed"].get<double>(), stats.speed);
  EXPECT_DOUBLE_EQ(main["power"].get<double>(), stats.power);
  EXPECT_DOUBLE_EQ(main["defence"].get<double>(), stats.defence);
  EXPECT_DOUBLE_EQ(main["HP"].get<double>(), stats.HP);

  // The general array: 60 entries; the settings were opened (13), the
  // starter stored its line flag (16), and leaving stored the time (23).
  const json general = readJson(data / "newNewSaveArra.txt");
  ASSERT_TRUE(general.is_array());
  ASSERT_EQ(general.size(), 60u);
  for (std::size_t i = 1; i <= 60; ++i) {
    const json& v = general[i - 1];
    if (i == 13) {
      EXPECT_EQ(v, true);
    } else if (i == 23) {
      EXPECT_TRUE(v.is_number_integer() || v == false) << v;
    } else {
      EXPECT_EQ(v, false) << "general entry " << i;
    }
  }

  // The misc array grew from 30 to 32: both pets' health is full (24, 25),
  // the gear tip was shown (9), the settings marked entry 32, and 31 is the
  // hole between.
  const json misc = readJson(data / "newSaveArray.1.1.txt");
  ASSERT_TRUE(misc.is_array());
  ASSERT_EQ(misc.size(), 32u);
  for (std::size_t i = 1; i <= 32; ++i) {
    const json& v = misc[i - 1];
    if (i == 24 || i == 25) {
      EXPECT_EQ(v, 170) << "misc entry " << i;
    } else if (i == 9) {
      EXPECT_EQ(v, true);
    } else if (i == 31) {
      EXPECT_TRUE(v.is_null()) << v;
    } else {
      EXPECT_EQ(v, false) << "misc entry " << i;
    }
  }
}

}  // namespace
}  // namespace firstrun
