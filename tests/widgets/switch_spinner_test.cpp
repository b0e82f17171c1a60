/*
 * Tests two small widgets by what a user or caller would notice. The switch is tapped and dragged
 * at fixed stage points while its press callback records the states it reports, and the spinner is
 * run against the engine's stepped clock while its picture's rotation is sampled. For both,
 * removal has to release what they hold even while the test still has a pointer to them: the
 * callback of the switch and the timer of the spinner.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/widgets/widget_fixture.h"

namespace widgets_test {
namespace {

using engine::TouchPhase;

class SwitchTest : public EngineTest {
 protected:
  // The callback writes into the fixture's presses, so switches made in one test share that list.
  // They also share one place, (450, 300).
  std::shared_ptr<engine::widget::Switch> makeSwitch(bool initial, float scale = 1) {
    engine::widget::SwitchOptions o;
    o.x = 450;
    o.y = 300;
    o.scale = scale;
    o.initialSwitchState = initial;
    o.onPress = [this](bool on) { presses.push_back(on); };
    return engine::widget::newSwitch(o);
  }
  // The state reported by each press, oldest first.
  std::vector<bool> presses;
};

TEST_F(SwitchTest, StandsWhereAndAsLargeAsAsked) {
  auto small = makeSwitch(false);
  auto large = makeSwitch(true, 2);
  EXPECT_FALSE(small->isOn());
  EXPECT_TRUE(large->isOn());
  const engine::Point c = centreOf(large);
  EXPECT_NEAR(c.x, 450, 0.5);
  EXPECT_NEAR(c.y, 300, 0.5);
  // Doubling the scale doubles the width. The half unit of tolerance leaves room for rounding in
  // the bounds.
  EXPECT_NEAR(large->contentBounds().width(), 2 * small->contentBounds().width(), 0.5);
}

TEST_F(SwitchTest, ATapTogglesItAndReportsTheNewState) {
  auto sw = makeSwitch(false);
  tap(450, 300);
  EXPECT_TRUE(sw->isOn());
  // Slightly off the centre, to show that the touch area is more than the middle point.
  tap(460, 305);
  EXPECT_FALSE(sw->isOn());
  EXPECT_EQ(presses, (std::vector<bool>{true, false}));
}

TEST_F(SwitchTest, SettingTheStateDoesNotPressIt) {
  auto sw = makeSwitch(false);
  sw->setState(true);
  EXPECT_TRUE(sw->isOn());
  EXPECT_TRUE(presses.empty());
  // The tap turns off what setState turned on. A report of false therefore proves that the silent
  // change reached the state a tap toggles.
  tap(450, 300);
  EXPECT_EQ(presses, (std::vector<bool>{false}));
}

TEST_F(SwitchTest, AFingerThatSlidesOffBeforeLiftingPressesNothing) {
  auto sw = makeSwitch(false);
  // The press is decided where the finger lifts, here 200 units below the switch.
  drag({450, 300}, {450, 500}, 3);
  EXPECT_FALSE(sw->isOn());
  EXPECT_TRUE(presses.empty());
}

TEST_F(SwitchTest, InsideAScrollListADragScrollsTheListInstead) {
  engine::widget::ScrollViewOptions o;
  o.x = 320;
  o.y = 576;
  o.width = 600;
  o.height = 400;
  auto list = engine::widget::newScrollView(o);
  // A 2000 tall page gives the list room to scroll to 400 - 2000 = -1600.
  list->insert(engine::display::newRect(nullptr, 300, 1000, 600, 2000));
  engine::widget::SwitchOptions so;
  so.x = 450;
  so.y = 100;  // content coordinates: the list's top-left is (20, 376)
  so.onPress = [this](bool on) { presses.push_back(on); };
  auto sw = engine::widget::newSwitch(so);
  list->insert(sw);
  // Read after the insert, when the switch has moved with the list's content. Its stage centre is
  // then near (20 + 450, 376 + 100) = (470, 476).
  const engine::Point at = centreOf(sw);
  drag(at, {at.x, at.y - 80}, 4);
  EXPECT_FALSE(sw->isOn());
  EXPECT_TRUE(presses.empty());
  // The finger moves 80 and lifts while moving, so a fling may carry the list further. Only a
  // least distance is checked.
  EXPECT_LT(list->getContentPosition().y, -70);
}

TEST_F(SwitchTest, RemovalDropsItsPressCall) {
  auto guard = std::make_shared<int>(0);
  // Declared outside the block so that the switch outlives its options. The count of 2 below is
  // then the local pointer and the switch's own callback.
  std::shared_ptr<engine::widget::Switch> sw;
  {
    engine::widget::SwitchOptions o;
    o.onPress = [guard](bool) {};
    sw = engine::widget::newSwitch(o);
  }
  EXPECT_EQ(guard.use_count(), 2);
  engine::display::remove(sw);
  // The switch object still exists through sw, so it is the removal that drops the callback and
  // not the destructor.
  EXPECT_EQ(guard.use_count(), 1);
}

class SpinnerTest : public EngineTest {
 protected:
  // The path may stay empty: the tests that pass none still read the rotation of image().
  std::shared_ptr<engine::widget::Spinner> makeSpinner(std::string path = {}) {
    engine::widget::SpinnerOptions o;
    o.x = 580;
    o.y = 60;
    o.imagePath = std::move(path);
    return engine::widget::newSpinner(o);
  }
  // Rotations seen at each frame over `ms`.
  std::vector<float> watch(const engine::widget::Spinner& s, double ms) {
    std::vector<float> seen;
    const double until = ctx().nowMs() + ms;
    // The small margin absorbs rounding in the summed frame times, which could otherwise add one
    // frame too many.
    while (ctx().nowMs() < until - 1e-6) {
      frames(1);
      seen.push_back(s.image()->rotation);
    }
    return seen;
  }
};

TEST_F(SpinnerTest, TurnsTenDegreesEveryHundredMilliseconds) {
  engine::ConsoleCapture console;  // a missing picture is only reported
  auto s = makeSpinner("MISCimages/gear.png");
  ASSERT_TRUE(s->image());
  frames(5);
  EXPECT_FLOAT_EQ(s->image()->rotation, 0);  // not started
  s->start();
  EXPECT_TRUE(s->isSpinning());
  const std::vector<float> seen = watch(*s, 3000);
  int steps = 0;
  float last = 0;
  for (float r : seen) {
    // Frames come more often than steps, so most samples repeat the last angle and are skipped.
    if (r == last) continue;
    // Adding 360 before the remainder handles the wrap at a full turn: from 350 to 0 gives 0 - 350
    // + 360 = 10.
    EXPECT_FLOAT_EQ(std::fmod(r - last + 360, 360), 10);  // one step of 10 degrees at a time
    last = r;
    ++steps;
  }
  // 3000 ms at 100 ms a step makes 30. One fewer is allowed, since the last step may fall just
  // outside the time watched.
  EXPECT_GE(steps, 29);
  EXPECT_LE(steps, 30);
}

TEST_F(SpinnerTest, StopHoldsTheAngleAndStartGoesOn) {
  auto s = makeSpinner();
  s->start();
  s->start();  // a second start does not double the speed
  advanceMs(1000);
  s->stop();
  EXPECT_FALSE(s->isSpinning());
  const float held = s->image()->rotation;
  // Ten steps of 10 degrees give 100, with one step of tolerance either way. A doubled speed would
  // come near 200 and fail.
  EXPECT_NEAR(held, 100, 10.01);
  advanceMs(1000);
  EXPECT_FLOAT_EQ(s->image()->rotation, held);
  s->start();
  advanceMs(550);
  // About five more steps, well short of a full turn, so a plain greater-than works without regard
  // to wrapping.
  EXPECT_GT(s->image()->rotation, held);
}

TEST_F(SpinnerTest, RemovalStopsItsTimer) {
  // Taken before the spinner exists. Starting must add one timer, and removal must give it back.
  const std::size_t timers = ctx().liveCounts().timers;
  auto s = makeSpinner();
  s->start();
  EXPECT_EQ(ctx().liveCounts().timers, timers + 1);
  engine::display::remove(s);
  EXPECT_EQ(ctx().liveCounts().timers, timers);
  EXPECT_FALSE(s->isSpinning());
  s->start();  // a removed spinner stays still
  EXPECT_EQ(ctx().liveCounts().timers, timers);
}

}  // namespace
}  // namespace widgets_test
