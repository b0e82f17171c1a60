/*
 * Places rectangles at known points, sends them synthetic touches and compares what their
 * listeners logged with the expected order. A touch starts at the topmost object under the point
 * and goes on down while listeners answer false, ending at the runtime listeners; focus,
 * visibility, clipping, rotation and removal change who is asked. TouchTest supplies squares that
 * log, and the harness supplies touches, drags, taps and the clock. Objects made later lie above
 * earlier ones in the same parent, so the order of creation is part of each test's setup.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {
using namespace engine;
using test::HarnessTest;

// Listeners made by square() hold a pointer to the fixture and append to the one shared `log`, so
// a test that checks in stages either clears it or expects the entries to add up.
class TouchTest : public HarnessTest {
 protected:
  // A square of 100 x 100 centred at (x, y) whose listener logs its name and
  // answers `takes`.
  std::shared_ptr<Rect> square(const std::string& name, float x, float y, bool takes, GroupPtr parent = nullptr) {
    // A null parent puts the square on the stage. At (100, 100) it covers 50 to 150 on both axes,
    // the span the touch points rely on.
    auto r = display::newRect(parent, x, y, 100, 100);
    r->name = name;
    // `name` and `takes` are captured by value because the listener runs after this call has
    // returned.
    r->addTouchListener([this, name, takes](const TouchEvent& e) {
      log.push_back(name + ":" + phaseName(e.phase));
      return takes;
    });
    return r;
  }
  static std::string phaseName(TouchPhase p) {
    switch (p) {
      case TouchPhase::Began: return "began";
      case TouchPhase::Moved: return "moved";
      case TouchPhase::Ended: return "ended";
      case TouchPhase::Cancelled: return "cancelled";
    }
    // Reached only by a value that is none of the four phases. The switch has no default, so a
    // compiler can warn when a phase is added.
    return "?";
  }
  std::vector<std::string> log;
};

TEST_F(TouchTest, TopmostListenerFirstFalseLetsThroughTrueStops) {
  square("bottom", 100, 100, true);
  square("middle", 100, 100, false);
  display::newRect(nullptr, 100, 100, 100, 100);  // on top, no listener: lets it through
  touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"middle:began", "bottom:began"}));
  log.clear();
  // The touch at (120, 120) lies within all of these squares, yet only the new one logs: its true
  // ends the search before "middle" is asked.
  square("top", 100, 100, true);
  touch(TouchPhase::Began, 120, 120);
  EXPECT_EQ(log, (std::vector<std::string>{"top:began"}));
}

TEST_F(TouchTest, UntakenTouchesReachTheRuntimeListenersWithoutTarget) {
  square("passive", 100, 100, false);
  bool targetWasNull = false;
  runtime::addTouchListener([&](const TouchEvent& e) {
    log.push_back("runtime");
    targetWasNull = e.target == nullptr;
    return true;
  });
  runtime::addTouchListener([&](const TouchEvent&) {
    log.push_back("runtime2");
    return true;
  });
  // The false from "passive" lets this touch through to the runtime. The next one, at (500, 500),
  // misses the square and goes there directly. The first runtime listener takes both, so
  // "runtime2" is not logged.
  touch(TouchPhase::Began, 100, 100);
  touch(TouchPhase::Began, 500, 500);
  EXPECT_EQ(log, (std::vector<std::string>{"passive:began", "runtime", "runtime"}));
  EXPECT_TRUE(targetWasNull);
}

TEST(TouchHitTest, InvisibleObjectsAreSkippedUnlessHitTestable) {
  struct Case {
    const char* name;
    bool visible;
    float alpha;
    bool groupVisible;
    bool hitTestable;
    bool hit;
  };
  for (const Case& c : {Case{"shown", true, 1, true, false, true}, Case{"hidden", false, 1, true, false, false},
                        Case{"alpha 0", true, 0, true, false, false}, Case{"faint", true, 0.01f, true, false, true},
                        Case{"group hidden", true, 1, false, false, false},
                        Case{"hidden but hit-testable", false, 1, true, true, true},
                        Case{"alpha 0 but hit-testable", true, 0, true, true, true}}) {
    // One harness per case: the listener below refers to this iteration's `hit`, so no rect may
    // carry over into the next case.
    test::Harness h;
    auto group = display::newGroup();
    group->isVisible = c.groupVisible;
    auto r = display::newRect(group, 50, 50, 20, 20);
    r->isVisible = c.visible;
    r->alpha = c.alpha;
    r->isHitTestable = c.hitTestable;
    bool hit = false;
    // The assignment is also the answer: it records the hit and returns true, which takes the
    // touch.
    r->addTouchListener([&](const TouchEvent&) { return hit = true; });
    h.touch(TouchPhase::Began, 50, 50);
    EXPECT_EQ(hit, c.hit) << c.name;
  }
}

TEST(TouchHitTest, HitTestableInvisibleGroupLetsItsChildrenBeHit) {
  test::Harness h;
  auto group = display::newGroup();
  group->isVisible = false;
  group->isHitTestable = true;
  auto r = display::newRect(group, 50, 50, 20, 20);
  // The list runs from the topmost object down to the stage, a child before its group. The group
  // appears although it is invisible, because it is hit-testable.
  EXPECT_EQ(h.objectsAt(50, 50), (std::vector<ObjectPtr>{r, group, display::stage()}));
}

TEST_F(TouchTest, RotatedObjectsAreHitInsideTheirOwnTurnedBox) {
  auto bar = square("bar", 300, 300, true);
  bar->setWidth(200);
  bar->setHeight(20);
  // Turned by 45 degrees, the bar reaches 100 along its diagonal and 10 to each side of it. An
  // offset of (60, 60) is about 85 along the bar, so a hit; (60, -60) is 85 across it, so a miss,
  // though the axis-aligned bounds reach about 78 each way.
  bar->rotation = 45;
  // On the bar's diagonal, well inside its turned box.
  touch(TouchPhase::Began, 300 + 60, 300 + 60);
  // Inside its axis-aligned content bounds but off the bar itself.
  touch(TouchPhase::Began, 300 + 60, 300 - 60);
  EXPECT_EQ(log, (std::vector<std::string>{"bar:began"}));
}

TEST_F(TouchTest, GroupCountsAfterItsChildrenAndOnlyWhereAChildIs) {
  auto g = display::newGroup();
  g->addTouchListener([&](const TouchEvent&) {
    log.push_back("group");
    return true;
  });
  square("a", 100, 100, false, g);
  square("b", 400, 100, false, g);
  // "a" covers x 50 to 150 and "b" 350 to 450. Here "a" answers false and its group is asked next;
  // at x 250 no child is hit, so the group stays silent.
  touch(TouchPhase::Began, 100, 100);
  touch(TouchPhase::Began, 250, 100);  // between the children: inside the group's box, not a hit
  EXPECT_EQ(log, (std::vector<std::string>{"a:began", "group"}));
}

TEST_F(TouchTest, NativeLayerThenOverlayThenStage) {
  square("stage", 100, 100, false);
  square("overlay", 100, 100, false, display::overlay());
  square("native", 100, 100, false, display::internal::nativeLayer());
  // All three answer false, so one touch passes through every layer and the log shows their order.
  touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"native:began", "overlay:began", "stage:began"}));
}

TEST_F(TouchTest, ClipRectLimitsWhereChildrenAreHit) {
  auto view = display::newGroup();
  view->clipRect = Bounds{0, 0, 100, 100};
  square("inside", 100, 50, true, view);  // spans 50..150, clipped at 100
  // Both points lie inside the square; only x 75 is also inside the clip, x 125 is past its edge
  // at 100.
  touch(TouchPhase::Began, 75, 50);
  touch(TouchPhase::Began, 125, 50);
  EXPECT_EQ(log, (std::vector<std::string>{"inside:began"}));
}

TEST_F(TouchTest, PhasesCarryTheStartAndFollowThePointer) {
  // Covers 0 to 640 by 0 to 1152, so the pointer stays over it for the whole drag.
  auto big = display::newRect(nullptr, 320, 576, 640, 1152);
  std::vector<TouchEvent> seen;
  big->addTouchListener([&](const TouchEvent& e) {
    seen.push_back(e);
    return true;
  });
  // Two steps give four events: began at (100, 200), moved at (200, 225) and (300, 250), then
  // ended at (300, 250).
  drag(100, 200, 300, 250, 2);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].phase, TouchPhase::Began);
  EXPECT_EQ(seen[1].phase, TouchPhase::Moved);
  EXPECT_EQ(seen[3].phase, TouchPhase::Ended);
  for (const auto& e : seen) {
    EXPECT_EQ(e.xStart, 100);
    EXPECT_EQ(e.yStart, 200);
    EXPECT_EQ(e.target, big);
  }
  EXPECT_EQ(seen[1].x, 200);
  EXPECT_EQ(seen[3].y, 250);
}

TEST_F(TouchTest, FocusSendsTheRestOfTheTouchToItsObjectUntilItEnds) {
  auto knob = display::newRect(nullptr, 100, 100, 100, 100);
  knob->addTouchListener([&](const TouchEvent& e) {
    log.push_back("knob:" + phaseName(e.phase));
    if (e.phase == TouchPhase::Began) runtime::setFocus(e.target, e.touchId);
    return true;
  });
  square("other", 400, 400, true);
  touch(TouchPhase::Began, 100, 100);
  // The knob ends at 150, so a plain hit test here would find "other"; the focus set in the began
  // phase overrides it.
  touch(TouchPhase::Moved, 400, 400);  // over "other", but focused
  touch(TouchPhase::Ended, 400, 400);
  touch(TouchPhase::Began, 400, 400);  // a new touch: focus is over
  EXPECT_EQ(log, (std::vector<std::string>{"knob:began", "knob:moved", "knob:ended", "other:began"}));
}

TEST_F(TouchTest, FocusMovedMidTouchHandsTheRestOver) {
  auto view = square("view", 300, 300, true);
  auto row = display::newRect(nullptr, 300, 300, 50, 50);
  row->addTouchListener([&](const TouchEvent& e) {
    log.push_back(std::string("row:") + phaseName(e.phase));
    // The drag moves to y 320 and then 340. The first move is already 20 from the start, so the
    // row logs it and hands over; the second move and the end go to the view, though the row lies
    // on top of it.
    if (e.phase == TouchPhase::Moved && std::abs(e.y - e.yStart) > 5) runtime::setFocus(view);
    return true;
  });
  drag(300, 300, 300, 340, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"row:began", "row:moved", "view:moved", "view:ended"}));
  log.clear();
  tapAt(300, 300);  // released at the end of the touch
  EXPECT_EQ(log, (std::vector<std::string>{"row:began", "row:ended"}));
}

TEST_F(TouchTest, FocusOnARemovedObjectIsDropped) {
  auto knob = square("knob", 100, 100, true);
  square("under", 100, 100, true)->toBack();
  // Set before any touch exists. If removal left the focus in place, the next touch would be sent
  // to the knob and not to "under".
  runtime::setFocus(knob);
  display::remove(knob);
  touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"under:began"}));
}

TEST_F(TouchTest, ListenersRemovedDuringDispatchAreNotCalled) {
  auto r = display::newRect(nullptr, 100, 100, 50, 50);
  // Both ids are captured by reference: each gets its value from addTouchListener after the first
  // lambda is made, but before any touch calls it.
  ListenerId second = 0;
  int firstCalls = 0, secondCalls = 0;
  ListenerId first = r->addTouchListener([&](const TouchEvent&) {
    ++firstCalls;
    r->removeListener(first);   // itself
    r->removeListener(second);  // the next one on the same object
    // With false the dispatch would go on to the second listener, so its zero count is due to the
    // removal alone.
    return false;
  });
  second = r->addTouchListener([&](const TouchEvent&) { return ++secondCalls > 0; });
  touch(TouchPhase::Began, 100, 100);
  touch(TouchPhase::Began, 100, 100);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 0);
  // The listener removed itself during the first touch, and removing an id again reports false.
  EXPECT_FALSE(r->removeListener(first));
}

TEST_F(TouchTest, ObjectRemovedByAListenerTakesNoFurtherEvents) {
  auto under = square("under", 100, 100, false);
  auto top = display::newRect(nullptr, 100, 100, 100, 100);
  top->addTouchListener([&](const TouchEvent&) {
    display::remove(under);
    // The touch goes on downwards, where `under` was also beneath the point when the touch began.
    return false;
  });
  touch(TouchPhase::Began, 100, 100);
  EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, TapNeedsBeganAndEndedOnTheSameObjectWithLittleMovement) {
  auto target = display::newRect(nullptr, 200, 200, 100, 100);
  std::vector<int> taps;
  target->addTapListener([&](const TapEvent& e) {
    taps.push_back(e.numTaps);
    EXPECT_EQ(e.target, target);
    return true;
  });
  tapAt(200, 200);
  EXPECT_EQ(taps, (std::vector<int>{1}));
  // Lets the time for a double tap run out, so that later taps count from 1 again.
  advanceMs(1000);
  // Start and end both lie on the target, which covers x 150 to 250, so it is the distance that
  // rules out a tap.
  drag(180, 200, 220, 200, 2);  // moved 40 units: a drag, not a tap
  touch(TouchPhase::Began, 500, 500);
  touch(TouchPhase::Ended, 200, 200);  // began elsewhere
  touch(TouchPhase::Began, 200, 200);
  touch(TouchPhase::Cancelled, 200, 200);
  EXPECT_EQ(taps.size(), 1u);
  advanceMs(1000);
  tapAt(200, 200);
  tapAt(203, 201);  // quickly again: a double tap
  EXPECT_EQ(taps, (std::vector<int>{1, 1, 2}));
}

TEST_F(TouchTest, TapGoesToTheTopmostTapListenerAndPropagatesOnFalse) {
  auto below = display::newRect(nullptr, 100, 100, 100, 100);
  auto above = display::newRect(nullptr, 100, 100, 100, 100);
  below->addTapListener([&](const TapEvent&) {
    log.push_back("below");
    return true;
  });
  above->addTapListener([&](const TapEvent&) {
    log.push_back("above");
    return false;
  });
  // True means that `above` was the object reached at its own position; its false then passes the
  // tap on to `below`.
  ASSERT_TRUE(tap(above));
  EXPECT_EQ(log, (std::vector<std::string>{"above", "below"}));
}

TEST_F(TouchTest, NoTapReachesWhatLiesUnderAnObjectThatTookTheTouch) {
  auto pet = display::newRect(nullptr, 100, 100, 100, 100);
  pet->addTapListener([&](const TapEvent&) {
    log.push_back("pet");
    return true;
  });
  // A modal backdrop above the pet: takes touches, has no tap listener.
  auto backdrop = display::newRect(display::internal::nativeLayer(), 320, 576, 640, 1152);
  backdrop->addTouchListener([&](const TouchEvent&) { return true; });
  tapAt(100, 100);
  EXPECT_TRUE(log.empty());
  // A taker's own tap listener still hears the tap.
  backdrop->addTapListener([&](const TapEvent&) {
    log.push_back("backdrop");
    // Even this false does not pass the tap to the pet: the backdrop took the touch, so nothing
    // beneath it is asked.
    return false;
  });
  tapAt(100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"backdrop"}));
  display::remove(backdrop);
  tapAt(100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"backdrop", "pet"}));
}

TEST_F(TouchTest, HarnessTapReportsAnObjectHiddenBehindAnother) {
  auto button = display::newRect(nullptr, 100, 100, 50, 50);
  EXPECT_TRUE(tap(button));
  // Spans 0 to 200 and lies above the button, so the button's centre belongs to the cover.
  auto cover = display::newRect(nullptr, 100, 100, 200, 200);
  cover->addTouchListener([](const TouchEvent&) { return true; });
  EXPECT_FALSE(tap(button));
  EXPECT_EQ(objectsAt(100, 100).front(), cover);
  EXPECT_FALSE(tap(nullptr));
}

}  // namespace
