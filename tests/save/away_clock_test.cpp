// The times a headless run stores: the virtual wall clock counts whole
// seconds of exactly elapsed time, so suspends, exits and the hours of an
// absence fall where the script puts them, hour boundaries included.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/startup.h"
#include "engine/engine.h"
#include "engine/launch/run_app.h"
#include "engine/platform/platform.h"
#include "save/save_stores.h"
#include "services/notifications/local_notifications.h"
#include "tests/save/save_fixture.h"

namespace {

using namespace savetest;
using nlohmann::json;

class AwayClock : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = old;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    services::notifications::setLocalNotifications(nullptr);
    writeEarlierRun();
  }
  // A pet that was never suspended, fed and happy.
  void writeEarlierRun() {
    json record = json::object();
    record["time5"] = 0;
    record["save"] = 1;
    record["zindle"] = "embrik";
    record["level"] = 5;
    record["hunger"] = 6;
    record["happiness"] = 6;
    record["poop"] = 0;
    writeText(mainPath(), record.dump());
    writeText(generalPath(), json(std::vector<bool>(60, false)).dump());
    writeText(miscPath(), json(std::vector<bool>(30, false)).dump());
  }
  void TearDown() override {
    services::notifications::setLocalNotifications(nullptr);
    if (oldXdg_.empty()) ::unsetenv("XDG_CONFIG_HOME");
    else ::setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
    SaveTest::TearDown();
  }

  // A headless run of the game on docs driven by script, for ms; returns the
  // wall clock's reading when the game started.
  std::int64_t run(const std::string& script, double ms) {
    const fs::path file = config / "run.script";
    writeText(file, script);
    std::int64_t launch = 0;
    std::vector<std::string> args{"voxa",     "--headless", "--data-dir", docs.path().string(),
                                  "--script", file.string(), "--ms",      std::to_string(static_cast<long long>(ms))};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    EXPECT_EQ(engine::runApp(static_cast<int>(argv.size()), argv.data(),
                             [&] {
                               launch = engine::platform::wallSeconds();
                               app::startApp();
                             }),
              0);
    return launch;
  }
  std::int64_t storedSuspendTime() { return readJson(generalPath())[22].get<std::int64_t>(); }

  TempFolder config;
  std::string oldXdg_;
};

TEST_F(AwayClock, SuspendsAndExitsStoreTheSecondTheyHappenAt) {
  struct Case {
    double suspendMs;
    std::int64_t seconds;
  };
  // Frames are 1000/30 ms: these moments fall on frame edges that a sum of
  // frame lengths in floating point reads a second low.
  for (const Case c : {Case{3000, 3}, Case{600000, 600}, Case{1800000, 1800}}) {
    SCOPED_TRACE(c.suspendMs);
    const std::int64_t launch = run("at " + std::to_string(static_cast<long long>(c.suspendMs)) + " suspend\n",
                                    c.suspendMs + 1000);
    EXPECT_EQ(storedSuspendTime(), launch + c.seconds);
  }
  // A run that ends by its --ms is an exit, which stores its time too:
  // 2000 ms of frames and the exit's frame.
  const std::int64_t launch = run("", 2000);
  EXPECT_EQ(storedSuspendTime(), launch + 2);
}

TEST_F(AwayClock, AnAbsenceCountsEveryWholeHourUpToItsLastSecond) {
  struct Case {
    double awaySeconds;
    int hours;
  };
  for (const Case c : {Case{3599, 0}, Case{3600, 1}, Case{7199, 1}, Case{7200, 2}, Case{10800, 3}}) {
    SCOPED_TRACE(c.awaySeconds);
    writeEarlierRun();
    const double resume = 3000 + c.awaySeconds * 1000;
    run("at 3000 suspend\nat " + std::to_string(static_cast<long long>(resume)) + " resume\n", resume + 500);
    const json saved = readJson(mainPath());
    EXPECT_EQ(saved.value("hunger", -1), 6 - c.hours);
    EXPECT_EQ(saved.value("happiness", -1), 6 - c.hours);
    EXPECT_EQ(saved.value("poop", -1), c.hours);
  }
}

}  // namespace
