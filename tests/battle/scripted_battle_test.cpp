// The real game binary, headless and seeded, driven by a script: from a
// stored pet the player opens the battle menu, picks "BATTLE", shakes
// during COUNT until the power is 100, and lets the battle run out. The
// save files must hold what the outcome predicts, and the same seed and
// script must give the same files twice. A pet one win short of its
// threshold evolves when it wins.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "species/lookups.h"
#include "tests/support/build_paths.h"
#include "tests/support/stored_saves.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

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

// Both battle tips are marked as shown.
void layDown(const std::filesystem::path& data, const json& pet) {
  std::filesystem::create_directories(data);
  test::layDownSaves(data, pet, {1, 2});
}

TEST(BattleScriptedRun, ABattleRunsOutAndTheFileHoldsItsOutcomeTwiceAlike) {
  ASSERT_TRUE(std::filesystem::exists(test::voxaBinary())) << test::voxaBinary();
  test::TempDir root("voxa-battle-run");
  const json pet = {{"zindle", "embrik"}, {"level", 3}, {"EXP", 0}, {"hunger", 3}, {"happiness", 3}};
  std::string files[2];
  for (int i = 0; i < 2; ++i) {
    const auto data = root / ("data" + std::to_string(i));
    layDown(data, pet);
    const test::ScriptedRun run = test::runScripted(root.path(), data, kScript, 7, 120000);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("shake 18"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("POWER_ADD = 100"), std::string::npos) << run.output;
    files[i] = test::readText(data / "finalSave.txt");

    const json record = test::readJson(data / "finalSave.txt");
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

// A "budlet" at level 9 with its bar one unit from full: any win gains level
// 10 and evolves it in the cut-scene (happiness 3 takes the "embrik"
// branch). The seeds are tried in turn until one wins; the seeded draws
// make each outcome fixed, and a lost battle leaves the pet as it was.
TEST(BattleScriptedRun, APetOneWinShortOfItsThresholdWinsAndEvolvesInTheFile) {
  test::TempDir root("voxa-battle-evolve");
  const json pet = {{"zindle", "bublet"}, {"level", 9}, {"EXP", 1990}, {"hunger", 4}, {"happiness", 3}};
  bool won = false;
  for (int seed = 1; seed <= 6 && !won; ++seed) {
    SCOPED_TRACE(seed);
    const auto data = root / ("data" + std::to_string(seed));
    layDown(data, pet);
    const test::ScriptedRun run = test::runScripted(root.path(), data, kScript, seed, 120000);
    ASSERT_EQ(run.status, 0) << run.output;
    const json record = test::readJson(data / "finalSave.txt");
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["hunger"], 3);
    if (record["zindle"] == "bublet") {  // lost
      EXPECT_EQ(record["level"], 9);
      EXPECT_EQ(record["happiness"], 2);
      continue;
    }
    won = true;
    std::printf("seed %d won the battle\n", seed);
    EXPECT_EQ(record["zindle"], "embrik");
    EXPECT_EQ(record["level"], 10);
    EXPECT_EQ(record["happiness"], 6);
    // The new form's stats at its level.
    const auto stats = species::statsAtLevel("embrik", 10);
    EXPECT_NEAR(record["speed"].get<double>(), stats.speed, 0.5);
    EXPECT_NEAR(record["power"].get<double>(), stats.power, 0.5);
    EXPECT_NEAR(record["defence"].get<double>(), stats.defence, 0.5);
    EXPECT_NEAR(record["HP"].get<double>(), stats.HP, 0.5);
  }
  EXPECT_TRUE(won) << "no seed of 1 to 6 won";
}

}  // namespace
