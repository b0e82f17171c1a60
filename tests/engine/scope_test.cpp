/*
 * Checks that a Scope owns what is started through it: timers, transitions, listeners, objects,
 * child scopes and sequences all end when it closes. Most tests follow one pattern: note the
 * engine's live counts or a call counter, start work through a scope, close it, then run frames
 * and see that nothing more happens. Closing may come from an explicit call, a parent, the loss of
 * the last handle, or a callback the scope itself is running. Screen, which pairs a scope with a
 * root group, and the step sequences are checked on the same terms.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {
using namespace engine;
using test::HarnessTest;

using ScopeTest = HarnessTest;

// Everything a scope can start, started once, so a close can be checked for
// leaving nothing behind.
void startOneOfEach(const Scope& s, int& calls) {
  // Every callback raises the same counter, so a total of 0 proves that none of them ran. The
  // function is also called with a closed scope, where each of these calls must still be harmless.
  s.after(100, [&] { ++calls; });
  s.after(100, [&] { ++calls; }, 0);
  auto box = s.own(display::newRect(nullptr, 10, 10, 20, 20));
  s.transitionTo(box, {.time = 1000, .x = 300, .onComplete = [&] { ++calls; }});
  s.transitionTo(box, {.time = 1000});
  s.onEnterFrame([&](const FrameEvent&) { ++calls; });
  s.onKey([&](const KeyEvent&) { ++calls; return false; });
  s.onSystem([&](const SystemEvent&) { ++calls; });
  s.onAccelerometer([&](const AccelerometerEvent&) { ++calls; });
  s.onTouch([&](const TouchEvent&) { ++calls; return false; });
  s.onTouch(box, [&](const TouchEvent&) { ++calls; return true; });
  s.onTap(box, [&](const TapEvent&) { ++calls; return true; });
}

TEST_F(ScopeTest, CloseCancelsAndRemovesEverythingItStarted) {
  const auto before = engine().liveCounts();
  int calls = 0;
  {
    Scope s = Scope::open();
    startOneOfEach(s, calls);
    EXPECT_NE(engine().liveCounts(), before);
    // The seven listeners are the frame, key, system, accelerometer and screen-wide touch ones,
    // plus touch and tap on the box. The frame listener is counted again under frameListeners.
    EXPECT_EQ(s.counts(), (Scope::Counts{.timers = 2, .transitions = 2, .listeners = 7, .objects = 1, .frameListeners = 1}));
    s.close();
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(s.counts(), Scope::Counts{});
  }
  EXPECT_EQ(engine().liveCounts(), before);
  // Long enough for the 100 ms timers and the 1000 ms transitions to have finished, had any
  // survived the close.
  advanceMs(2000);
  key("space");
  tapAt(20, 20);
  EXPECT_EQ(calls, 0);
}

TEST_F(ScopeTest, CallbacksArmedThroughAClosedScopeNeverRun) {
  int calls = 0;
  Scope s = Scope::open();
  s.close();
  startOneOfEach(s, calls);
  EXPECT_EQ(s.child().isOpen(), false);
  advanceMs(2000);
  tapAt(20, 20);
  EXPECT_EQ(calls, 0);
  // A default handle names no scope and acts as a closed one.
  Scope none;
  // A refused timer returns an id that tests as false, so a caller can tell that nothing was
  // armed.
  EXPECT_FALSE(none.after(1, [&] { ++calls; }));
  advanceFrames(2);
  EXPECT_EQ(calls, 0);
}

TEST_F(ScopeTest, ClosingTwiceAndFromInsideItsOwnCallbacksIsSafe) {
  std::vector<std::string> order;
  Scope s = Scope::open();
  s.onClose([&] { order.push_back("closed"); });
  // The first timer closes the scope; a second timer due in the same frame
  // must not run, nor the per-frame listener afterwards.
  s.after(100, [&] {
    order.push_back("first");
    s.close();
    s.close();
  });
  s.after(100, [&] { order.push_back("second"); });
  s.onEnterFrame([&](const FrameEvent& e) {
    if (e.time > 200) order.push_back("frame after close");
  });
  advanceMs(500);
  s.close();
  // "closed" appears once although close() ran three times: the first call runs the close handler,
  // and the later ones find nothing to do.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "closed"}));
}

TEST_F(ScopeTest, ATransitionCompletionMayCloseItsOwnScope) {
  const auto before = engine().liveCounts();
  int completions = 0;
  Scope s = Scope::open();
  auto box = s.own(display::newRect(nullptr, 0, 0, 5, 5));
  s.transitionTo(box, {.time = 100, .x = 50, .onComplete = [&] {
                         ++completions;
                         s.close();
                       }});
  // Both transitions are due on the same frame. The first completion closes the scope, so this one
  // must be dropped while the engine is still working through that frame, leaving the count at 1.
  s.transitionTo(box, {.time = 100, .y = 50, .onComplete = [&] { ++completions; }});
  advanceMs(300);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(box->isRemoved());
  // Lets go of the test's own pointer before the counts are compared, as it would keep the removed
  // rectangle alive.
  box.reset();
  EXPECT_EQ(engine().liveCounts(), before);
}

TEST_F(ScopeTest, ChildrenCloseWithTheirParentOrOnTheirOwn) {
  std::vector<std::string> order;
  Scope screen = Scope::open();
  Scope panel = screen.child();
  Scope inner = panel.child();
  Scope other = screen.child();
  screen.onClose([&] { order.push_back("screen"); });
  panel.onClose([&] { order.push_back("panel"); });
  inner.onClose([&] { order.push_back("inner"); });
  other.onClose([&] { order.push_back("other"); });
  // Counts descendants at every depth: panel, other, and inner, which belongs to panel. After
  // panel closes, only other is left.
  EXPECT_EQ(screen.counts().children, 3u);

  panel.close();  // takes its own child, leaves its sibling
  EXPECT_FALSE(inner.isOpen());
  EXPECT_TRUE(other.isOpen());
  EXPECT_EQ(screen.counts().children, 1u);

  screen.close();
  EXPECT_FALSE(other.isOpen());
  // A scope closes its children before running its own close handler, so a handler can rely on
  // everything opened beneath it being gone.
  EXPECT_EQ(order, (std::vector<std::string>{"inner", "panel", "other", "screen"}));
}

TEST_F(ScopeTest, AScopeNoOneHoldsClosesItself) {
  const auto before = engine().liveCounts();
  int calls = 0;
  {
    // No close() is called here; the end of the block destroys the only handle, and that alone
    // must cancel the timer and remove the group.
    Scope s = Scope::open();
    s.after(100, [&] { ++calls; });
    s.own(display::newGroup());
  }
  advanceMs(300);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(engine().liveCounts(), before);
}

TEST_F(ScopeTest, AListenerOnSomeoneElsesObjectIsTakenOffButTheObjectStays) {
  auto button = display::newRect(nullptr, 100, 100, 50, 50);
  int taps = 0;
  Scope panel = Scope::open();
  panel.onTap(button, [&](const TapEvent&) { ++taps; return true; });
  ASSERT_TRUE(tap(button));
  EXPECT_EQ(taps, 1);
  panel.close();
  EXPECT_FALSE(button->isRemoved());
  // The button belongs to the test and was never passed to own(), so the scope takes back only the
  // listener it added.
  EXPECT_FALSE(button->hasTapListener());
  tap(button);
  EXPECT_EQ(taps, 1);
}

TEST_F(ScopeTest, ASpriteListenerHearsTheAnimationUntilTheScopeCloses) {
  auto sheet = newImageSheet("scope-test/none.png", GridSheetLayout{10, 10, 2, 20, 10});
  auto sprite = display::newSprite(nullptr, sheet, {{"hop", {1, 2}, 200, 1}});
  int ended = 0;
  Scope s = Scope::open();
  s.onSprite(sprite, [&](const SpriteEvent& e) { ended += e.phase == SpritePhase::Ended; });
  EXPECT_EQ(s.counts().listeners, 1u);
  sprite->play();
  advanceMs(400);
  EXPECT_EQ(ended, 1);
  s.close();
  EXPECT_FALSE(sprite->isRemoved());
  // Rewinds the finished animation so that it plays to its end a second time. The count staying at
  // 1 then shows that the listener is gone, not that the sprite was idle.
  sprite->setSequence("hop");
  sprite->play();
  advanceMs(400);
  EXPECT_EQ(ended, 1);
}

TEST_F(ScopeTest, RemoveListenerTakesOffOnlyItsOwn) {
  int frames = 0;
  Scope a = Scope::open();
  Scope b = Scope::open();
  auto id = a.onEnterFrame([&](const FrameEvent&) { ++frames; });
  // The id came from a, so b does not know it and must leave a's listener running; the two frames
  // that follow are both counted.
  b.removeListener(id);  // not b's: nothing happens
  advanceFrames(2);
  EXPECT_EQ(frames, 2);
  a.removeListener(id);
  advanceFrames(2);
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(a.counts().listeners, 0u);
}

TEST_F(ScopeTest, AScreenIsARootGroupAndItsScope) {
  const auto before = engine().liveCounts();
  Screen screen;
  int calls = 0;
  Scope& s = screen.open();
  ASSERT_TRUE(screen.group());
  auto card = display::newRect(screen.group(), 0, 0, 10, 10);
  s.after(100, [&] { ++calls; });

  // A panel opened on the screen closes with it.
  Screen panel;
  panel.openIn(s);
  panel.scope().after(100, [&] { ++calls; });
  display::newRect(panel.group(), 0, 0, 10, 10);

  // Opening again first closes what was open.
  screen.open();
  // Reopening happens before any frame has run, so neither 100 ms timer has fired yet. The old
  // group's card and the panel nested in the old scope both go with it.
  EXPECT_TRUE(card->isRemoved());
  EXPECT_FALSE(panel.isOpen());
  EXPECT_FALSE(panel.group());
  card.reset();
  screen.close();
  advanceMs(300);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(engine().liveCounts(), before);
}

TEST_F(ScopeTest, ASequenceRunsItsStepsInOrderOnTheirFrames) {
  auto box = display::newRect(nullptr, 0, 0, 10, 10);
  std::vector<std::pair<std::string, std::uint64_t>> log;
  Scope s = Scope::open();
  s.sequence()
      .call([&] { log.emplace_back("start", frame()); })
      .wait(100)
      .call([&] { log.emplace_back("waited", frame()); })
      .to(box, {.time = 200, .x = 40, .onComplete = [&] { log.emplace_back("moved", frame()); }})
      .call([&] { log.emplace_back("after move", frame()); })
      .start();
  advanceMs(1000);
  ASSERT_EQ(log.size(), 4u);
  // start() runs the leading steps at once, without waiting for a frame, so the first entry
  // carries frame 0.
  EXPECT_EQ(log[0], (std::pair<std::string, std::uint64_t>{"start", 0}));
  EXPECT_EQ(log[1].second, 3u);  // 100 ms is frame 3
  EXPECT_EQ(log[2].first, "moved");
  // The transition's own completion callback runs first, and the next step follows on that same
  // frame.
  EXPECT_EQ(log[3], (std::pair<std::string, std::uint64_t>{"after move", log[2].second}));
  EXPECT_FLOAT_EQ(box->x, 40);
  EXPECT_EQ(s.counts().children, 0u);  // a finished sequence lets go of its scope
}

TEST_F(ScopeTest, ASequenceRepeatsAndStopsWhenItsScopeCloses) {
  auto button = display::newRect(nullptr, 100, 0, 10, 10);
  int shakes = 0;
  Scope s = Scope::open();
  s.sequence()
      .to(button, {.time = 100, .x = 110})
      .to(button, {.time = 100, .x = 100})
      .call([&] { ++shakes; })
      .repeat(3)
      .start();
  advanceMs(2000);
  // One pass takes 200 ms, so three end by 600 ms; the rest of the 2000 ms shows that no fourth
  // begins.
  EXPECT_EQ(shakes, 3);

  int ticks = 0;
  // A repeat count of 0 means without end. Each 100 ms pass is 3 frames, so the 30 frames of a
  // second give exactly 10 ticks, with no frame lost between passes.
  Scope endless = s.sequence().wait(100).call([&] { ++ticks; }).repeat(0).start();
  advanceMs(1000);
  EXPECT_EQ(ticks, 10);
  s.close();  // the outer close stops it too
  EXPECT_FALSE(endless.isOpen());
  advanceMs(1000);
  EXPECT_EQ(ticks, 10);
}

}  // namespace
