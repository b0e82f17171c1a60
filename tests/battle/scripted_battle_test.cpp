// The real game binary, headless and seeded, driven by a script: from a
// stored pet the player opens the battle menu, picks "BATTLE", shakes
// during COUNT until the power is 100, and lets the battle run out. The
// save files must hold what the outcome predicts, and the same seed and
// script must give the same files twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/build_paths.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

json readJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Slot 1 holds the pet; both battle tips are marked as shown.
void layDownSaves(const std::filesystem::path& dir, const json& pet) {
  json record = {{"save", 1},    {"speed", 0},           {"power", 0},  {"defence", 0},
                 {"HP", 0},      {"bgColor", "nothing"}, {"buttonColor", "nothing"},
                 {"sound", false}, {"time2", 0},         {"time3", 0},  {"settingsClicked", 0},
                 {"alert1", false}, {"alert2", false}};
  const std::pair<const char*, json> families[] = {{"zindle", "nothing"}, {"level", 0},    {"EXP", 0},
                                                   {"hunger", 0},         {"happiness", 0}, {"poop", 0},
                                                   {"numPizza", 0},       {"numApple", 0}, {"sick", 0}};
  for (int slot = 1; slot <= 4; ++slot)
    for (const auto& [family, value] : families)
      record[slot == 1 ? std::string(family) : family + std::to_string(slot)] = value;
  record.update(pet);
  std::ofstream(dir / "finalSave.txt") << record.dump();
  std::ofstream(dir / "newNewSaveArra.txt") << json(std::vector<bool>(60, false)).dump();
  json misc = json(std::vector<bool>(30, false));
  misc[0] = true;  // entry 1: the dodge tip was shown
  misc[1] = true;  // entry 2: the shake tip
  std::ofstream(dir / "newSaveArray.1.1.txt") << misc.dump();
}

// The pet screen stands from about 1.2 s. The battle button sits at
// (560, 1030); the menu's "BATTLE" at (320, 630) once it is in. COUNT opens
// about 4.8 s after "BATTLE" and lasts 5 s; a scripted shake is a burst of
// three counted samples, so six of them give the power 100.
constexpr const char* kScript = R"(# an offline battle
at 3000 tap 560 1030
at 3500 tap 320 630
at 9500 shake
at 9800 shake
at 10100 shake
at 10400 shake
at 10700 shake
at 11000 shake
)";

struct RunResult {
  int status = -1;
  std::string output;
};

RunResult runVoxa(const std::filesystem::path& root, const std::filesystem::path& data, int seed, double ms,
            const std::vector<std::string>& extra = {}) {
  const auto script = root / "battle.script";
  std::ofstream(script) << kScript;
  const auto config = root / "config";
  std::filesystem::create_directories(config);
  std::vector<std::string> args = {test::voxaBinary().string(), "--headless", "--data-dir", data.string(),
                                   "--script", script.string(), "--seed", std::to_string(seed),
                                   "--ms", std::to_string(static_cast<long long>(ms))};
  args.insert(args.end(), extra.begin(), extra.end());
  RunResult run;
  const auto out = root / ("output-" + data.filename().string() + ".txt");
  run.status = test::runProgram(args, {"XDG_CONFIG_HOME=" + config.string()}, out);
  run.output = readText(out);
  return run;
}

TEST(BattleScriptedRun, ABattleRunsOutAndTheFileHoldsItsOutcomeTwiceAlike) {
  ASSERT_TRUE(std::filesystem::exists(test::voxaBinary())) << test::voxaBinary();
  test::TempDir root("voxa-battle-run");
  const json pet = {{"zindle", "embrik"}, {"level", 3}, {"EXP", 0}, {"hunger", 3}, {"happiness", 3}};
  std::string files[2];
  for (int i = 0; i < 2; ++i) {
    const auto data = root / ("data" + std::to_string(i));
    std::filesystem::create_directories(data);
    layDownSaves(data, pet);
    const RunResult run = runVoxa(root.path(), data, 7, 120000);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("shake 18"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("POWER_ADD = 100"), std::string::npos) << run.output;
    files[i] = readText(data / "finalSave.txt");

    const json record = readJson(data / "finalSave.txt");
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["zindle"], "embrik");
    EXPECT_EQ(record["hunger"], 2);  // one less after every battle
    const bool lost = record["happiness"] == 2;
    if (lost) {
      EXPECT_EQ(record["level"], 3);
      EXPECT_EQ(record["EXP"], 0);
    } else {
      // A win: the EXP of one award over a "sprigo" to "valorim" foe
      // (300 to 1400), at 3000 a level for this "fledgar".
      EXPECT_EQ(record["happiness"], 3);
      const double total = (record["level"].get<double>() - 3) * 3000 + record["EXP"].get<double>();
      EXPECT_GE(total, 300 - 10);
      EXPECT_LE(total, 1400);
    }
  }
  EXPECT_EQ(files[0], files[1]);
}

}  // namespace
