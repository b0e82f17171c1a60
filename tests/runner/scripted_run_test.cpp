// The real game binary, headless and seeded, plays each level of the runner
// from a stored pet: the battle menu's "VOXA-DASH", a drag through the level
// select to the level's card, and taps as jumps until the run is over. The
// files must then hold the award of the tier of the last segment the run
// reached (its console names each segment), the happiness of a loss or of a
// finish, and "time3" only after a finish. Stored schedules of inputs
// finish each level, and the loss panel takes the player out of a lost
// run's evolution.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "battle/exp_award.h"
#include "runner/level_plan.h"
#include "species/lookups.h"
#include "tests/support/build_paths.h"
#include "tests/support/stored_saves.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

// The pet screen stands from about 1.2 s. The battle button sits at
// (560, 1030) and the menu's "VOXA-DASH" at (320, 520) once it is in; the
// select is in 800 ms later, its card's square at (320, 576). A slow drag of
// 600 units to the left brings the next card in (held still before the
// release, so it does not fling). The run takes taps anywhere on the track;
// (320, 300) lies on nothing of the loss panel or the pet screen.
// The way from the pet screen into a level's run; `at` is left at the
// release of its card.
std::string openLevel(int level, double& at) {
  std::ostringstream s;
  s << "# runner level " << level << "\n"
    << "at 3000 tap 560 1030\n"
    << "at 3500 tap 320 520\n";
  at = 4500;
  for (int card = 1; card < level; ++card) {
    s << "at " << at << " touch began 620 576\n";
    for (int i = 1; i <= 6; ++i) s << "at " << at + 50 * i << " touch moved " << 620 - 100 * i << " 576\n";
    s << "at " << at + 600 << " touch ended 20 576\n";
    at += 1000;
  }
  s << "at " << at << " tap 320 576\n";
  return s.str();
}

std::string script(int level) {
  double at = 0;
  std::ostringstream s;
  s << openLevel(level, at);
  // Jumps from the end of the entry glide, every 650 ms, for a minute.
  for (double t = at + 1600; t < at + 61600; t += 650) s << "at " << t << " tap 320 300\n";
  return s.str();
}

struct LevelCase {
  int level;
  int seed;
};

class RunnerScriptedRun : public ::testing::TestWithParam<LevelCase> {};

