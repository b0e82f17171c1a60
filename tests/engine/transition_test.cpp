#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {
using namespace engine;
using test::HarnessTest;

class TransitionTest : public HarnessTest {
 protected:
  std::shared_ptr<Rect> box = display::newRect(nullptr, 0, 0, 10, 10);
  std::vector<std::string> log;
};

TEST_F(TransitionTest, CompletesByEndTimeThenCreationOrderWithFinalValuesSet) {
  transition::to(box, {.time = 300, .x = 30, .onComplete = [&] { log.push_back("300:" + std::to_string(box->x)); }});
  transition::to(box, {.time = 100, .onComplete = [&] { log.push_back("100a"); }});
  transition::to(box, {.time = 200, .y = 20, .onComplete = [&] { log.push_back("200:" + std::to_string(box->y)); }});
  transition::to(box, {.time = 100, .onComplete = [&] { log.push_back("100b"); }});
  advanceMs(300);
  EXPECT_EQ(log, (std::vector<std::string>{"100a", "100b", "200:20.000000", "300:30.000000"}));
  EXPECT_EQ(transition::activeCount(), 0u);
}

TEST_F(TransitionTest, MovesLinearlyByDefaultAndByTheEasingWhenGiven) {
  auto eased = display::newRect(nullptr, 0, 0, 10, 10);
  transition::to(box, {.time = 1000, .x = 100});
  transition::to(eased, {.time = 1000, .x = 100, .easing = transition::Easing::InSine});
  advanceMs(500);
  EXPECT_NEAR(box->x, 50, 1e-3);
  EXPECT_NEAR(eased->x, 100 * transition::ease(transition::Easing::InSine, 0.5), 1e-3);
  EXPECT_LT(eased->x, box->x);
}

TEST_F(TransitionTest, OneMsAndZeroMsTransitionsCompleteOnTheNextFrame) {
  int done = 0;
  transition::to(box, {.time = 1, .onComplete = [&] { ++done; }});
  transition::to(box, {.time = 0, .onComplete = [&] { ++done; }});
  EXPECT_EQ(done, 0);  // never inside the call
  advanceFrames(1);
  EXPECT_EQ(done, 2);
}

