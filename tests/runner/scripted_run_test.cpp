// The real game binary, headless and seeded, plays each level of the runner
// from a stored pet: the battle menu's "VOXA-DASH", a drag through the level
// select to the level's card, and taps as jumps until the run is over. The
// files must then hold the award of the tier of the last segment the run
// reached (its console names each segment), the happiness of a loss or of a
// finish, and "time3" only after a finish.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "battle/exp_award.h"
#include "runner/level_plan.h"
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
std::string script(int level) {
  std::ostringstream s;
  s << "# runner level " << level << "\n"
    << "at 3000 tap 560 1030\n"
    << "at 3500 tap 320 520\n";
  double at = 4500;
  for (int card = 1; card < level; ++card) {
    s << "at " << at << " touch began 620 576\n";
    for (int i = 1; i <= 6; ++i) s << "at " << at + 50 * i << " touch moved " << 620 - 100 * i << " 576\n";
    s << "at " << at + 600 << " touch ended 20 576\n";
    at += 1000;
  }
  s << "at " << at << " tap 320 576\n";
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

}  // namespace
