// A scripted run of the game binary's loop (the same runApp and start-up as
// `voxa --headless --data-dir D --script S`): the player leaves for three
// hours of virtual time and comes back.
#include <gtest/gtest.h>

#include "engine/core/hooks.h"
#include <stdlib.h>

#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/startup.h"
#include "battle/away.h"
#include "battle/growth.h"
#include "engine/engine.h"
#include "engine/launch/run_app.h"
#include "pet/pet_screen_state.h"
#include "save/save_stores.h"
#include "services/notifications/local_notifications.h"
#include "services/notifications/pending_record.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kSuspendMs = 3000;
constexpr double kResumeMs = kSuspendMs + 3 * 3600 * 1000.0;

json mainRecord(const json& changes) {
  json record = {{"save", 1},     {"speed", 0},          {"power", 0},          {"defence", 0},
                 {"HP", 0},       {"bgColor", "nothing"}, {"buttonColor", "nothing"}, {"sound", true},
                 {"time2", 0},    {"time3", 0},           {"settingsClicked", 0}, {"alert1", false},
                 {"alert2", false}};
  const std::pair<const char*, json> families[] = {
      {"zindle", "nothing"}, {"level", 0},    {"EXP", 1},      {"hunger", 0}, {"happiness", 0},
      {"poop", 0},           {"numPizza", 0}, {"numApple", 0}, {"sick", 0}};
  for (int slot = 1; slot <= 4; ++slot)
    for (const auto& [family, value] : families)
      record[slot == 1 ? std::string(family) : family + std::to_string(slot)] = value;
  record.update(changes);
  return record;
}

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScriptedAway : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = old;
    ::setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    engine::setConsoleEcho(false);
    services::notifications::setLocalNotifications(nullptr);
  }
  void TearDown() override {
    services::notifications::setLocalNotifications(nullptr);
    save::resetStores();
    engine::setConsoleEcho(true);
    if (oldXdg_.empty()) ::unsetenv("XDG_CONFIG_HOME");
    else ::setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
  }

  int run(std::vector<std::string> args, std::function<void()> start) {
    args.insert(args.begin(), "voxa");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return engine::runApp(static_cast<int>(argv.size()), argv.data(), std::move(start));
  }

  // An earlier run left embrik fed and happy, and had been suspended before
  // (so this run's suspend schedules a reminder).
  void writeEarlierRun() {
    const fs::path docs = data_.path();
    std::ofstream(docs / "finalSave.txt")
        << mainRecord({{"zindle", "embrik"}, {"level", 5}, {"hunger", 4}, {"happiness", 6}}).dump();
    json general = json(std::vector<bool>(60, false));
    general[battle::kLastSuspendTimeIndex - 1] = static_cast<std::int64_t>(std::time(nullptr));
    std::ofstream(docs / "newNewSaveArra.txt") << general.dump();
    std::ofstream(docs / "newSaveArray.1.1.txt") << json(std::vector<bool>(30, false)).dump();
  }

  test::TempDir data_{"voxa-away-run"};
  test::TempDir config_{"voxa-away-config"};
  std::string oldXdg_;
};