TEST_F(TransitionTest, ChainedDeferralsTakeOneFrameEach) {
  std::vector<std::uint64_t> frames;
  std::function<void()> next = [&] {
    frames.push_back(frame());
    if (frames.size() < 3) transition::to(box, {.time = 1, .onComplete = next});
  };
  transition::to(box, {.time = 1, .onComplete = next});
  advanceFrames(5);
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(TransitionTest, WaitWithoutPropertiesRunsOutItsTime) {
  bool done = false;
  box->x = 7;
  transition::to(box, {.time = 500, .onComplete = [&] { done = true; }});
  advanceMs(450);
  EXPECT_FALSE(done);
  advanceMs(50);
  EXPECT_TRUE(done);
  EXPECT_EQ(box->x, 7);
}

TEST_F(TransitionTest, PauseAllStopsEveryClockIncludingWaitsUntilResumeAll) {
  bool waitDone = false, moveDone = false;
  transition::to(box, {.time = 1000, .x = 100, .onComplete = [&] { moveDone = true; }});
  auto other = display::newRect(nullptr, 0, 0, 1, 1);
  transition::to(other, {.time = 600, .delay = 400, .onComplete = [&] { waitDone = true; }});
  advanceMs(500);
  const float xAtPause = box->x;
  transition::pauseAll();
  advanceMs(2000);
  EXPECT_EQ(box->x, xAtPause);
  EXPECT_FALSE(waitDone);
  EXPECT_FALSE(moveDone);
  EXPECT_EQ(transition::activeCount(), 2u);
  transition::resumeAll();
  advanceMs(450);
  EXPECT_FALSE(moveDone);
  advanceMs(50);
  EXPECT_TRUE(moveDone);
  EXPECT_TRUE(waitDone);
  EXPECT_EQ(box->x, 100);
}

TEST_F(TransitionTest, PauseAndResumeOneHandleLeavesOthersRunning) {
  auto h = transition::to(box, {.time = 1000, .x = 100});
  auto other = display::newRect(nullptr, 0, 0, 1, 1);
  transition::to(other, {.time = 1000, .x = 100});
  advanceMs(200);
  transition::pause(h);
  advanceMs(300);
  EXPECT_NEAR(box->x, 20, 1e-3);
  EXPECT_NEAR(other->x, 50, 1e-3);
  transition::resume(h);
  advanceMs(300);
  EXPECT_NEAR(box->x, 50, 1e-3);
}

TEST_F(TransitionTest, CancellingItselfInsideOnCompleteIsHarmless) {
  transition::Handle self;
  int calls = 0;
  self = transition::to(box, {.time = 100, .x = 5, .onComplete = [&] {
                                ++calls;
                                transition::cancel(self);
                                transition::pause(self);
                                EXPECT_FALSE(transition::isActive(self));
                                self = {};
                              }});
  advanceMs(200);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(box->x, 5);
}

TEST_F(TransitionTest, OnCompleteMayRemoveItsObjectAndStartOthers) {
  auto follower = display::newRect(nullptr, 0, 0, 1, 1);
  bool followerDone = false;
  transition::to(box, {.time = 100, .x = 10, .onComplete = [&] {
                         display::remove(box);
                         transition::to(follower, {.time = 100, .y = 50, .onComplete = [&] { followerDone = true; }});
                       }});
  transition::to(box, {.time = 200, .y = 99});  // later transition of the removed object
  advanceMs(100);
  EXPECT_TRUE(box->isRemoved());
  EXPECT_EQ(transition::activeCount(), 1u);
  advanceMs(100);
  EXPECT_TRUE(followerDone);
  EXPECT_NE(box->y, 99);
}

TEST_F(TransitionTest, CancelledAndRemovedTransitionsNeverComplete) {
  int completions = 0;
  auto count = [&] { ++completions; };
  auto h = transition::to(box, {.time = 100, .x = 50, .onComplete = count});
  transition::cancel(h);
  auto child = display::newRect(display::newGroup(), 0, 0, 1, 1);
  transition::to(child, {.time = 100, .x = 50, .onComplete = count});
  display::remove(child->parent());
  auto third = display::newRect(nullptr, 0, 0, 1, 1);
  transition::to(third, {.time = 100, .onComplete = count});
  transition::to(third, {.time = 100, .onComplete = count});
  transition::cancel(third);
  advanceMs(300);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(box->x, 0);
  EXPECT_EQ(transition::activeCount(), 0u);
}

TEST_F(TransitionTest, PausedTransitionsOfRemovedObjectsAreDropped) {
  bool done = false;
  transition::to(box, {.time = 100, .onComplete = [&] { done = true; }});
  transition::pauseAll();
  display::remove(box);
  transition::resumeAll();
  advanceMs(200);
  EXPECT_FALSE(done);
  EXPECT_EQ(transition::activeCount(), 0u);
}

TEST_F(TransitionTest, ObjectDestroyedWithoutRemoveDropsItsTransition) {
  bool done = false;
  {
    auto loose = std::make_shared<Rect>(1, 1);
    transition::to(loose, {.time = 100, .x = 3, .onComplete = [&] { done = true; }});
  }
  advanceMs(200);
  EXPECT_FALSE(done);
  EXPECT_EQ(transition::activeCount(), 0u);
}

TEST_F(TransitionTest, HandlesOfFinishedTransitionsAreInert) {
  auto h = transition::to(box, {.time = 1, .x = 1});
  advanceFrames(1);
  EXPECT_FALSE(transition::isActive(h));
  transition::pause(h);
  transition::resume(h);
  transition::cancel(h);
  transition::cancel(transition::Handle{987654});
  EXPECT_FALSE(transition::to(nullptr, {.time = 10}));
  EXPECT_EQ(box->x, 1);
}

TEST_F(TransitionTest, DelayedTransitionStartsFromTheValueWhenTheDelayEnds) {
  transition::to(box, {.time = 200, .delay = 200, .x = 100});
  advanceMs(100);
  EXPECT_EQ(box->x, 0);
  box->x = 60;  // moved by something else during the delay
  advanceMs(200);  // half-way through the change
  EXPECT_NEAR(box->x, 80, 1e-3);
  advanceMs(100);
  EXPECT_EQ(box->x, 100);
}

TEST_F(TransitionTest, MovesEveryNamedProperty) {
  transition::to(box, {.time = 100, .x = 1, .y = 2, .alpha = 0.5f, .xScale = 2, .yScale = 3, .rotation = 90, .width = 40, .height = 50});
  advanceMs(100);
  EXPECT_EQ(box->x, 1);
  EXPECT_EQ(box->y, 2);
  EXPECT_EQ(box->alpha, 0.5f);
  EXPECT_EQ(box->xScale, 2);
  EXPECT_EQ(box->yScale, 3);
  EXPECT_EQ(box->rotation, 90);
  EXPECT_EQ(box->width(), 40);
  EXPECT_EQ(box->height(), 50);
}

TEST_F(TransitionTest, AStaleHandleNeverReachesTheTransitionThatTookItsPlace) {
  std::vector<transition::Handle> stale;
  transition::Handle live;
  for (int round = 0; round < 50; ++round) {
    if (live) {
      transition::cancel(live);
      stale.push_back(live);
    }
    live = transition::to(box, {.time = 100, .x = 50, .onComplete = [&] { log.push_back("done"); }});
    for (const auto& old : stale) {
      ASSERT_FALSE(transition::isActive(old));
      ASSERT_NE(old, live);
      transition::pause(old);
      transition::cancel(old);
    }
    ASSERT_TRUE(transition::isActive(live));
  }
  EXPECT_EQ(transition::activeCount(), 1u);
  advanceMs(150);
  EXPECT_FLOAT_EQ(box->x, 50);
  EXPECT_EQ(log, std::vector<std::string>{"done"});
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  using transition::Easing;
  for (Easing e : {Easing::Linear, Easing::InSine, Easing::OutSine, Easing::InOutSine, Easing::InQuad, Easing::OutQuad,
                   Easing::InOutQuad, Easing::InCubic, Easing::OutCubic, Easing::InOutCubic, Easing::InExpo,
                   Easing::OutExpo, Easing::InBack, Easing::OutBack, Easing::OutBounce}) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_NEAR(transition::ease(e, 0), 0, 1e-3);
    EXPECT_NEAR(transition::ease(e, 1), 1, 1e-9);
  }
  EXPECT_NEAR(transition::ease(Easing::InSine, 0.5), 1 - std::cos(3.14159265358979 / 4), 1e-9);
  EXPECT_NEAR(transition::ease(Easing::OutSine, 0.5), std::sin(3.14159265358979 / 4), 1e-9);
  EXPECT_LT(transition::ease(Easing::InBack, 0.2), 0);   // backs up first
  EXPECT_GT(transition::ease(Easing::OutBack, 0.8), 1);  // overshoots
}

