#include <gtest/gtest.h>

#include <vector>

#include "tests/support/harness.h"

namespace {
using namespace engine;
using test::HarnessTest;

using TimerTest = HarnessTest;

TEST(Timer, FiresOnTheFirstFrameAtOrAfterItsDelay) {
  struct Case {
    double delay;
    std::uint64_t frame;
  };
  // A frame is 1000/30 ms: 100 ms is exactly frame 3; 101 ms needs frame 4.
  for (Case c : {Case{0, 1}, Case{1, 1}, Case{33, 1}, Case{34, 2}, Case{100, 3}, Case{101, 4}, Case{1000, 30}}) {
    test::Harness h;
    std::uint64_t firedAt = 0;
    timer::after(c.delay, [&] { firedAt = h.frame(); });
    h.advanceFrames(40);
    EXPECT_EQ(firedAt, c.frame) << "delay " << c.delay;
  }
}

TEST_F(TimerTest, IterationsAndEndlessRepeats) {
  int three = 0, endless = 0;
  auto h3 = timer::after(100, [&] { ++three; }, 3);
  auto forever = timer::after(100, [&] { ++endless; }, 0);
  advanceMs(1000);
  EXPECT_EQ(three, 3);
  EXPECT_FALSE(timer::isActive(h3));
  EXPECT_EQ(endless, 10);
  EXPECT_TRUE(timer::isActive(forever));
  timer::cancel(forever);
  advanceMs(500);
  EXPECT_EQ(endless, 10);
  EXPECT_EQ(timer::activeCount(), 0u);
}

TEST_F(TimerTest, TimerArmedInsideACallbackFiresOnALaterFrame) {
  std::vector<std::uint64_t> frames;
  timer::after(10, [&] {
    frames.push_back(frame());
    timer::after(0, [&] { frames.push_back(frame()); });
  });
  advanceFrames(3);
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(TimerTest, DueTimersFireEarliestFirst) {
  std::vector<int> order;
  timer::after(30, [&] { order.push_back(30); });
  timer::after(10, [&] { order.push_back(10); });
  timer::after(20, [&] { order.push_back(20); });
  timer::after(10, [&] { order.push_back(11); });  // same time: made later, fires later
  advanceFrames(1);
  EXPECT_EQ(order, (std::vector<int>{10, 11, 20, 30}));
}

TEST_F(TimerTest, CancelFromACallbackStopsAnotherDueTimer) {
  timer::Handle second;
  bool secondFired = false;
  timer::after(5, [&] { timer::cancel(second); });
  second = timer::after(10, [&] { secondFired = true; });
  advanceFrames(1);
  EXPECT_FALSE(secondFired);
}

TEST_F(TimerTest, CancellingItselfInsideItsCallbackIsHarmless) {
  timer::Handle self;
  int calls = 0;
  self = timer::after(10, [&] {
    ++calls;
    timer::cancel(self);
  }, 0);
  advanceFrames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, PauseKeepsTheTimeLeft) {
  bool fired = false;
  auto h = timer::after(1000, [&] { fired = true; });
  advanceMs(400);
  timer::pause(h);
  EXPECT_TRUE(timer::isPaused(h));
  EXPECT_TRUE(timer::isActive(h));
  advanceMs(5000);
  EXPECT_FALSE(fired);
  timer::resume(h);
  advanceMs(500);
  EXPECT_FALSE(fired);
  advanceMs(100);
  EXPECT_TRUE(fired);
}

TEST_F(TimerTest, CallsOnFiredOrUnknownHandlesDoNothing) {
  int calls = 0;
  auto h = timer::after(1, [&] { ++calls; });
  advanceFrames(1);
  timer::pause(h);
  timer::resume(h);
  timer::cancel(h);
  timer::cancel(timer::Handle{424242});
  timer::resume(timer::Handle{});
  EXPECT_FALSE(timer::isActive(h));
  EXPECT_FALSE(timer::isPaused(h));
  advanceFrames(3);
  EXPECT_EQ(calls, 1);
  // Resuming a timer that is not paused does not move its time.
  bool fired = false;
  auto running = timer::after(100, [&] { fired = true; });
  advanceMs(50);
  timer::resume(running);
  advanceMs(50);
  EXPECT_TRUE(fired);
}

TEST_F(TimerTest, AStaleHandleNeverReachesTheTimerThatTookItsPlace) {
  // Many rounds of cancel-then-arm reuse the freed places; every old handle
  // stays dead and none of them touches a newer timer.
  std::vector<timer::Handle> stale;
  int fired = 0;
  timer::Handle live;
  for (int round = 0; round < 50; ++round) {
    if (live) {
      timer::cancel(live);
      stale.push_back(live);
    }
    live = timer::after(100, [&] { ++fired; });
    for (const auto& old : stale) {
      ASSERT_FALSE(timer::isActive(old));
      ASSERT_NE(old, live);
      timer::pause(old);
      timer::cancel(old);
    }
    ASSERT_TRUE(timer::isActive(live));
    ASSERT_FALSE(timer::isPaused(live));
  }
  EXPECT_EQ(timer::activeCount(), 1u);
  advanceMs(150);
  EXPECT_EQ(fired, 1);
}

}  // namespace
