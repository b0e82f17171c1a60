// The same start and the same touches give the same game: a run of the
// pet screen from the boot on, made twice in one process, each on an engine
// of its own, must show the same frames and leave the same save bytes. What
// the first run leaves behind in the game's run-wide state (a panel's
// values, a timer of a closed screen) would show up as a difference.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/startup.h"
#include "care/stats_panel.h"
#include "chart/chart_screen.h"
#include "save/save_stores.h"
#include "services/notifications/local_notifications.h"
#include "services/notifications/recording_notifications.h"
#include "tests/support/game_fixture.h"
#include "tests/support/harness.h"
#include "tests/support/temp_dir.h"

namespace {

using nlohmann::json;

// What a player does, by the engine clock: feed an apple, look at the stats,
// open and close the battle menu, clean, visit the evolution chart (a line
// and back, then back to the pet screen), then let the care tick come.
struct Touch {
  double ms;
  float x, y;
};
constexpr Touch kTouches[] = {
    {3000, 200, 1030}, {3600, 153, 576},   // the food menu, the apple
    {9000, 80, 1030},  {11000, 80, 1030},  // the stats panel in and out
    {13000, 560, 1030}, {14500, 560, 1030},  // the battle menu in and out
    {16000, 320, 1030},                    // the sweep
    {21000, 560, 1030}, {21500, 320, 300},   // the battle menu, its chart entry
    {22500, 200, 485},                     // the chart's first row: the NIBBO line
    {23500, 320, 864}, {24500, 320, 864},  // back to the rows, back to the pet screen
};
constexpr double kRunMs = 310000;  // past the first care tick (paused 2 s by the panel) and its dropping

// Frames are compared every 500 ms for the first 26 s, then around the tick.
std::vector<double> shotTimes() {
  std::vector<double> at;
  for (double ms = 500; ms <= 26000; ms += 500) at.push_back(ms);
  for (double ms = 302000; ms <= kRunMs; ms += 500) at.push_back(ms);
  return at;
}

std::uint64_t fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RunRecord {
  std::vector<std::uint64_t> frames;
  std::vector<std::string> saves;
  bool chartShown = false;
};

// An earlier run's files: slot 1 holds a hungry embrik with one dropping.
void layDownSaves(const std::filesystem::path& dir) {
  json record = {{"save", 1},          {"speed", 0},          {"power", 0},         {"defence", 0},
                 {"HP", 0},            {"bgColor", "nothing"}, {"buttonColor", "nothing"}, {"sound", true},
                 {"time2", 0},         {"time3", 0},          {"settingsClicked", 0}, {"alert1", false},
                 {"alert2", false},    {"zindle", "embrik"},  {"level", 3},         {"EXP", 1},
                 {"hunger", 3},        {"happiness", 3},      {"poop", 1},          {"numPizza", 0},
                 {"numApple", 0},      {"sick", 0}};
  std::ofstream(dir / "finalSave.txt") << record.dump();
  std::ofstream(dir / "newNewSaveArra.txt") << json(std::vector<bool>(60, false)).dump();
  json misc = json(std::vector<bool>(30, false));
  misc[care::kSettingsHintIndex - 1] = true;  // that run showed the stats panel's tip (entries count from 1)
  std::ofstream(dir / "newSaveArray.1.1.txt") << misc.dump();
}

RunRecord runOnce() {
  RunRecord run;
  test::Harness h;
  services::notifications::setLocalNotifications(
      std::make_shared<services::notifications::RecordingNotifications>());
  layDownSaves(h.documents());
  app::startApp();

  const std::vector<double> shots = shotTimes();
  std::size_t nextShot = 0, nextTouch = 0;
  while (h.nowMs() < kRunMs) {
    if (nextTouch < std::size(kTouches) && h.nowMs() >= kTouches[nextTouch].ms) {
      h.tapAt(kTouches[nextTouch].x, kTouches[nextTouch].y);
      ++nextTouch;
      continue;
    }
    h.advanceFrames(1);
    if (nextShot < shots.size() && h.nowMs() >= shots[nextShot]) {
      std::string error;
      const auto picture = h.picture(&error);
      EXPECT_FALSE(picture.empty()) << error;
      run.frames.push_back(fnv1a(picture.rgba));
      run.chartShown |= chart::chartIsOpen();
      ++nextShot;
    }
  }
  for (const char* file : {"finalSave.txt", "newNewSaveArra.txt", "newSaveArray.1.1.txt"})
    run.saves.push_back(fileBytes(h.documents() / file));
  save::resetStores();
  services::notifications::setLocalNotifications(nullptr);
  return run;
}

class Determinism : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = old;
    ::setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
  }
  void TearDown() override {
    if (oldXdg_) {
      ::setenv("XDG_CONFIG_HOME", oldXdg_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
  }

 private:
  test::TempDir config_{"voxa-config"};
  std::optional<std::string> oldXdg_;
};

TEST_F(Determinism, TheSameRunTwiceShowsTheSameFramesAndLeavesTheSameSaves) {
  const RunRecord first = runOnce();
  test::resetGame();
  const RunRecord second = runOnce();

  ASSERT_EQ(first.frames.size(), shotTimes().size());
  // The frames are pictures of a game that moves, not one blank screen.
  EXPECT_GT(std::set<std::uint64_t>(first.frames.begin(), first.frames.end()).size(), 10u);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_TRUE(first.chartShown);
  ASSERT_EQ(first.saves.size(), 3u);
  for (std::size_t i = 0; i < first.saves.size(); ++i) {
    EXPECT_FALSE(first.saves[i].empty());
    EXPECT_EQ(first.saves[i], second.saves[i]) << "save file " << i;
  }
  // The run did what the touches asked: the apple fed the pet, the care tick
  // took it back, and the sweep cleared the dropping (a new one came after).
  const json record = json::parse(first.saves[0], nullptr, false);
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record["hunger"], 3);
  EXPECT_EQ(record["poop"], 1);
}

}  // namespace
