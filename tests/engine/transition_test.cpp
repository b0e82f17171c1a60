/*
 * Runs property transitions on rectangles frame by frame and checks values, completion order,
 * pausing, cancelling and handle lifetime. transition::to returns a handle and changes nothing at
 * once; the following frames move the object, and the frame that reaches the end sets the final
 * value before it calls onComplete. Callbacks may cancel, remove or start transitions, so many
 * tests act from inside them. A seeded random test compares the whole with a simple frame-counting
 * model, and the last tests measure the easing curves by themselves. A frame lasts 1000/30 ms, so
 * 100 ms is three frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {
using namespace engine;
using test::HarnessTest;

class TransitionTest : public HarnessTest {
 protected:
  // Member initialisers run after the HarnessTest base is built, so the harness is in place when
  // this rect is made.
  std::shared_ptr<Rect> box = display::newRect(nullptr, 0, 0, 10, 10);
  std::vector<std::string> log;
};

TEST_F(TransitionTest, CompletesByEndTimeThenCreationOrderWithFinalValuesSet) {
  // Created first but ending last: end time decides the order, and creation order only settles the
  // tie between the two 100 ms ones. Logging the property inside the callback shows that the final
  // value is already set by then.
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
  // At half time the sine curve gives 1 - cos(45 degrees), about 0.293, so this box is near 29.3
  // while the linear one is at 50.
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
  // The function refers to itself by reference and is copied into each transition's onComplete, so
  // it must outlive the frames below. The size check ends the chain after three runs.
  std::function<void()> next = [&] {
    frames.push_back(frame());
    if (frames.size() < 3) transition::to(box, {.time = 1, .onComplete = next});
  };
  // A transition started inside onComplete is not stepped in that same frame, hence frames 1, 2
  // and 3 and not three completions in frame 1.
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
  // The delay of 400 and the time of 600 add up to 1000 ms, the same end as the move above. At the
  // pause this one is 100 ms past its delay.
  transition::to(other, {.time = 600, .delay = 400, .onComplete = [&] { waitDone = true; }});
  advanceMs(500);
  const float xAtPause = box->x;
  transition::pauseAll();
  advanceMs(2000);
  EXPECT_EQ(box->x, xAtPause);
  EXPECT_FALSE(waitDone);
  EXPECT_FALSE(moveDone);
  // Paused transitions still count as active.
  EXPECT_EQ(transition::activeCount(), 2u);
  transition::resumeAll();
  // 500 ms before the pause and 450 after it make 950 of 1000; the next 50 complete both. The 2000
  // ms spent paused count for nothing.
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
  // Stopped after 200 of 1000 ms, so at 20, while the other has run 500 ms and is at 50.
  EXPECT_NEAR(box->x, 20, 1e-3);
  EXPECT_NEAR(other->x, 50, 1e-3);
  transition::resume(h);
  advanceMs(300);
  // 200 ms before the pause and 300 after it give 500 ms of progress, so there is no jump to catch
  // up.
  EXPECT_NEAR(box->x, 50, 1e-3);
}

TEST_F(TransitionTest, CancellingItselfInsideOnCompleteIsHarmless) {
  transition::Handle self;
  int calls = 0;
  self = transition::to(box, {.time = 100, .x = 5, .onComplete = [&] {
                                ++calls;
                                // By the time the callback runs the transition has already ended,
                                // so its own handle is dead and these calls find nothing to act
                                // on.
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
                         // The box's second transition is still pending here and goes with the
                         // box; only the follower's is left in the count below.
                         display::remove(box);
                         transition::to(follower, {.time = 100, .y = 50, .onComplete = [&] { followerDone = true; }});
                       }});
  transition::to(box, {.time = 200, .y = 99});  // later transition of the removed object
  advanceMs(100);
  // The fixture still holds the box, so it can be read after it has left the display.
  EXPECT_TRUE(box->isRemoved());
  EXPECT_EQ(transition::activeCount(), 1u);
  advanceMs(100);
  EXPECT_TRUE(followerDone);
  // The 200 ms transition would have ended in this very advance, had removal not dropped it.
  EXPECT_NE(box->y, 99);
}

TEST_F(TransitionTest, CancelledAndRemovedTransitionsNeverComplete) {
  int completions = 0;
  auto count = [&] { ++completions; };
  auto h = transition::to(box, {.time = 100, .x = 50, .onComplete = count});
  transition::cancel(h);
  auto child = display::newRect(display::newGroup(), 0, 0, 1, 1);
  transition::to(child, {.time = 100, .x = 50, .onComplete = count});
  // Removing the group ends the transitions of the child inside it as well.
  display::remove(child->parent());
  auto third = display::newRect(nullptr, 0, 0, 1, 1);
  transition::to(third, {.time = 100, .onComplete = count});
  transition::to(third, {.time = 100, .onComplete = count});
  // Given an object and not a handle, cancel ends all of that object's transitions, here both.
  transition::cancel(third);
  advanceMs(300);
  EXPECT_EQ(completions, 0);
  // Cancelled before its first frame, the transition leaves the property untouched.
  EXPECT_EQ(box->x, 0);
  EXPECT_EQ(transition::activeCount(), 0u);
}

TEST_F(TransitionTest, PausedTransitionsOfRemovedObjectsAreDropped) {
  bool done = false;
  transition::to(box, {.time = 100, .onComplete = [&] { done = true; }});
  transition::pauseAll();
  display::remove(box);
  // The removal happened while everything was paused; resuming must not bring the dropped
  // transition back.
  transition::resumeAll();
  advanceMs(200);
  EXPECT_FALSE(done);
  EXPECT_EQ(transition::activeCount(), 0u);
}

TEST_F(TransitionTest, ObjectDestroyedWithoutRemoveDropsItsTransition) {
  bool done = false;
  transition::Handle h;
  {
    // Never put on the display, so the local pointer is its only owner. The transition does not
    // keep its object alive, and the end of the block destroys it.
    auto loose = std::make_shared<Rect>(1, 1);
    h = transition::to(loose, {.time = 100, .x = 3, .onComplete = [&] { done = true; }});
    transition::to(box, {.time = 100, .x = 4});
  }
  // Gone with its object, before any frame reaches it.
  EXPECT_FALSE(transition::isActive(h));
  // Only the box's transition is counted, although no frame has run since the other object went.
  EXPECT_EQ(transition::activeCount(), 1u);
  advanceMs(200);
  EXPECT_FALSE(done);
  EXPECT_EQ(box->x, 4);
  EXPECT_EQ(transition::activeCount(), 0u);
}

TEST_F(TransitionTest, ACallbackDroppedByACancelMayTakeOtherTransitionsWithIt) {
  // The only hold on `loose` is in the first transition's onComplete: cancelling
  // the box's transitions destroys it, and its own go with it, while the
  // box's are still being cancelled.
  auto loose = std::make_shared<Rect>(1, 1);
  std::vector<transition::Handle> handles;
  for (int i = 0; i < 20; ++i) handles.push_back(transition::to(loose, {.time = 100, .y = 5}));
  handles.push_back(transition::to(box, {.time = 100, .x = 1, .onComplete = [loose] { loose->x = 1; }}));
  // From here on the capture in the onComplete above is the last owner of `loose`.
  loose.reset();
  // These come after the one whose callback owns `loose`, so the cancel has more of the box's
  // transitions to deal with when that object's twenty vanish.
  for (int i = 0; i < 20; ++i) handles.push_back(transition::to(box, {.time = 100, .x = 2}));
  auto other = display::newRect(nullptr, 0, 0, 1, 1);
  const auto survivor = transition::to(other, {.time = 100, .x = 7});
  transition::cancel(box);
  for (const auto& h : handles) EXPECT_FALSE(transition::isActive(h));
  EXPECT_TRUE(transition::isActive(survivor));
  EXPECT_EQ(transition::activeCount(), 1u);
  advanceMs(150);
  EXPECT_EQ(other->x, 7);
  // Neither onComplete nor any step ran: a cancel destroys the callback without calling it.
  EXPECT_EQ(box->x, 0);
}

// Many transitions on a few objects, started, paused, resumed, cancelled and
// removed at random, some started and cancelled from inside onComplete, against
// a model that counts each transition's frames: every frame the same ones end,
// in the same order, and every handle is live exactly while its model is.
TEST_F(TransitionTest, ManyTransitionsEndWhenAndInTheOrderAPlainModelSays) {
  constexpr double kFrameMs = 1000.0 / 30;
  constexpr int kBoxes = 16;
  // `stepped` counts the frames in which the transition was live and not paused; multiplied by the
  // frame length it is the elapsed time, so the model needs no clock of its own.
  struct Model {
    double delay = 0, time = 0;
    std::uint64_t createdFrame = 0;
    int stepped = 0;
    int box = 0;
    bool paused = false, live = true;
    transition::Handle handle;
  };
  std::vector<Model> models;
  std::vector<std::shared_ptr<Rect>> boxes;
  for (int b = 0; b < kBoxes; ++b) boxes.push_back(display::newRect(nullptr, 0, 0, 1, 1));
  // Spreads the index over all 64 bits, so that different shifts of the result serve as separate
  // choices. The callers pass i + 1 because 0 would map to 0.
  auto mix = [](std::uint64_t v) {
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdULL;
    v ^= v >> 33;
    return v;
  };
  std::vector<int> ended;  // by the real transitions, in the order they end
  // Declared before `begin` because the two use each other; it gets its body below, before the
  // first frame can call it.
  std::function<void(int)> onEnd;
  // Transition i's parameters and what its onComplete does follow from i alone.
  auto begin = [&](int i) {
    const std::uint64_t h = mix(static_cast<std::uint64_t>(i) + 1);
    Model m;
    // Times run from 0 to 550 ms and delays from 0 to 150 ms, both in steps of 50, so ties in the
    // same frame are common.
    m.time = 50.0 * static_cast<double>(h % 12);
    m.delay = 50.0 * static_cast<double>((h >> 8) % 4);
    m.box = static_cast<int>((h >> 16) % kBoxes);
    m.createdFrame = frame();
    m.handle = transition::to(boxes[m.box], {.time = m.time, .delay = m.delay, .x = static_cast<float>(i),
                                             .onComplete = [&, i] { onEnd(i); }});
    // `i` must equal the number of models before this call, since the callback and all lookups use
    // it as the index. Each caller passes models.size() or counts up from empty.
    models.push_back(m);
  };
  auto kill = [&](int i) {
    if (models[i].live) transition::cancel(models[i].handle);
    models[i].live = false;
  };
  onEnd = [&](int i) {
    ended.push_back(i);
    const std::uint64_t h = mix(static_cast<std::uint64_t>(i) + 1);
    // Start before cancel: the new model is already counted when the victim is picked by the
    // remainder. The prediction below grows its `count` in the same order and has to stay in step
    // with this.
    if ((h >> 24) % 3 == 0) begin(static_cast<int>(models.size()));
    if ((h >> 28) % 5 == 0) kill(static_cast<int>((h >> 32) % models.size()));
  };
  for (int i = 0; i < 300; ++i) begin(i);

  std::mt19937 rng(20261226);
  for (int f = 0; f < 240; ++f) {
    // What the model says this frame ends: live, unpaused transitions made in an
    // earlier frame whose counted time has run out, in creation order. Their
    // onCompletes run in that order too, so the model plays them as it goes.
    std::vector<int> expected;
    // The prediction is made before the frame runs, so it works with the number the coming frame
    // will have.
    const std::uint64_t thisFrame = frame() + 1;
    std::vector<int> order(models.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // A copy, because the real callbacks change `models` during the frame and the prediction needs
    // the state from before it.
    std::vector<Model> before = models;
    std::size_t count = models.size();  // as the onCompletes see it
    for (int i : order) {
      Model& m = before[i];
      if (!m.live || m.paused || m.createdFrame >= thisFrame) continue;
      ++m.stepped;
      // With a time of 50 and a delay of 50, three frames make 100 ms, which less the delay is 50:
      // it ends in the third frame. The small tolerance absorbs rounding in the frame length.
      if (m.stepped * kFrameMs - m.delay >= m.time - 1e-6) {
        expected.push_back(i);
        m.live = false;
        // The onComplete's cancel reaches the model too.
        const std::uint64_t h = mix(static_cast<std::uint64_t>(i) + 1);
        if ((h >> 24) % 3 == 0) ++count;
        if ((h >> 28) % 5 == 0) {
          const std::size_t k = static_cast<std::size_t>((h >> 32) % count);
          // A victim later in the order is skipped when the loop reaches it, so it does not end
          // this frame. An index past the end of `before` is a transition started in this frame,
          // which only the real callback can mark.
          if (k < before.size()) before[k].live = false;
        }
      }
    }
    ended.clear();
    advanceFrames(1);
    ASSERT_EQ(ended, expected) << "frame " << f;
    // The real run made the spawned models; take the counted state over.
    for (std::size_t i = 0; i < before.size(); ++i) {
      models[i].stepped = before[i].stepped;
      // Each side knows something the other lacks: `before` which ones ended, `models` which ones
      // the callbacks cancelled. A transition stays live only if both agree.
      models[i].live = models[i].live && before[i].live;
    }
    // Between frames: pause, resume and cancel some, and now and then take a box
    // off the screen with its transitions and put a new one in its place.
    for (int k = 0; k < 6; ++k) {
      const int i = static_cast<int>(rng() % models.size());
      Model& m = models[i];
      switch (rng() % 3) {
        // Pausing a dead transition does nothing, so its flag keeps its old value; the model reads
        // the flag only for live ones.
        case 0: transition::pause(m.handle); m.paused = m.live || m.paused; break;
        case 1: transition::resume(m.handle); m.paused = false; break;
        case 2: kill(i); break;
      }
    }
    if (f % 40 == 39) {
      const int b = static_cast<int>(rng() % kBoxes);
      display::remove(boxes[b]);
      // No cancel is called here: removing the box has to end its transitions by itself, and the
      // check at the end of the frame confirms it.
      for (Model& m : models)
        if (m.box == b) m.live = false;
      // The new rect takes over the index, so transitions started later for this box number move
      // an object that is on the display.
      boxes[b] = display::newRect(nullptr, 0, 0, 1, 1);
    }
    // `models` never shrinks, so this limits how many are ever started here and not how many are
    // live. Callbacks can still add more beyond it.
    if (models.size() < 400 && f % 10 == 0)
      for (int n = 0; n < 20; ++n) begin(static_cast<int>(models.size()));
    std::size_t live = 0;
    for (const Model& m : models) {
      live += m.live ? 1 : 0;
      // Handles of ended transitions are checked again every frame, after their places may have
      // been used for newer ones.
      ASSERT_EQ(transition::isActive(m.handle), m.live);
    }
    ASSERT_EQ(transition::activeCount(), live) << "frame " << f;
  }
}

TEST_F(TransitionTest, HandlesOfFinishedTransitionsAreInert) {
  auto h = transition::to(box, {.time = 1, .x = 1});
  advanceFrames(1);
  EXPECT_FALSE(transition::isActive(h));
  transition::pause(h);
  transition::resume(h);
  transition::cancel(h);
  transition::cancel(transition::Handle{987654});
  // A null object starts nothing and gives back a handle that tests as false.
  EXPECT_FALSE(transition::to(nullptr, {.time = 10}));
  EXPECT_EQ(box->x, 1);
}

TEST_F(TransitionTest, DelayedTransitionStartsFromTheValueWhenTheDelayEnds) {
  transition::to(box, {.time = 200, .delay = 200, .x = 100});
  advanceMs(100);
  EXPECT_EQ(box->x, 0);
  box->x = 60;  // moved by something else during the delay
  advanceMs(200);  // half-way through the change
  // 300 ms in, half of the 200 ms change is done: from 60 to 100 that is 80. A start value read at
  // creation would give 50.
  EXPECT_NEAR(box->x, 80, 1e-3);
  advanceMs(100);
  EXPECT_EQ(box->x, 100);
}

TEST_F(TransitionTest, MovesEveryNamedProperty) {
  // Designated initialisers have to follow the order in which the fields are declared, so a new
  // property must be put in its place and not just added at the end.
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
    // False in the first round only, when `live` is still a default handle that refers to nothing.
    if (live) {
      transition::cancel(live);
      stale.push_back(live);
    }
    live = transition::to(box, {.time = 100, .x = 50, .onComplete = [&] { log.push_back("done"); }});
    for (const auto& old : stale) {
      ASSERT_FALSE(transition::isActive(old));
      ASSERT_NE(old, live);
      // If an old handle still matched by place, this would pause or cancel the live transition,
      // and the checks after the loop would fail.
      transition::pause(old);
      transition::cancel(old);
    }
    ASSERT_TRUE(transition::isActive(live));
  }
  EXPECT_EQ(transition::activeCount(), 1u);
  advanceMs(150);
  EXPECT_FLOAT_EQ(box->x, 50);
  // One entry for fifty starts: the 49 cancelled ones did not complete.
  EXPECT_EQ(log, std::vector<std::string>{"done"});
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  using transition::Easing;
  for (Easing e : {Easing::Linear, Easing::InSine, Easing::OutSine, Easing::InOutSine, Easing::InQuad, Easing::OutQuad,
                   Easing::InOutQuad, Easing::InCubic, Easing::OutCubic, Easing::InOutCubic, Easing::InExpo,
                   Easing::OutExpo, Easing::InBack, Easing::OutBack, Easing::OutBounce}) {
    SCOPED_TRACE(static_cast<int>(e));
    // Looser at 0 than at 1, which leaves room for the usual exponential form 2^(10t - 10): at t =
    // 0 it is about 0.00098.
    EXPECT_NEAR(transition::ease(e, 0), 0, 1e-3);
    EXPECT_NEAR(transition::ease(e, 1), 1, 1e-9);
  }
  EXPECT_NEAR(transition::ease(Easing::InSine, 0.5), 1 - std::cos(3.14159265358979 / 4), 1e-6);
  EXPECT_NEAR(transition::ease(Easing::OutSine, 0.5), std::sin(3.14159265358979 / 4), 1e-6);
  EXPECT_LT(transition::ease(Easing::InBack, 0.2), 0);   // backs up first
  EXPECT_GT(transition::ease(Easing::OutBack, 0.8), 1);  // overshoots
}

TEST(Easing, TheCurvesStayOnTheirExactFormulas) {
  // The sine curves run on a polynomial and the powers on products; across
  // the whole range they stay within 1e-6 of the textbook formulas.
  using transition::Easing;
  struct Curve {
    Easing easing;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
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
    // 100001 samples, both ends included, so t = 0.5, where the two-part curves change formula, is
    // among them.
    for (int i = 0; i <= 100000; ++i) {
      const double t = i / 100000.0;
      worst = std::max(worst, std::fabs(transition::ease(c.easing, t) - c.exact(t)));
    }
    EXPECT_LT(worst, 1e-6);
    // Exact equality, stricter than the bound above: these curves have to meet 0 and 1 without any
    // rounding error.
    EXPECT_EQ(transition::ease(c.easing, 0), 0);
    EXPECT_EQ(transition::ease(c.easing, 1), 1);
  }
}

}  // namespace
