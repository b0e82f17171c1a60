/*
 * Checks how keys, system events and accelerometer samples reach the listeners registered with the
 * runtime, and in which frame. The tests send input through the harness, and the listeners write
 * what they receive into local logs that are compared afterwards. Order of registration,
 * consumption by return value and removal by id are what decide who is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {
using namespace engine;
using test::HarnessTest;

using EventsTest = HarnessTest;

TEST_F(EventsTest, KeyListenersInOrderUntilOneConsumes) {
  std::vector<std::string> log;
  // Returns true for the back key only, so the second listener sees both phases of "a" but neither
  // phase of "back".
  runtime::addKeyListener([&](const KeyEvent& e) {
    log.push_back(std::string("first:") + e.keyName + ":" + e.phaseName());
    return e.keyName == "back";
  });
  runtime::addKeyListener([&](const KeyEvent& e) {
    log.push_back("second:" + e.keyName);
    return true;
  });
  key("back");
  key("a");
  EXPECT_EQ(log, (std::vector<std::string>{"first:back:down", "first:back:up", "first:a:down", "second:a", "first:a:up",
                                           "second:a"}));
}

// Builds its own harnesses because the platform name is fixed at construction. Each lives in its
// own loop pass, since only one engine may exist at a time.
TEST(BackKey, AnUntakenBackKeyClosesTheAppOnAndroidOnly) {
  for (const char* name : {"Android", "Linux"}) {
    test::Harness h({.platformName = name});
    h.key("back");
    EXPECT_EQ(platform::exitRequested(), std::string(name) == "Android") << name;
  }
  test::Harness h({.platformName = "Android"});
  // Consuming the key is enough to keep the app open, even on Android.
  runtime::addKeyListener([](const KeyEvent& e) { return e.keyName == "back"; });
  h.key("back");
  EXPECT_FALSE(platform::exitRequested());
}

TEST_F(EventsTest, SystemEventsReachEveryListenerWithTheirNames) {
  std::vector<std::string> a, b;
  runtime::addSystemListener([&](const SystemEvent& e) { a.push_back(e.typeName()); });
  auto id = runtime::addSystemListener([&](const SystemEvent& e) { b.push_back(e.typeName()); });
  systemEvent(SystemEventType::ApplicationStart);
  systemEvent(SystemEventType::ApplicationSuspend);
  // Removed between two events, so b keeps the first two names while a goes on to collect all
  // five.
  runtime::removeListener(id);
  systemEvent(SystemEventType::ApplicationResume);
  systemEvent(SystemEventType::ApplicationOpen);
  systemEvent(SystemEventType::ApplicationExit);
  EXPECT_EQ(a, (std::vector<std::string>{"applicationStart", "applicationSuspend", "applicationResume",
                                         "applicationOpen", "applicationExit"}));
  EXPECT_EQ(b, (std::vector<std::string>{"applicationStart", "applicationSuspend"}));
}

TEST_F(EventsTest, AShakeIsABurstOfSamplesOneAFrameMarkedOnTheFirst) {
  std::vector<AccelerometerEvent> samples;
  std::vector<std::uint64_t> frames;
  runtime::addAccelerometerListener([&](const AccelerometerEvent& e) {
    samples.push_back(e);
    frames.push_back(frame());
  });
  shake();
  ASSERT_GE(samples.size(), 4u);
  EXPECT_TRUE(samples[0].isShake);
  for (std::size_t i = 1; i < samples.size(); ++i) {
    EXPECT_FALSE(samples[i].isShake);
    EXPECT_EQ(frames[i], frames[i - 1] + 1);
  }
  // Swings both ways, some past 0.2 g along x and some back below -0.2 g.
  int forward = 0, backward = 0;
  for (const auto& s : samples) {
    // A comparison counts as 0 or 1, so these sums are the numbers of strong samples each way.
    forward += s.xInstant >= 0.2;
    backward += s.xInstant <= -0.2;
  }
  EXPECT_GE(forward, 2);
  EXPECT_GE(backward, 2);
  // Two shakes give twice the samples.
  const std::size_t one = samples.size();
  shake();
  shake();
  // The two bursts may still be queued, one sample a frame, so a few more frames let them run out.
  // Together with the first shake that makes three bursts.
  advanceFrames(10);
  EXPECT_EQ(samples.size(), 3 * one);
}

TEST_F(EventsTest, AccelerometerSamplesPassThroughAsGiven) {
  std::vector<double> xs;
  auto id = runtime::addAccelerometerListener([&](const AccelerometerEvent& e) { xs.push_back(e.xInstant); });
  accelerometer({.xInstant = 0.25});
  accelerometer({.xInstant = -0.3});
  runtime::removeListener(id);
  accelerometer({.xInstant = 1});
  EXPECT_EQ(xs, (std::vector<double>{0.25, -0.3}));
}

TEST_F(EventsTest, InputQueuedInsideAFrameWaitsForTheNext) {
  std::vector<std::uint64_t> frames;
  runtime::addSystemListener([&](const SystemEvent& e) {
    frames.push_back(frame());
    // Only the suspend event queues another one. The resume is queued during frame 1, after input
    // delivery has begun, and so must arrive in frame 2.
    if (e.type == SystemEventType::ApplicationSuspend) engine().queueSystemEvent(SystemEventType::ApplicationResume);
  });
  systemEvent(SystemEventType::ApplicationSuspend);
  advanceFrames(1);
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2}));
}

}  // namespace