TEST(Easing, TheCurvesStayOnTheirExactFormulas) {
  // The sine curves run on a polynomial and the powers on products; across
  // the whole range they stay within 1e-6 of the textbook formulas.
  using transition::Easing;
  struct Curve {
    Easing easing;
    double (*exact)(double);
  };
  const Curve curves[] = {
      {Easing::InSine, [](double t) { return 1 - std::cos(t * 3.14159265358979323846 / 2); }},
      {Easing::OutSine, [](double t) { return std::sin(t * 3.14159265358979323846 / 2); }},
      {Easing::InOutSine, [](double t) { return -(std::cos(3.14159265358979323846 * t) - 1) / 2; }},
      {Easing::InOutQuad, [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
      {Easing::OutCubic, [](double t) { return 1 - std::pow(1 - t, 3); }},
      {Easing::InOutCubic, [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }},
  };
  for (const Curve& c : curves) {
    SCOPED_TRACE(static_cast<int>(c.easing));
    double worst = 0;
    for (int i = 0; i <= 100000; ++i) {
      const double t = i / 100000.0;
      worst = std::max(worst, std::fabs(transition::ease(c.easing, t) - c.exact(t)));
    }
    EXPECT_LT(worst, 1e-6);
    EXPECT_EQ(transition::ease(c.easing, 0), 0);
    EXPECT_EQ(transition::ease(c.easing, 1), 1);
  }
}

}  // namespace
