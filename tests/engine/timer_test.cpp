#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/time/due_wheel.h"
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

TEST_F(TimerTest, ARepeatingCallbackThatReplacesItsOwnTimerLeavesTheNewOneItsFunction) {
  // The replacement takes the cancelled timer's place while the old function
  // is still running; the old one must not be put back over it.
  timer::Handle self;
  std::vector<std::string> log;
  self = timer::after(10, [&] {
    log.push_back("old");
    timer::cancel(self);
    self = timer::after(10, [&] { log.push_back("new"); }, 0);
  }, 0);
  advanceFrames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"old", "new", "new", "new"}));
}

TEST_F(TimerTest, ARepeatingCallbackKeepsItsCapturesWhileItArmsManyTimers) {
  // Arming grows the timers' storage under the running callback; what it
  // captured stays its own (the sanitizer build would see a moved-from read).
  auto seen = std::make_shared<std::vector<int>>();
  int armed = 0;
  const std::string label(40, 'x');  // too large to sit inside the function object
  timer::after(10, [&, seen, label] {
    for (int i = 0; i < 200; ++i) timer::after(1000, [] {});
    armed += 200;
    seen->push_back(static_cast<int>(label.size()));
  }, 3);
  advanceFrames(5);
  EXPECT_EQ(*seen, (std::vector<int>{40, 40, 40}));
  EXPECT_EQ(armed, 600);
  EXPECT_EQ(timer::activeCount(), 600u);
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

// The timers against a plain model of what they must do (every pending timer
// looked at each frame), under seeded random arming, cancelling, pausing,
// resuming and timers armed by callbacks: each frame must fire the same
// timers in the same order. Rounds of many cancelled long timers leave
// plenty of dead entries behind for the timers to clear away.
TEST_F(TimerTest, FiresWhatAPlainModelFiresInTheSameOrder) {
  struct Model {
    double due = 0, delay = 0, left = 0;
    int remaining = 1;  // 0: until cancelled
    std::uint64_t armedFrame = 0;
    int spawn = -1;  // a callback arms a one-shot of this delay
    bool live = true, paused = false;
  };
  std::vector<Model> model;
  std::vector<timer::Handle> handles;
  std::vector<int> fired, expected;
  // The real timer only (a callback's own arming: the model's step arms its twin).
  std::function<void(double, int, int)> armTimer = [&](double delay, int iterations, int spawn) {
    const int index = static_cast<int>(handles.size());
    handles.push_back(timer::after(
        delay,
        [&, index, spawn] {
          fired.push_back(index);
          if (spawn >= 0) armTimer(spawn, 1, -1);
        },
        iterations));
  };
  auto arm = [&](double delay, int iterations, int spawn) {
    model.push_back({nowMs() + std::max(0.0, delay), std::max(0.0, delay), 0, iterations, frame(), spawn});
    armTimer(delay, iterations, spawn);
  };
  // One frame of the model: at the frame's number and time.
  auto step = [&](std::uint64_t f, double now) {
    std::vector<int> due;
    for (int i = 0; i < static_cast<int>(model.size()); ++i) {
      const Model& m = model[i];
      if (m.live && !m.paused && m.due <= now + 1e-6 && m.armedFrame != f) due.push_back(i);
    }
    std::stable_sort(due.begin(), due.end(), [&](int a, int b) { return model[a].due < model[b].due; });
    for (int i : due) {
      expected.push_back(i);
      if (model[i].remaining == 1) {
        model[i].live = false;
      } else {
        if (model[i].remaining > 1) --model[i].remaining;
        model[i].due += model[i].delay;
      }
      if (model[i].spawn >= 0) {
        model.push_back({now + model[i].spawn, static_cast<double>(model[i].spawn), 0, 1, f, -1});
      }
    }
  };

  std::mt19937 random(20260101);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const double delays[] = {0, 10, 1000.0 / 30, 50, 100, 250, 1000, 4000};
  for (int f = 0; f < 400; ++f) {
    const int ops = pick(8);
    for (int op = 0; op < ops; ++op) {
      const int n = static_cast<int>(handles.size());
      switch (pick(5)) {
        case 0:
        case 1: arm(delays[pick(8)], pick(4), pick(3) == 0 ? static_cast<int>(delays[pick(5)]) : -1); break;
        case 2:
          if (n) {
            const int i = pick(n);
            timer::cancel(handles[i]);
            model[i].live = false;
          }
          break;
        case 3:
          if (n) {
            const int i = pick(n);
            timer::pause(handles[i]);
            if (model[i].live && !model[i].paused) {
              model[i].paused = true;
              model[i].left = std::max(0.0, model[i].due - nowMs());
            }
          }
          break;
        case 4:
          if (n) {
            const int i = pick(n);
            timer::resume(handles[i]);
            if (model[i].live && model[i].paused) {
              model[i].paused = false;
              model[i].due = nowMs() + model[i].left;
            }
          }
          break;
      }
    }
    if (f % 50 == 25) {  // many long timers, nearly all cancelled at once
      const int first = static_cast<int>(handles.size());
      for (int k = 0; k < 600; ++k) arm(100000 + k, 1, -1);
      for (int k = first; k < first + 590; ++k) {
        timer::cancel(handles[k]);
        model[k].live = false;
      }
    }
    fired.clear();
    expected.clear();
    step(frame() + 1, static_cast<double>(frame() + 1) * 1000.0 / kFramesPerSecond);
    advanceFrames(1);
    ASSERT_EQ(fired, expected) << "frame " << frame();
    ASSERT_EQ(handles.size(), model.size());
  }
  std::size_t live = 0;
  for (std::size_t i = 0; i < model.size(); ++i) {
    live += model[i].live ? 1 : 0;
    ASSERT_EQ(timer::isActive(handles[i]), model[i].live) << i;
    ASSERT_EQ(timer::isPaused(handles[i]), model[i].live && model[i].paused) << i;
  }
  EXPECT_EQ(timer::activeCount(), live);
}

// The wheel under the timers, on its own: what is due comes out in order,
// from the ring and from beyond it, when the clock moves a frame at a time
// and when it jumps far past the ring in one go.
TEST(DueWheel, TakesWhatIsDueInOrderFromTheRingAndBeyondIt) {
  internal::DueWheel wheel;
  const double dues[] = {500, 0, 31.9, 32, 8191, 8192, 9000, 100000, 1e9, 32};
  for (std::uint64_t id = 1; id <= std::size(dues); ++id) wheel.place({dues[id - 1], id, id});
  EXPECT_EQ(wheel.size(), std::size(dues));
  auto take = [&](double limit) {
    std::vector<std::uint64_t> ids;
    std::vector<internal::DueWheel::Entry> out;
    wheel.takeDue(limit, out);
    for (const auto& e : out) ids.push_back(e.id);
    return ids;
  };
  EXPECT_EQ(take(31.95), (std::vector<std::uint64_t>{2, 3}));
  EXPECT_EQ(take(32), (std::vector<std::uint64_t>{4, 10})) << "equal times: lowest id first";
  EXPECT_EQ(take(499), (std::vector<std::uint64_t>{}));
  EXPECT_EQ(take(8191.5), (std::vector<std::uint64_t>{1, 5}));
  EXPECT_EQ(take(200000), (std::vector<std::uint64_t>{6, 7, 8})) << "a jump past the whole ring";
  // Placed after the jump, due before the cursor: out at the next take.
  wheel.place({150000, 11, 11});
  wheel.place({200030, 12, 12});
  EXPECT_EQ(take(200001), (std::vector<std::uint64_t>{11}));
  EXPECT_EQ(take(2e9), (std::vector<std::uint64_t>{12, 9}));
  EXPECT_EQ(wheel.size(), 0u);
}

}  // namespace
