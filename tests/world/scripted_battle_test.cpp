// Scripted runs of the real game binary through the world's battles and
// counters, checked in the files the runs leave: a trainer's challenge
// fought to its end; a boss battle lost, the blackout to the recorded rest
// centre and the heal there; food taken at the mart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/build_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/world/scripted_saves.h"

namespace worldtest {
namespace {

using nlohmann::json;

// The battle menu's button, then VOXA-WORLD; the world opens at about 4 s.
constexpr const char* kOpenTheWorld = "at 3000 tap 560 1030\nat 4000 tap 320 410\n";
// The A and B buttons; the arrows: up (148, 903), down (148, 1077), left
// (61, 990), right (235, 990).
constexpr const char* kTapA = " tap 560 955\n";
constexpr const char* kTapB = " tap 397 985\n";

// A once a second from `from` to `to` (each closes a box once it has typed).
std::string aEverySecond(int from, int to) {
  std::string s;
  for (int t = from; t < to; t += 1000) s += "at " + std::to_string(t) + kTapA;
  return s;
}

struct ScriptedRun {
  test::TempDir root{"voxa-world-battle-run"};
  std::filesystem::path data = root / "data";

  ScriptedRun(const ScriptedPet& pet, const json& location, bool tipsShown = true) {
    std::filesystem::create_directories(data);
    layDownSaves(data, pet, location, tipsShown);
  }
  void play(const std::string& script, double ms, int seed) {
    const test::ScriptedRun run = test::runScripted(root.path(), data, script, seed, ms);
    EXPECT_EQ(run.status, 0);
    output = run.output;
  }
  json misc() const { return readJson(data / "newSaveArray.1.1.txt"); }
  json slot1(const char* key) const {
    const json record = readJson(data / "finalSave.txt");
    return record.is_object() && record.contains(key) ? record[key] : json();
  }
  std::string log() const { return output; }
  std::string output;
};

constexpr int kHealthIndex = 23;    // slot 1's stored health, misc entry 24
constexpr int kLocationIndex = 20;  // misc entry 21

TEST(WorldScriptedBattle, ATrainerSpotsThePlayerAndTheChallengeIsFoughtToItsEnd) {
  ASSERT_TRUE(std::filesystem::exists(test::voxaBinary())) << test::voxaBinary();
  // Two tiles below trainer 40 of route3, in its sight: it walks up, and A
  // closes its line; the battle runs out with no taps on the pet.
  ScriptedRun run({.species = "brastok", .level = 20}, {{"location", "route3"}, {"x", 8}, {"y", 20}});
  run.play(std::string(kOpenTheWorld) + aEverySecond(6000, 90000), 92000, 5);
  EXPECT_NE(run.log().find("realDamage = "), std::string::npos);
  EXPECT_EQ(run.slot1("hunger"), 5);  // the battle's end ran, once
  const json misc = run.misc();
  ASSERT_TRUE(misc.is_array());
  const double health = misc.at(kHealthIndex).get<double>();
  if (run.slot1("happiness") == 6) {
    // Won: EXP gained, the wounds kept; the player stands where it was.
    EXPECT_GT(run.slot1("EXP").get<double>(), 1);
    EXPECT_GT(health, 0);
    EXPECT_LT(health, 170);
    EXPECT_EQ(misc.at(kLocationIndex).value("location", ""), "route3");
  } else {
    // Lost: one happiness less, no health left, and the blackout.
    EXPECT_EQ(run.slot1("happiness"), 5);
    EXPECT_EQ(health, 0);
    EXPECT_EQ(run.slot1("EXP"), 1);
  }
}

TEST(WorldScriptedBattle, ALostBossBattleBlacksOutToTheRecordedCentreWhereTheNurseHeals) {
  ASSERT_TRUE(std::filesystem::exists(test::voxaBinary())) << test::voxaBinary();
  // Below the cave's boss (the level-30 brastok), which sees the player at
  // once; the record names the town3 centre, where the cave's own table
  // would send the player to town2's.
  const json location = {{"location", "cave"}, {"x", 20}, {"y", 12}, {"lastRestCenter", "town3Heal"}};
  const std::string fight = std::string(kOpenTheWorld) + aEverySecond(6000, 42000);
  // The blackout lands on (6, 9): right one tile, up until the counter
  // stops the player in front of it (four tiles), then A for the greeting, A for yes, and A for the thanks.
  const std::string heal = fight +
                           "at 42000 touch began 235 990\nat 42100 touch ended 235 990\n"
                           "at 42500 touch began 148 903\nat 43400 touch ended 148 903\n"
                           "at 44000" + kTapA + "at 52000" + kTapA + "at 73000" + kTapA;
  {
    ScriptedRun lost({.species = "embrik", .level = 1}, location);
    lost.play(fight, 41500, 3);
    EXPECT_EQ(lost.misc().at(kHealthIndex), 0);
    EXPECT_EQ(lost.slot1("happiness"), 5);
    EXPECT_EQ(lost.slot1("hunger"), 5);
    EXPECT_NE(lost.misc().at(27), true);  // the boss stays unbeaten
  }
  ScriptedRun healed({.species = "embrik", .level = 1}, location);
  healed.play(heal, 75000, 3);
  const json misc = healed.misc();
  EXPECT_EQ(misc.at(kHealthIndex), 170);
  EXPECT_EQ(misc.at(kLocationIndex),
            (json{{"location", "town3Heal"}, {"x", 7}, {"y", 5}, {"lastRestCenter", "town3Heal"}}));
}

TEST(WorldScriptedBattle, FoodTakenAtTheMartIsCountedInTheMiscStore) {
  ASSERT_TRUE(std::filesystem::exists(test::voxaBinary())) << test::voxaBinary();
  // On town1's counter tile: left turns the player to the counter; A greets,
  // A (yes) opens the counter, three A take apples, down moves to the
  // pizzas, two A take pizzas, B closes, A closes the thanks.
  ScriptedRun run({}, {{"location", "town1Mart"}, {"x", 3}, {"y", 4}}, false);
  std::string script = std::string(kOpenTheWorld) + "at 6000 touch began 61 990\nat 6100 touch ended 61 990\n";
  for (int t : {6500, 11000, 11500, 12000, 12500}) script += "at " + std::to_string(t) + kTapA;
  script += "at 13000 touch began 148 1077\nat 13100 touch ended 148 1077\n";
  for (int t : {13500, 14000}) script += "at " + std::to_string(t) + kTapA;
  script += std::string("at 14500") + kTapB + "at 17000" + kTapA;
  run.play(script, 18000, 1);
  const json misc = run.misc();
  ASSERT_TRUE(misc.is_array());
  EXPECT_EQ(misc.at(21), 3);  // apples, misc entry 22
  EXPECT_EQ(misc.at(22), 2);  // pizzas, misc entry 23
}

}  // namespace
}  // namespace worldtest
