/*
 * Drives the scroll view with simulated touches and stepped frames, then reads back the content
 * position, the events sent and the engine's counts of live work. A test builds a view, puts a
 * tall column or a listening row into its content, and drags, taps or scrolls by call. Content
 * positions are negative offsets: 0 shows the top left, and the far end is the view's size minus
 * the scroll size. A drag made without release leaves the finger down, so no fling can add to the
 * position being checked, and that touch has to be ended or cancelled before the next gesture
 * starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine_state.h"
#include "tests/widgets/widget_fixture.h"

namespace widgets_test {
namespace {

using engine::Point;
using engine::TouchEvent;
using engine::TouchPhase;
using engine::widget::ScrollView;
using engine::widget::ScrollViewOptions;

// The standard view: 400 x 300 centred at (320, 576), so its top-left corner
// is at (120, 426) and its bottom edge at 726.
constexpr float kLeft = 120, kTop = 426;

class ScrollViewTest : public EngineTest {
 protected:
  // The options come by value and their place and size are overwritten here. A test therefore sets
  // just what it varies, and kLeft, kTop and screen() hold for any view made this way.
  std::shared_ptr<ScrollView> makeView(ScrollViewOptions o = {}) {
    o.x = 320;
    o.y = 576;
    o.width = 400;
    o.height = 300;
    return engine::widget::newScrollView(o);
  }
  // A tall column of content: a 400 x h rect whose top is at the content's top.
  std::shared_ptr<engine::Rect> addColumn(const std::shared_ptr<ScrollView>& view, float w, float h) {
    // Rects are placed by their centre, so half the size puts the top-left corner at the content's
    // origin. With h = 1000 the view can then scroll from 0 to 300 - 1000 = -700.
    auto r = engine::display::newRect(nullptr, w / 2, h / 2, w, h);
    view->insert(r);
    return r;
  }
  // Turns content coordinates into stage coordinates, but only while the content stands at 0.
  // After a scroll the caller has to add the offset itself, as in screen(200, 100 - 60) for
  // content at -60.
  Point screen(float cx, float cy) { return {kLeft + cx, kTop + cy}; }
  // The number of per-frame callbacks registered with the engine. Compared before and after a
  // view's life, it shows whether the view left any behind.
  std::size_t frameHooks() { return ctx().state().frameHooks.size(); }
};

TEST_F(ScrollViewTest, PlacesItsContentFromTheViewsTopLeftCorner) {
  auto view = makeView();
  auto row = engine::display::newRect(nullptr, 200, 20, 100, 10);
  view->insert(row);
  // insert() puts the object into the inner content group and not directly under the view, whose
  // first child is its background. Moving that one group is what scrolls.
  EXPECT_EQ(row->parent(), view->content());
  const Point c = centreOf(row);
  EXPECT_FLOAT_EQ(c.x, kLeft + 200);
  EXPECT_FLOAT_EQ(c.y, kTop + 20);
  EXPECT_FLOAT_EQ(view->width(), 400);
  // The row reaches down to 25 in the content, so a bottom edge at 300 has to come from the view's
  // own size.
  EXPECT_FLOAT_EQ(view->contentBounds().yMax, kTop + 300);

  // left and top place the corner, and the view works out its centre from them: 20 + 600 / 2 = 320
  // and 100 + 340 / 2 = 270.
  ScrollViewOptions o;
  o.left = 20;
  o.top = 100;
  o.width = 600;
  o.height = 340;
  auto cornered = engine::widget::newScrollView(o);
  EXPECT_FLOAT_EQ(cornered->x, 320);
  EXPECT_FLOAT_EQ(cornered->y, 270);
}

TEST_F(ScrollViewTest, ScrollSizeIsFixedOrFollowsTheContent) {
  auto following = makeView();
  EXPECT_FLOAT_EQ(following->scrollHeight(), 0);
  auto row = engine::display::newRect(nullptr, 200, 500, 400, 100);  // bottom edge at 550
  following->insert(row);
  EXPECT_FLOAT_EQ(following->scrollHeight(), 550);
  // A time of 0 moves the content within the call, so the position can be read with no frame in
  // between.
  following->scrollToBottom(0);
  EXPECT_FLOAT_EQ(following->getContentPosition().y, 300 - 550);

  ScrollViewOptions o;
  o.scrollWidth = 3600;
  o.scrollHeight = 500;
  // makeView keeps the scroll sizes set above. With them given, the 2000 tall column below must
  // not stretch the scroll height beyond 500.
  auto fixed = makeView(o);
  addColumn(fixed, 100, 2000);
  EXPECT_FLOAT_EQ(fixed->scrollWidth(), 3600);
  EXPECT_FLOAT_EQ(fixed->scrollHeight(), 500);
  // A fixed size can still be changed later, and the bottom follows it: 300 - 800 = -500.
  fixed->setScrollHeight(800);
  fixed->scrollToBottom(0);
  EXPECT_FLOAT_EQ(fixed->getContentPosition().y, 300 - 800);
}

TEST_F(ScrollViewTest, BackgroundIsColouredOrTransparentAndAlwaysTakesTouches) {
  int below = 0;
  // Made before the views, so it lies beneath them, and it spans (0, 0) to (640, 1152). A touch
  // that a view lets through lands here and is counted.
  auto under = engine::display::newRect(nullptr, 320, 576, 640, 1152);
  under->addTouchListener([&](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) ++below;
    return true;
  });

  ScrollViewOptions black;
  black.backgroundColor = engine::Color{0, 0, 0, 1};
  auto a = makeView(black);
  auto background = std::dynamic_pointer_cast<engine::Rect>(a->children().front());
  // An assertion and not an expectation, because the next lines dereference the background.
  ASSERT_TRUE(background);
  EXPECT_EQ(background->fill.kind, engine::Fill::Kind::Solid);
  EXPECT_EQ(background->fill.from, (engine::Color{0, 0, 0, 1}));
  tap(320, 576);
  EXPECT_EQ(below, 0);
  // Removed before the later views are tried. Left in place, its background would take the taps
  // and hide a transparent view that let them through.
  engine::display::remove(a);

  ScrollViewOptions dim;
  dim.backgroundColor = engine::Color{0, 0, 0, 0.6f};
  auto b = makeView(dim);
  EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<engine::Rect>(b->children().front())->fill.from.a, 0.6f);
  engine::display::remove(b);

  auto clear = makeView();  // no colour: transparent, but it still scrolls
  EXPECT_EQ(clear->children().front()->fill.kind, engine::Fill::Kind::None);
  tap(320, 576);
  EXPECT_EQ(below, 0);
  tap(320, 100);  // outside the view
  EXPECT_EQ(below, 1);
}

TEST_F(ScrollViewTest, DragMovesTheContentAlongTheAxesThatAreOn) {
  struct Case {
    bool horizontalOff, verticalOff;
    Point expected;
  };
  // The finger moves by (-100, -60) in each case. An axis that is off stays at 0 and the other
  // still gets its full distance.
  const Case cases[] = {
      {false, false, {-100, -60}},
      {true, false, {0, -60}},
      {false, true, {-100, 0}},
      {true, true, {0, 0}},
  };
  for (const Case& c : cases) {
    ScrollViewOptions o;
    o.horizontalScrollDisabled = c.horizontalOff;
    o.verticalScrollDisabled = c.verticalOff;
    auto view = makeView(o);
    // Large enough both ways that the drag meets no end: x could go to 400 - 2000 = -1600 and y to
    // 300 - 2000 = -1700.
    addColumn(view, 2000, 2000);
    drag({320, 600}, {220, 540}, 4, false);
    const Point at = view->getContentPosition();
    EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.horizontalOff << c.verticalOff;
    EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.horizontalOff << c.verticalOff;
    // Ends the touch that the drag left down, so the next case starts with no finger on the stage.
    touch(TouchPhase::Cancelled, 220, 540);
    engine::display::remove(view);
  }
}

TEST_F(ScrollViewTest, DragFollowsTheFingerEvenWhenItLeavesTheView) {
  auto view = makeView();
  addColumn(view, 400, 3000);
  // The touch has to begin inside the view, and 700 lies just above the bottom edge at 726. Steps
  // of 100 take it past the top edge at 426 on the third move, yet all 600 units count. The end at
  // 300 - 3000 = -2700 is far off and does not interfere.
  drag({320, 700}, {320, 100}, 6, false);  // far above the view's top edge
  EXPECT_FLOAT_EQ(view->getContentPosition().y, -600);
}

TEST_F(ScrollViewTest, EndsHoldOrBounceBack) {
  for (bool bounce : {false, true}) {
    ScrollViewOptions o;
    o.isBounceEnabled = bounce;
    auto view = makeView(o);
    addColumn(view, 400, 1000);  // scrolls from 0 to -700
    drag({320, 500}, {320, 600}, 4, false);  // pulls down past the top
    // Past an end a bouncing view follows at half the finger's distance: 100 pulled gives 50.
    // Without bounce the content holds at 0.
    EXPECT_FLOAT_EQ(view->getContentPosition().y, bounce ? 50 : 0) << bounce;
    touch(TouchPhase::Ended, 320, 600);
    // Gives a bounced view time to slide back to the end it was pulled from. The same wait without
    // bounce shows that nothing moves.
    advanceMs(600);
    EXPECT_FLOAT_EQ(view->getContentPosition().y, 0) << bounce;

    // Starts the second half exactly at the lower end, -700. Pushing 100 further gives -700 - 50 =
    // -750 with bounce.
    view->scrollToBottom(0);
    drag({320, 600}, {320, 500}, 4, false);  // pushes up past the bottom
    EXPECT_FLOAT_EQ(view->getContentPosition().y, bounce ? -750 : -700) << bounce;
    touch(TouchPhase::Ended, 320, 500);
    advanceMs(600);
    EXPECT_FLOAT_EQ(view->getContentPosition().y, -700) << bounce;
    EXPECT_FALSE(view->isMoving());
    engine::display::remove(view);
  }
}

TEST_F(ScrollViewTest, FlingCarriesOnAndSlowsToAStopButARestedFingerDoesNot) {
  auto view = makeView();
  addColumn(view, 400, 5000);
  drag({320, 700}, {320, 580}, 3);  // 40 units a frame, lifted while moving
  const float atRelease = view->getContentPosition().y;
  EXPECT_FLOAT_EQ(atRelease, -120);
  // A few frames after the lift the content must have moved on in the same direction, which makes
  // its position more negative.
  frames(3);
  const float soon = view->getContentPosition().y;
  EXPECT_LT(soon, atRelease);
  advanceMs(5000);
  const float rest = view->getContentPosition().y;
  EXPECT_LT(rest, soon);
  EXPECT_FALSE(view->isMoving());
  // isMoving() has just said the view is at rest, and further frames confirm that the position no
  // longer changes.
  frames(5);
  EXPECT_FLOAT_EQ(view->getContentPosition().y, rest);

  // Put down, moved, held still, then lifted: no fling.
  const float before = view->getContentPosition().y;
  drag({320, 700}, {320, 580}, 3, false);
  // The pause lets the speed of the drag run out before the lift. A release straight after the
  // last move would fling, as in the first half of this test.
  frames(6);
  touch(TouchPhase::Ended, 320, 580);
  frames(10);
  // Exactly the 120 dragged and nothing more. This counts on the first fling having stopped at
  // least 120 short of the end at 300 - 5000 = -4700.
  EXPECT_FLOAT_EQ(view->getContentPosition().y, before - 120);
}

TEST_F(ScrollViewTest, FlingIntoAnEndWithoutBounceStopsThereAndReportsTheLimit) {
  std::vector<engine::widget::ScrollEvent> events;
  ScrollViewOptions o;
  o.isBounceEnabled = false;
  o.listener = [&](const engine::widget::ScrollEvent& e) {
    events.push_back(e);
    return true;
  };
  auto view = makeView(o);
  addColumn(view, 400, 500);  // only 200 to scroll
  // The drag covers 120 of the 200 available, so the fling has to carry the content over the last
  // 80 and meet the end on its own.
  drag({320, 700}, {320, 580}, 3);
  advanceMs(2000);
  EXPECT_FLOAT_EQ(view->getContentPosition().y, -200);
  // The drag alone makes five touches: one began, three moved and one ended. The assertion also
  // guards the indexed reads below.
  ASSERT_GE(events.size(), 5u);
  EXPECT_EQ(events.front().phase, TouchPhase::Began);
  EXPECT_EQ(events[1].phase, TouchPhase::Moved);
  const auto ended = std::find_if(events.begin(), events.end(), [](auto& e) { return e.phase == TouchPhase::Ended; });
  ASSERT_NE(ended, events.end());
  // The search starts at the ended event because the limit is met by the fling, after the finger
  // has lifted.
  EXPECT_TRUE(std::any_of(ended, events.end(), [](auto& e) { return e.limitReached; }));
}

TEST_F(ScrollViewTest, ScrollToPositionTakesItsTimeAndThenReports) {
  auto view = makeView();
  addColumn(view, 400, 2000);
  int completed = 0;
  // std::nullopt leaves an axis where it is, so this scrolls y alone.
  view->scrollToPosition(std::nullopt, -200.0f, 400, [&] { ++completed; });
  advanceMs(200);
  // Half the time has passed. Only a place strictly between start and target is asked for, so the
  // test does not depend on the curve of the movement.
  const float halfway = view->getContentPosition().y;
  EXPECT_LT(halfway, 0);
  EXPECT_GT(halfway, -200);
  EXPECT_EQ(completed, 0);
  // Brings the total to 420 ms, just past the 400 asked for, so the last step and the completion
  // call have both happened.
  advanceMs(220);
  EXPECT_FLOAT_EQ(view->getContentPosition().y, -200);
  EXPECT_FLOAT_EQ(view->getContentPosition().x, 0);  // the axis not given stays
  EXPECT_EQ(completed, 1);
  frames(5);
  EXPECT_EQ(completed, 1);

  // A short time finishes on the next frame; zero at once.
  view->scrollToBottom(10);
  frames(1);
  EXPECT_FLOAT_EQ(view->getContentPosition().y, -1700);
  // With no time to take, the completion call runs before scrollToPosition returns: the count is 2
  // with no frame stepped.
  view->scrollToPosition(-30.0f, -40.0f, 0, [&] { ++completed; });
  EXPECT_EQ(completed, 2);
  EXPECT_FLOAT_EQ(view->getContentPosition().x, -30);
  view->scrollToTop(1000);
  advanceMs(1040);
  EXPECT_FLOAT_EQ(view->getContentPosition().y, 0);
}

TEST_F(ScrollViewTest, ScrollToPositionMayGoPastContentThatIsNotThereYet) {
  // A list asked back to an old position before its rows exist keeps it.
  auto view = makeView();
  // The content is empty, so its scroll range is nothing at all. The target must be kept as given
  // and not be pulled back to 0.
  view->scrollToPosition(std::nullopt, -300.0f, 100);
  advanceMs(200);
  EXPECT_FLOAT_EQ(view->getContentPosition().y, -300);
  addColumn(view, 400, 2000);
  // Once the column exists, -300 lies within its range of 0 to -1700, and the following frames
  // must leave it alone.
  frames(3);
  EXPECT_FLOAT_EQ(view->getContentPosition().y, -300);
}

TEST_F(ScrollViewTest, LockedViewDoesNotScroll) {
  auto view = makeView();
  addColumn(view, 400, 2000);
  view->setIsLocked(true);
  EXPECT_TRUE(view->isLocked());
  // Released while moving, and followed by ten frames, so this covers the fling as well as the
  // drag.
  drag({320, 700}, {320, 500}, 4);
  frames(10);
  EXPECT_FLOAT_EQ(view->getContentPosition().y, 0);
  view->setIsLocked(false);
  drag({320, 700}, {320, 500}, 4, false);
  EXPECT_FLOAT_EQ(view->getContentPosition().y, -200);
}

// A row that acts on release and hands a drag to its view, as the game's rows do.
struct HandingRow {
  // Every phase the row was sent, in order, including the move on which it gives the touch away.
  std::vector<TouchPhase> phases;
  std::shared_ptr<engine::Rect> rect;
};

// cy is in content coordinates and the row reaches 40 above and below it. The listener keeps a
// reference to row, so the caller's row has to outlive any touch sent to the rect.
HandingRow* addHandingRow(const std::shared_ptr<ScrollView>& view, float cy, HandingRow& row) {
  row.rect = engine::display::newRect(nullptr, 200, cy, 400, 80);
  view->insert(row.rect);
  // The view's content holds the rect and the rect holds this listener. A shared pointer to the
  // view would close that ring and keep all of them alive.
  std::weak_ptr<ScrollView> weak = view;
  row.rect->addTouchListener([&row, weak](const TouchEvent& e) {
    row.phases.push_back(e.phase);
    // Until the finger has gone far enough the row keeps the touch. takeFocus then moves the rest
    // of it to the view, so the row gets neither further moves nor the end.
    if (e.phase == TouchPhase::Moved && engine::widget::movedBeyondHandOver(e))
      if (auto v = weak.lock()) v->takeFocus(e);
    return true;
  });
  return &row;
}

TEST_F(ScrollViewTest, ARowHandsADragToTheViewAndGetsNoEnded) {
  auto view = makeView();
  addColumn(view, 400, 2000);
  std::vector<TouchPhase> onView;
  view->addTouchListener([&](const TouchEvent& e) {
    onView.push_back(e.phase);
    return true;
  });
  HandingRow row;
  addHandingRow(view, 100, row);
  const Point p = screen(200, 100);

  // Within 5 units: the row keeps the touch and acts on release.
  touch(TouchPhase::Began, p.x, p.y);
  // 3 across and 4 up is a distance of exactly 5, which does not yet count as beyond the limit.
  touch(TouchPhase::Moved, p.x + 3, p.y - 4);
  touch(TouchPhase::Ended, p.x + 3, p.y - 4);
  EXPECT_EQ(row.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
  EXPECT_FLOAT_EQ(view->getContentPosition().y, 0);
  EXPECT_TRUE(onView.empty());

  // Past 5 units: the view takes over and the content follows the finger
  // from where the touch began.
  row.phases.clear();
  touch(TouchPhase::Began, p.x, p.y);
  touch(TouchPhase::Moved, p.x, p.y - 3);
  touch(TouchPhase::Moved, p.x, p.y - 8);
  touch(TouchPhase::Moved, p.x, p.y - 60);
  // The position is -60 and not -52: the 8 units moved up to the hand-over are made up, so the
  // content does not lag behind the finger.
  EXPECT_FLOAT_EQ(view->getContentPosition().y, -60);
  frames(6);  // rest, so that the release does not fling
  touch(TouchPhase::Ended, p.x, p.y - 60);
  // The row saw the moves of 3 and 8 units. The second one handed the touch over, so the move to
  // 60 and the release went past it.
  EXPECT_EQ(row.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved}));
  EXPECT_FLOAT_EQ(view->getContentPosition().y, -60);
  // The view's own listener sees the rest of the touch, its end included.
  ASSERT_FALSE(onView.empty());
  EXPECT_EQ(onView.back(), TouchPhase::Ended);

  // The next touch starts afresh on the row.
  row.phases.clear();
  const Point moved = screen(200, 100 - 60);
  tap(moved.x, moved.y);
  EXPECT_EQ(row.phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(ScrollViewTest, RowsWithoutListenersLetTheViewScrollAtOnce) {
  auto view = makeView();
  addColumn(view, 400, 2000);
  auto picture = engine::display::newRect(nullptr, 200, 100, 300, 80);  // no listener
  view->insert(picture);
  const Point p = screen(200, 100);
  // 4 units are less than a listening row would need to hand over, yet the content follows at once
  // because nothing stands between the touch and the view.
  drag(p, {p.x, p.y - 4}, 2, false);
  EXPECT_FLOAT_EQ(view->getContentPosition().y, -4);
  touch(TouchPhase::Cancelled, p.x, p.y - 4);
}

TEST_F(ScrollViewTest, ContentOutsideTheViewCannotBeTouched) {
  auto view = makeView();
  HandingRow inside, outside;
  addHandingRow(view, 100, inside);
  // The row covers 310 to 390 in the content while the view shows 0 to 300, so the whole row is
  // out of sight.
  addHandingRow(view, 350, outside);  // its middle lies 50 below the view's bottom edge
  int missed = 0;
  // Counts the touches that get through to the runtime's own listener, which is how a tap that no
  // object took shows up.
  engine::runtime::addTouchListener([&](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) ++missed;
    return true;
  });
  const Point below = screen(200, 350);
  tap(below.x, below.y);
  EXPECT_TRUE(outside.phases.empty());
  EXPECT_EQ(missed, 1);  // nothing there took it
  const Point in = screen(200, 100);
  tap(in.x, in.y);
  // A began and an ended. This shows that the silence of the other row comes from its place and
  // not from the way rows are built.
  EXPECT_EQ(inside.phases.size(), 2u);
}

TEST_F(ScrollViewTest, RemovalStopsEverythingAndLetsGoOfItsCallbacks) {
  const std::size_t hooksBefore = frameHooks();
  const engine::LiveCounts before = ctx().liveCounts();
  // Both callbacks below hold a copy of this pointer, so its use count tells whether either of
  // them is still stored somewhere.
  auto guard = std::make_shared<int>(0);
  {
    ScrollViewOptions o;
    o.listener = [guard](const engine::widget::ScrollEvent&) { return true; };
    auto view = makeView(o);
    addColumn(view, 400, 2000);
    int completed = 0;
    view->scrollToPosition(std::nullopt, -500.0f, 400, [&completed, guard] { ++completed; });
    // Two frames in, the 400 ms scroll is still under way, so the removal interrupts real work.
    frames(2);
    EXPECT_GT(frameHooks(), hooksBefore);
    engine::display::remove(view);
    // Longer than the scroll would have lasted. A completion call that had survived the removal
    // would have come by now.
    advanceMs(600);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(frameHooks(), hooksBefore);
  }
  // Checked after the block because the options and the view pointer held copies too. Only the
  // local guard may be left.
  EXPECT_EQ(guard.use_count(), 1);  // no callback kept
  EXPECT_EQ(ctx().liveCounts(), before);
  tap(320, 576);  // nothing left to take it, nothing breaks
}

TEST_F(ScrollViewTest, AViewDroppedWithoutRemovalCleansUpItsFrameWork) {
  const std::size_t hooksBefore = frameHooks();
  {
    ScrollViewOptions o;
    o.parent = std::make_shared<engine::Group>();  // never on the stage
    // The returned pointer is dropped and the block then ends the options with their parent group,
    // so nothing here keeps the view.
    engine::widget::newScrollView(o);
  }
  // The hooks are counted after two frames, so they may take themselves off on the next step
  // instead of at destruction.
  frames(2);
  EXPECT_EQ(frameHooks(), hooksBefore);
}

}  // namespace
}  // namespace widgets_test