TEST_F(ScriptedAway, ThreeHoursAwayWoundTheDirtyPetAndTheReminderIsRecordedThenCancelled) {
  const fs::path docs = data_.path();
  writeEarlierRun();

  const fs::path record = services::notifications::pendingRecordPath(docs);
  const fs::path before = fs::path(::testing::TempDir()) / "voxa-battle-shots" / "away_before_suspend.png";
  const fs::path after = fs::path(::testing::TempDir()) / "voxa-battle-shots" / "away_after_resume.png";
  fs::create_directories(before.parent_path());

  // What the run looks like at three moments, noted from inside it.
  std::string poseBeforeSuspend, recordWhileAway, poseAfterResume, recordAfterResume;
  bool sickAfterResume = false, canWalkAfterResume = true;
  engine::ConsoleCapture console;
  auto start = [&] {
    app::startApp();
    // A frame hook, timed by the run's clock: it also runs while the app is
    // suspended (when game time, and every enterFrame listener, stands still).
    engine::hooks::addFrameHook([&](const engine::FrameEvent&) {
      const double t = engine::EngineContext::current().runMs();
      auto notePose = [] { return pet::petSprite ? pet::petSprite->sequence() : std::string("(no pet)"); };
      if (poseBeforeSuspend.empty() && t >= kSuspendMs - 100) poseBeforeSuspend = notePose();
      if (recordWhileAway.empty() && t >= kSuspendMs + 3600 * 1000.0) recordWhileAway = readText(record);
      if (poseAfterResume.empty() && t >= kResumeMs + 500) {
        poseAfterResume = notePose();
        recordAfterResume = readText(record);
        sickAfterResume = pet::build().isSick;
        canWalkAfterResume = pet::build().canWalk;
      }
    });
  };
  const std::string script = std::string(VOXA_SOURCE_DIR) + "/tests/battle/data/away_three_hours.script";
  ASSERT_EQ(run({"--headless", "--data-dir", docs.string(), "--script", script, "--ms",
                 std::to_string(static_cast<long long>(kResumeMs + 1000)), "--screenshot",
                 std::to_string(static_cast<long long>(kSuspendMs - 100)) + ":" + before.string(), "--screenshot",
                 std::to_string(static_cast<long long>(kResumeMs + 200)) + ":" + after.string()},
                start),
            0);
  std::cout << "screenshots: " << before << " " << after << "\n";

  EXPECT_EQ(poseBeforeSuspend, "standing");
  // The suspend recorded the reminder for when hunger runs out.
  const auto pending = services::notifications::decodePendingRecord(recordWhileAway);
  ASSERT_TRUE(pending) << recordWhileAway;
  ASSERT_EQ(pending->pending.size(), 1u);
  EXPECT_EQ(pending->pending[0].text, "Your Zindle is Hungry!");
  EXPECT_EQ(pending->pending[0].soundPath, "sounds/voxaviceSound x3.mp3");

  // Back after three hours: three droppings, so the pet is held, sick and wounded.
  EXPECT_EQ(poseAfterResume, "wounded");
  EXPECT_TRUE(sickAfterResume);
  EXPECT_FALSE(canWalkAfterResume);
  const json saved = json::parse(readText(docs / "finalSave.txt"), nullptr, false);
  // Game time stood still while away, so only the away step changed them:
  // three hours take three from hunger (4) and happiness (6) and add three droppings.
  EXPECT_EQ(saved.value("hunger", -1), 1);
  EXPECT_EQ(saved.value("happiness", -1), 3);
  EXPECT_EQ(saved.value("poop", -1), 3);

  // And the reminder is cancelled on the return.
  const auto left = services::notifications::decodePendingRecord(recordAfterResume);
  ASSERT_TRUE(left) << recordAfterResume;
  EXPECT_TRUE(left->pending.empty());
  EXPECT_TRUE(console.contains("Notification " + std::to_string(pending->pending[0].handle) + " cancelled"));
  // The end of the run is the app's exit, which schedules the next one.
  const auto atExit = services::notifications::decodePendingRecord(readText(record));
  ASSERT_TRUE(atExit);
  ASSERT_EQ(atExit->pending.size(), 1u);
  EXPECT_NE(atExit->pending[0].handle, pending->pending[0].handle);
}

TEST_F(ScriptedAway, AReminderPendingWhenTheGameEndsIsCancelledByTheNextStart) {
  const fs::path docs = data_.path();
  writeEarlierRun();
  const fs::path record = services::notifications::pendingRecordPath(docs);
  const fs::path script = docs / "suspend.script";
  std::ofstream(script) << "at 3000 suspend\n";
  // The player leaves and the program ends while the app is away.
  ASSERT_EQ(run({"--headless", "--data-dir", docs.string(), "--script", script.string(), "--ms", "4000"},
                app::startApp),
            0);
  const auto left = services::notifications::decodePendingRecord(readText(record));
  ASSERT_TRUE(left);
  ASSERT_EQ(left->pending.size(), 1u);
  EXPECT_EQ(left->pending[0].text, "Your Zindle is Hungry!");

  // The next start: the pet screen's build cancels it (and the exit that
  // ends this run schedules a new one).
  engine::ConsoleCapture console;
  ASSERT_EQ(run({"--headless", "--data-dir", docs.string(), "--ms", "3000"}, app::startApp), 0);
  const auto after = services::notifications::decodePendingRecord(readText(record));
  ASSERT_TRUE(after);
  ASSERT_EQ(after->pending.size(), 1u);
  EXPECT_NE(after->pending[0].handle, left->pending[0].handle);
  EXPECT_TRUE(console.contains("Notifications cancelled: 1"));
}

}  // namespace