TEST_P(RunnerScriptedRun, TheFileHoldsTheAwardOfTheTierReached) {
  const auto [level, seed] = GetParam();
  ASSERT_TRUE(std::filesystem::exists(test::voxaBinary())) << test::voxaBinary();
  test::TempDir root("voxa-runner-run");
  const auto data = root / "data";
  std::filesystem::create_directories(data);
  // A "fledgar" (3000 EXP a level) far from its next form's level 15.
  test::layDownSaves(data, {{"zindle", "embrik"}, {"level", 12}, {"EXP", 0}, {"hunger", 3}, {"happiness", 3}});
  const test::ScriptedRun run = test::runScripted(root.path(), data, script(level), seed, 100000);
  ASSERT_EQ(run.status, 0) << run.output;

  const bool finished = run.output.find("beat The level!!!") != std::string::npos;
  const bool lost = run.output.find("didn't beat level!") != std::string::npos;
  ASSERT_NE(finished, lost) << run.output;
  int reached = 0;
  const std::regex segmentLine("dash segment ([0-9]+)");
  for (std::sregex_iterator it(run.output.begin(), run.output.end(), segmentLine), end; it != end; ++it)
    reached = std::stoi((*it)[1]);
  const battle::Stage tier = runner::tierAfter(level, reached);
  std::printf("level %d seed %d: %s after segment %d, tier %s\n", level, seed, finished ? "finished" : "lost",
              reached, std::string(battle::stageKey(tier)).c_str());

  const json record = test::readJson(data / "finalSave.txt");
  ASSERT_TRUE(record.is_object());
  const double perLevel = battle::expPerLevel(battle::Stage::Fledgar);
  const double gained = (record["level"].get<double>() - 12) * perLevel + record["EXP"].get<double>();
  const auto range = battle::expGainByStage(tier);
  // The bar counts in units of a 300th of a level: what is left over is
  // stored to the unit.
  EXPECT_GE(gained, range.low - perLevel / battle::kBarUnitsPerLevel) << run.output;
  EXPECT_LE(gained, range.high) << run.output;
  EXPECT_EQ(record["zindle"], "embrik");
  EXPECT_EQ(record["hunger"], 3);  // a run leaves hunger alone
  if (finished) {
    EXPECT_EQ(record["happiness"], 3);
    EXPECT_EQ(record["time3"], level == 3 ? 2 : level);
  } else {
    EXPECT_EQ(record["happiness"], 4);
    EXPECT_EQ(record["time3"], 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EachLevel, RunnerScriptedRun,
                         ::testing::Values(LevelCase{1, 3}, LevelCase{2, 3}, LevelCase{3, 3}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// A pet that lands on level 1's start block stands on it while it slides
// under it, falls off its far end and runs on: the run is not lost when the
// start line is armed.
TEST(RunnerScriptedRun, ThePetStandsOnTheStartBlockItLandsOnAndRunsPastSetUp) {
  ASSERT_TRUE(std::filesystem::exists(test::voxaBinary())) << test::voxaBinary();
  test::TempDir root("voxa-runner-block");
  const auto data = root / "data";
  std::filesystem::create_directories(data);
  test::layDownSaves(data, {{"zindle", "embrik"}, {"level", 12}, {"EXP", 0}, {"hunger", 3}, {"happiness", 3}});
  double at = 0;
  // The jump lands the pet on the block at about 8.0 s; set-up is done at 9 s.
  const std::string play = openLevel(1, at) + "at 7534 tap 320 300\n";
  const test::ScriptedRun run = test::runScripted(root.path(), data, play, 1, 10500);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("setup done"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("didn't beat level!"), std::string::npos) << run.output;
}

// Schedules that finish each level, as a player's: taps (jumps) and, in
// level 3's fly band, a finger put down and lifted. Each must finish its
// level as it stands and with every event one frame (33 ms) earlier or later.
struct Input {
  enum Kind { Tap, Down, Up } kind;
  double at;
};
constexpr Input T(double at) { return {Input::Tap, at}; }
constexpr Input D(double at) { return {Input::Down, at}; }
constexpr Input U(double at) { return {Input::Up, at}; }

struct FinishCase {
  int level;
  int seed;
  std::vector<Input> inputs;
};

void PrintTo(const FinishCase& c, std::ostream* os) { *os << "level " << c.level << ", seed " << c.seed; }

std::string finishScript(const FinishCase& c, double shift) {
  double at = 0;
  std::ostringstream s;
  s << openLevel(c.level, at);
  const char* what[] = {"tap", "touch began", "touch ended"};
  for (const auto& in : c.inputs) s << "at " << in.at + shift << " " << what[in.kind] << " 320 300\n";
  return s.str();
}

class RunnerFinishedRun : public ::testing::TestWithParam<FinishCase> {};

TEST_P(RunnerFinishedRun, TheLevelIsFinishedAndStoredWithEveryInputAFrameEarlierOrLater) {
  const FinishCase& c = GetParam();
  ASSERT_TRUE(std::filesystem::exists(test::voxaBinary())) << test::voxaBinary();
  for (double shift : {0.0, -33.0, 33.0}) {
    SCOPED_TRACE("inputs moved by " + std::to_string(static_cast<int>(shift)) + " ms");
    test::TempDir root("voxa-runner-finish");
    const auto data = root / "data";
    std::filesystem::create_directories(data);
    test::layDownSaves(data, {{"zindle", "embrik"}, {"level", 12}, {"EXP", 0}, {"hunger", 3}, {"happiness", 3}});
    const test::ScriptedRun run = test::runScripted(root.path(), data, finishScript(c, shift), c.seed, 100000);
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_NE(run.output.find("beat The level!!!"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("didn't beat level!"), std::string::npos);

    const json record = test::readJson(data / "finalSave.txt");
    ASSERT_TRUE(record.is_object());
    // Level 3's finish is stored as 2.
    EXPECT_EQ(record["time3"], c.level == 3 ? 2 : c.level);
    EXPECT_EQ(record["happiness"], 3);  // a finish leaves happiness alone
    EXPECT_EQ(record["zindle"], "embrik");
    // The award of the level's last tier.
    const battle::Stage tier = runner::tierAfter(c.level, static_cast<int>(runner::levelSteps(c.level).size()));
    const double perLevel = battle::expPerLevel(battle::Stage::Fledgar);
    const double gained = (record["level"].get<double>() - 12) * perLevel + record["EXP"].get<double>();
    const auto range = battle::expGainByStage(tier);
    EXPECT_GE(gained, range.low - perLevel / battle::kBarUnitsPerLevel);
    EXPECT_LE(gained, range.high);
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachLevel, RunnerFinishedRun,
    ::testing::Values(
        FinishCase{1, 3, {
         T(7432), T(10497), T(10730), T(11096), T(12561), T(12694), T(12827), T(13592),
         T(15589), T(15822), T(16787), T(18585), T(18818), T(19783), T(22513), T(22746),
         T(23345), T(23578), T(24243), T(26931), T(28196), T(28429), T(29061), T(30725),
         T(30858), T(30991), T(31956), T(32089), T(32222), T(34586), T(34719), T(34852),
         T(36916), T(37049), T(37182), T(38114), T(38347), T(39112), T(39245), T(39378),
         T(40843), T(40976), T(41109),
        }},
        FinishCase{2, 3, {
         T(11031), T(11264), T(13994), T(14227), T(17330), T(17563), T(21130), T(23294),
         T(23427), T(23560), T(24325), T(24458), T(24591), T(25856), T(26089), T(27187),
         T(29251), T(29384), T(29517), T(30582), T(32047), T(32180), T(32313), T(35110),
         T(35343), T(39031), T(39164), T(39297),
        }},
        // In the fly band a finger held (D) lifts the pet and a lifted one
        // (U) lets it sink; out of it a finger put down jumps as a tap does.
        FinishCase{3, 3, {
         T(12330), T(15130), T(15263), T(15396), T(16361), T(16494), T(16627), D(17459),
         U(19157), D(19623), U(20122), D(20687), U(21153), D(21918), U(22517), D(23116),
         U(24114), D(24946), U(25378), D(25844), U(26809), D(27641), U(27940), D(28372),
         U(28838), D(29070), U(29802), D(30900), U(31465), D(31598), U(32163), D(32762),
         U(33427), D(33759), U(34025), D(34924), U(35823), D(36355), U(36687), T(39284),
         T(39517), T(39716), D(41081),
        }}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// A "bublet" at level 10 evolves after a lost run; the loss panel comes up
// with the cut-scene at about 13.4 s of this run (seed 3, level 1 with no
// taps) and the scene would end at about 31 s. Home or REPLAY pressed early
// in it, in its middle or near its end takes the player out at once, with
// the new form stored; a second press where the bar stood starts nothing.
struct CutSceneCase {
  const char* name;
  double pressAt;
  bool home;
};

void PrintTo(const CutSceneCase& c, std::ostream* os) { *os << c.name; }

class RunnerLossPanelDuringEvolution : public ::testing::TestWithParam<CutSceneCase> {};

TEST_P(RunnerLossPanelDuringEvolution, ThePressTakesTheNewFormOut) {
  const CutSceneCase& c = GetParam();
  ASSERT_TRUE(std::filesystem::exists(test::voxaBinary())) << test::voxaBinary();
  test::TempDir root("voxa-runner-evolve");
  const auto data = root / "data";
  std::filesystem::create_directories(data);
  test::layDownSaves(data, {{"zindle", "bublet"}, {"level", 10}, {"EXP", 0}, {"hunger", 3}, {"happiness", 3}});
  double at = 0;
  std::ostringstream play;
  play << openLevel(1, at);
  const double t = c.pressAt;
  const char* bar = c.home ? " tap 220 300\n" : " tap 420 300\n";
  play << "at " << t << bar << "at " << t + 500 << bar;
  double ms = 0;
  if (c.home) {
    // The pet screen takes the battle menu again and starts a new run.
    play << "at " << t + 3000 << " tap 560 1030\nat " << t + 3500 << " tap 320 520\nat " << t + 4500
         << " tap 320 576\n";
    ms = t + 4500 + 1500 + 3000 + 200;
  } else {
    // The new run logs its first segment 4.5 s after its start: a second
    // REPLAY half a second later would put it past the end of the run.
    ms = t + 1500 + 3000 + 200;
  }
  const test::ScriptedRun run = test::runScripted(root.path(), data, play.str(), 3, ms);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("beat The level!!!"), std::string::npos);
  std::size_t runs = 0;
  for (std::size_t at = run.output.find("dash segment 1\n"); at != std::string::npos;
       at = run.output.find("dash segment 1\n", at + 1))
    ++runs;
  EXPECT_EQ(runs, 2u) << run.output;

  const json record = test::readJson(data / "finalSave.txt");
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record["zindle"], "embrik");
  EXPECT_EQ(record["happiness"], 6);
  const auto stats = species::statsAtLevel("embrik", record["level"].get<double>());
  EXPECT_NEAR(record["power"].get<double>(), stats.power, 1e-6);
  EXPECT_NEAR(record["HP"].get<double>(), stats.HP, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(AtThreeTimes, RunnerLossPanelDuringEvolution,
                         ::testing::Values(CutSceneCase{"HomeEarly", 14000, true},
                                           CutSceneCase{"HomeInTheMiddle", 22000, true},
                                           CutSceneCase{"HomeNearTheEnd", 30500, true},
                                           CutSceneCase{"ReplayEarly", 14000, false},
                                           CutSceneCase{"ReplayInTheMiddle", 22000, false},
                                           CutSceneCase{"ReplayNearTheEnd", 30500, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
