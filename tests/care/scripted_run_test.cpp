// Ten virtual minutes of the real game binary, driven by a script: the
// player feeds, opens and closes the battle menu, is refused an apple, the
// care tick makes the pet dirty and sick, and the player heals, cleans and
// feeds again. The save files must end holding what the feeding table, the
// care tick, medicine and cleaning predict.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/build_paths.h"
#include "tests/support/run_program.h"
#include "tests/support/stored_saves.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

using nlohmann::json;

using test::voxaBinary;

using test::readJson;

// An earlier run's files: slot 1 holds an embrik at level 3 with one
// dropping on screen and a sickness counter of 2.
void layDownSaves(const std::filesystem::path& dir) {
  test::layDownSaves(dir, {{"zindle", "embrik"}, {"level", 3}, {"EXP", 1}, {"hunger", 3}, {"happiness", 3}, {"poop", 1},
                           {"numPizza", 0}, {"sick", 2}});
}

// The pet screen stands from about 1.2 s; the buttons sit at y 1030, the
// apple at (153, 576) and the pizza at (487, 576) once the menu is in.
constexpr const char* kScript = R"(# ten minutes of care
# apple at hunger 3: hunger 4
at 3000 tap 200 1030
at 3500 tap 153 576
# pizza at hunger 4: hunger 6, pizzas 1, happiness 4
at 9000 tap 200 1030
at 9500 tap 487 576
# the battle menu opens and the battle button closes it
at 15000 tap 560 1030
at 16000 tap 560 1030
# an apple at full hunger is refused: counter 0
at 18000 tap 200 1030
at 18500 tap 153 576
# about 301 s: the care tick, hunger 5; 2 s later a second dropping, sick, counter 1
# medicine for the sick pet: happiness 0
at 310000 tap 440 1030
# cleaning: no droppings
at 312000 tap 320 1030
# pizza at hunger 5: hunger 6, pizzas 2, happiness 1
at 314000 tap 200 1030
at 314500 tap 487 576
# refused apple again: counter 0
at 322000 tap 200 1030
at 322500 tap 153 576
)";

struct RunResult {
  int status = -1;
  std::string output;
};

RunResult runVoxa(const std::filesystem::path& dataDir, const std::filesystem::path& script,
                  const std::filesystem::path& configDir, double ms) {
  const std::filesystem::path outFile = dataDir.parent_path() / "voxa-output.txt";
  std::vector<std::string> args = {voxaBinary().string(), "--headless", "--data-dir", dataDir.string(),
                                   "--script",            script.string(), "--ms",     std::to_string(static_cast<long long>(ms))};
  // A private config folder, so a user's settings never reach the run.
  RunResult result;
  result.status = test::runProgram(args, {"XDG_CONFIG_HOME=" + configDir.string()}, outFile);
  std::ifstream in(outFile);
  result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return result;
}

TEST(CareScriptedRun, TenMinutesEndWithThePredictedSaves) {
  ASSERT_TRUE(std::filesystem::exists(voxaBinary())) << "build the voxa target first: " << voxaBinary();
  test::TempDir root("voxa-care-run");
  const auto data = root / "data";
  const auto config = root / "config";
  std::filesystem::create_directories(data);
  std::filesystem::create_directories(config);
  layDownSaves(data);
  const auto script = root / "care.script";
  std::ofstream(script) << kScript;

  const RunResult run = runVoxa(data, script, config, 600000);
  ASSERT_EQ(run.status, 0) << run.output;

  const json record = readJson(data / "finalSave.txt");
  ASSERT_TRUE(record.is_object()) << run.output;
  EXPECT_EQ(record["zindle"], "embrik");
  EXPECT_EQ(record["level"], 3);
  EXPECT_EQ(record["hunger"], 6);
  EXPECT_EQ(record["happiness"], 1);
  EXPECT_EQ(record["poop"], 0);
  EXPECT_EQ(record["numPizza"], 2);
  EXPECT_EQ(record["sick"], 0);

  // The menu opened once and wrote its entry; the food menu stored the
  // mart's counts; every build stores full health.
  const json general = readJson(data / "newNewSaveArra.txt");
  ASSERT_TRUE(general.is_array());
  EXPECT_EQ(general.at(21), false);
  const json misc = readJson(data / "newSaveArray.1.1.txt");
  ASSERT_TRUE(misc.is_array());
  EXPECT_EQ(misc.at(21), 0);
  EXPECT_EQ(misc.at(22), 0);
  EXPECT_EQ(misc.at(23), 170);

  std::size_t menuLines = 0;
  for (std::size_t at = run.output.find("getNewNewSaveArray(22) = false"); at != std::string::npos;
       at = run.output.find("getNewNewSaveArray(22) = false", at + 1))
    ++menuLines;
  EXPECT_EQ(menuLines, 1u) << run.output;
}

}  // namespace
