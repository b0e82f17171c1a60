/*
 * Checks the engine's frame: the order of its stages, when work started during a frame first runs,
 * how the clock moves, and what is released when a screen or the whole engine goes away. Callbacks
 * append to local logs, often with the frame number, and the tests compare these with the exact
 * expected sequence. Most tests use the harness fixture; those about the engine's lifetime create
 * and destroy their own harnesses, since just one engine can exist at a time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/hooks.h"
#include "tests/support/harness.h"

namespace {
using namespace engine;
using test::HarnessTest;

using FrameLoopTest = HarnessTest;

// A sprite with two pictures whose sequence lasts two engine frames. Nothing here looks at its
// pixels, so the sheet needs only its layout of two 10 by 10 cells.
std::shared_ptr<Sprite> twoFrameSprite() {
  auto sheet = newImageSheet("missing/sheet.png", GridSheetLayout{10, 10, 2, 20, 10});
  return display::newSprite(nullptr, sheet, {{"walk", {1, 2}, 2 * kFrameMs, 0}});
}

TEST_F(FrameLoopTest, OneFrameRunsInputTimersTransitionsSpritesListenersInThatOrder) {
  std::vector<std::string> order;
  auto target = display::newRect(nullptr, 100, 100, 50, 50);
  target->addTouchListener([&](const TouchEvent&) {
    order.push_back("touch");
    return true;
  });
  // A delay of 1 ms is far shorter than a frame of about 33 ms, so the timer and the transition
  // are both due in the very first frame.
  timer::after(1, [&] { order.push_back("timer"); });
  transition::to(target, {.time = 1, .onComplete = [&] { order.push_back("transition"); }});
  auto sprite = twoFrameSprite();
  sprite->addSpriteListener([&](const SpriteEvent& e) {
    // Other phases are left out, so the sprite stage adds one entry to the log.
    if (e.phase == SpritePhase::Began) order.push_back("sprite");
  });
  sprite->play();
  runtime::addEnterFrameListener([&](const FrameEvent&) { order.push_back("enterFrame"); });
  hooks::addFrameHook([&](const FrameEvent&) { order.push_back("hook"); });
  // The touch is only queued here, so that it is delivered in the same frame as everything else.
  // The touch helper would run a frame of its own.
  engine().queueTouch(TouchPhase::Began, 100, 100);
  advanceFrames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"touch", "timer", "transition", "sprite", "enterFrame", "hook"}));
}

TEST_F(FrameLoopTest, TimersAndTransitionsStartedDuringAFrameFirstRunInTheNext) {
  std::vector<std::string> log;
  auto target = display::newRect(nullptr, 100, 100, 50, 50);
  target->addTouchListener([&](const TouchEvent&) {
    // With a delay of 0 this would already be due in frame 1, where input comes before timers. It
    // still has to wait for frame 2, so no callback can run in the frame that created it.
    timer::after(0, [&] { log.push_back("timer@" + std::to_string(frame())); });
    transition::to(target, {.time = 0, .onComplete = [&] { log.push_back("transition@" + std::to_string(frame())); }});
    return true;
  });
  runtime::addEnterFrameListener([&](const FrameEvent& e) {
    // Listeners run after the timers, so this one could not run in frame 3 anyway; it must come in
    // frame 4 and not later.
    if (e.frame == 3) timer::after(0, [&] { log.push_back("late timer@" + std::to_string(frame())); });
  });
  touch(TouchPhase::Began, 100, 100);  // delivered in frame 1
  advanceFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"timer@2", "transition@2", "late timer@4"}));
}

TEST_F(FrameLoopTest, ClockAdvancesAThirtiethOfASecondAFrame) {
  std::vector<FrameEvent> events;
  runtime::addEnterFrameListener([&](const FrameEvent& e) { events.push_back(e); });
  const auto wallBefore = platform::wallSeconds();
  advanceFrames(30);
  ASSERT_EQ(events.size(), 30u);
  EXPECT_EQ(events[0].frame, 1u);
  EXPECT_NEAR(events[0].time, 1000.0 / 30, 1e-9);
  EXPECT_NEAR(events[0].deltaMs, 1000.0 / 30, 1e-9);
  // Thirty steps of 1000 / 30 ms must give 1000 almost to the last bit, so rounding may not build
  // up from frame to frame.
  EXPECT_DOUBLE_EQ(events[29].time, 1000);
  EXPECT_DOUBLE_EQ(runtime::getTimer(), 1000);
  EXPECT_EQ(runtime::frameCount(), 30u);
  EXPECT_EQ(platform::wallSeconds(), wallBefore + 1);  // the virtual wall clock follows
}

TEST_F(FrameLoopTest, EnterFrameListenersMayRemoveThemselvesAndOthersDuringDispatch) {
  std::vector<std::string> calls;
  // The ids exist before the listeners do, because the first listener captures them by reference
  // and reads them only when it runs.
  ListenerId a = 0, b = 0, c = 0;
  a = runtime::addEnterFrameListener([&](const FrameEvent&) {
    calls.push_back("a");
    runtime::removeListener(a);  // itself
    runtime::removeListener(b);  // a later one: not called this frame
    runtime::addEnterFrameListener([&](const FrameEvent&) { calls.push_back("new"); });
  });
  b = runtime::addEnterFrameListener([&](const FrameEvent&) { calls.push_back("b"); });
  c = runtime::addEnterFrameListener([&](const FrameEvent&) { calls.push_back("c"); });
  advanceFrames(1);
  // Removal takes effect at once, even for a listener still waiting its turn, whereas one added
  // during the dispatch waits for the next frame. The second frame therefore gives c, then new.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
  calls.clear();
  advanceFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"c", "new"}));
  EXPECT_TRUE(runtime::removeListener(c));
  // A second removal reports false, and so does 0, which is no listener's id.
  EXPECT_FALSE(runtime::removeListener(c));
  EXPECT_FALSE(runtime::removeListener(0));
}

TEST_F(FrameLoopTest, LiveCountsReturnToTheStartWhenAScreenIsTornDown) {
  const LiveCounts before = engine().liveCounts();
  auto screen = display::newGroup();
  auto button = display::newRect(screen, 10, 10, 5, 5);
  // The captured pointer makes a cycle from the button to its listener and back, so the count can
  // fall only if removal drops the listener.
  button->addTouchListener([button](const TouchEvent&) { return true; });  // holds itself
  transition::to(button, {.time = 1000, .x = 50});
  auto tick = timer::after(1000, [] {});
  auto frameId = runtime::addEnterFrameListener([](const FrameEvent&) {});
  auto keyId = runtime::addKeyListener([](const KeyEvent&) { return false; });
  const LiveCounts during = engine().liveCounts();
  // The two are the group and the rectangle.
  EXPECT_EQ(during.objects, before.objects + 2);
  EXPECT_EQ(during.objectsOnStage, before.objectsOnStage + 2);
  EXPECT_EQ(during.transitions, 1u);
  EXPECT_EQ(during.timers, 1u);
  EXPECT_EQ(during.frameListeners, before.frameListeners + 1);
  // The key listener is counted here, and the per-frame one separately in the line above.
  EXPECT_EQ(during.runtimeListeners, before.runtimeListeners + 1);
  // The transition is never cancelled by hand. The counts can match at the end only if removing
  // its target ends it too.
  display::removeAndReset(screen);
  button.reset();
  timer::cancel(tick);
  runtime::removeListener(frameId);
  runtime::removeListener(keyId);
  EXPECT_EQ(engine().liveCounts(), before);
}

TEST(EngineContext, OnlyOneAtATimeAndEachStartsFresh) {
  EXPECT_FALSE(EngineContext::exists());
  {
    test::Harness h;
    EXPECT_TRUE(EngineContext::exists());
    // The timer and the rectangle are left behind on purpose; the next harness must not find them.
    timer::after(100, [] {});
    display::newRect(nullptr, 0, 0, 1, 1);
    h.advanceFrames(2);
  }
  EXPECT_FALSE(EngineContext::exists());
  // Late clean-up calls without an engine do nothing.
  timer::cancel(timer::Handle{1});
  transition::cancel(transition::Handle{1});
  EXPECT_FALSE(runtime::removeListener(1));
  // Made only after the first harness has left its scope. Frame number, timers and stage must all
  // start from nothing.
  test::Harness h;
  EXPECT_EQ(h.frame(), 0u);
  EXPECT_EQ(timer::activeCount(), 0u);
  EXPECT_EQ(display::stage()->numChildren(), 0u);
}

TEST(EngineContext, TearingDownFreesObjectsHeldOnlyByTheirOwnListeners) {
  std::weak_ptr<Object> weak;
  {
    test::Harness h;
    auto rect = display::newRect(nullptr, 0, 0, 1, 1);
    rect->addTouchListener([rect](const TouchEvent&) { return false; });
    // A second hold on the rectangle, this time from the runtime's list. Tearing down must clear
    // both kinds of listener before the weak pointer can expire.
    runtime::addEnterFrameListener([rect](const FrameEvent&) {});
    weak = rect;
  }
  EXPECT_TRUE(weak.expired());
}

}  // namespace
