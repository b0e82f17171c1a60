// A suspended app's game time stands still, as on a phone: timers,
// transitions, sprites and frame listeners wait; the wall clock goes on.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/harness.h"

namespace {

using engine::SystemEventType;

class SuspendTest : public test::HarnessTest {};

TEST_F(SuspendTest, GameTimeStandsStillWhileSuspendedAndTheWallClockMovesOn) {
  int timerFired = 0, frames = 0;
  engine::timer::after(1000, [&] { ++timerFired; });
  auto rect = engine::display::newRect(nullptr, 0, 0, 10, 10);
  engine::transition::to(rect, {.time = 1000, .x = 100});
  engine::runtime::addEnterFrameListener([&](const engine::FrameEvent&) { ++frames; });

  advanceMs(500);
  const double gameAtSuspend = nowMs();
  const float xAtSuspend = rect->x;
  const int framesAtSuspend = frames;
  const auto wallAtSuspend = engine::platform::wallSeconds();

  systemEvent(SystemEventType::ApplicationSuspend);
  advanceMs(60 * 60 * 1000.0);  // an hour in the background
  EXPECT_NEAR(nowMs(), gameAtSuspend, 40);
  EXPECT_EQ(timerFired, 0);
  EXPECT_FLOAT_EQ(rect->x, xAtSuspend);
  EXPECT_LE(frames - framesAtSuspend, 1);  // at most the frame that delivered the suspend
  EXPECT_NEAR(static_cast<double>(engine::platform::wallSeconds() - wallAtSuspend), 3600, 2);

  systemEvent(SystemEventType::ApplicationResume);
  advanceMs(400);
  EXPECT_EQ(timerFired, 0);  // 500 + 400 ms of game time: not yet
  advanceMs(200);
  EXPECT_EQ(timerFired, 1);
  EXPECT_GT(frames - framesAtSuspend, 10);
  advanceMs(500);
  EXPECT_FLOAT_EQ(rect->x, 100);
}

TEST_F(SuspendTest, SystemListenersStillHearTheSuspendAndTheResume) {
  std::vector<SystemEventType> heard;
  engine::runtime::addSystemListener([&](const engine::SystemEvent& e) { heard.push_back(e.type); });
  systemEvent(SystemEventType::ApplicationSuspend);
  advanceFrames(3);
  systemEvent(SystemEventType::ApplicationResume);
  advanceFrames(1);
  EXPECT_EQ(heard, (std::vector<SystemEventType>{SystemEventType::ApplicationSuspend, SystemEventType::ApplicationResume}));
}

}  // namespace
