/*
 * Drives the engine's native alerts through the objects that draw them and through the calls that
 * list, press and cancel them. Fixture tests find a button by its drawn label, tap it and compare
 * the indexes the listeners stored in results. Button indexes count from 1, and 0 reports a
 * cancelled alert. Together the tests pin down who receives a touch while an alert is open, and
 * when its listener runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/widgets/widget_fixture.h"

namespace widgets_test {
namespace {

using engine::native::AlertId;
using engine::TouchPhase;

class AlertTest : public EngineTest {
 protected:
  engine::GroupPtr layer() { return engine::display::internal::nativeLayer(); }
  // Taps the drawn button that carries `label` (the newest one with it).
  void tapButton(const std::string& label) {
    std::vector<std::shared_ptr<engine::Text>> texts;
    collectTexts(layer(), texts);
    std::shared_ptr<engine::Text> found;
    // The loop does not stop at a match, so the last one wins. That is the newest only as long as
    // collectTexts lists later alerts after earlier ones.
    for (auto& t : texts)
      if (t->text() == label) found = t;
    // A failed ASSERT leaves only this helper, not the calling test, which goes on without a tap.
    ASSERT_TRUE(found) << label;
    const engine::Point c = centreOf(found);
    tap(c.x, c.y);
  }
  std::vector<int> results;
  // The listener holds a plain this pointer, so it must not run after the fixture is gone.
  engine::native::AlertListener record() {
    return [this](int index) { results.push_back(index); };
  }
};

TEST_F(AlertTest, ShowsTitleMessageAndButtonsAndReportsTheOneTapped) {
  // index is the button's place in the list counted from 1, so "Delete" in {"Cancel", "Delete"}
  // reports 2.
  struct Case {
    std::vector<std::string> buttons;
    std::string pressed;
    int index;
  };
  const Case cases[] = {
      {{"OK"}, "OK", 1},
      {{"Cancel", "Delete"}, "Delete", 2},
      {{"Cancel", "Delete"}, "Cancel", 1},
      {{"YES", "NO"}, "NO", 2},
      {{"One", "Two", "Three"}, "Three", 3},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so results from the previous round must go before the exact
    // comparison below.
    results.clear();
    const AlertId id = engine::native::showAlert("VOXA-R9", "Delete this pet?", c.buttons, record());
    const auto open = engine::native::openAlerts();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].id, id);
    EXPECT_EQ(open[0].title, "VOXA-R9");
    EXPECT_EQ(open[0].message, "Delete this pet?");
    EXPECT_EQ(open[0].buttons, c.buttons);
    EXPECT_TRUE(findText(layer(), "VOXA-R9"));
    EXPECT_TRUE(findText(layer(), "Delete this pet?"));
    frames(2);
    tapButton(c.pressed);
    EXPECT_EQ(results, std::vector<int>{c.index}) << c.pressed;
    EXPECT_TRUE(engine::native::openAlerts().empty());
    EXPECT_FALSE(findText(layer(), "VOXA-R9"));  // nothing of it is left drawn
  }
}

TEST_F(AlertTest, DoesNotBlockTheFrameLoop) {
  int fired = 0;
  // The timer is due at 500 ms and the test advances 600 with the alert open, so it can fire only
  // if the loop keeps running. The alert must still be there afterwards, with nothing reported.
  engine::timer::after(500, [&] { ++fired; });
  engine::native::showAlert("VOXA-R9 INFO", "Shake to charge!", {"OK"}, record());
  advanceMs(600);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(engine::native::openAlerts().size(), 1u);
  EXPECT_TRUE(results.empty());
}

TEST_F(AlertTest, IsModalAboveEverything) {
  int stageTouches = 0, overlayTouches = 0, screenTouches = 0;
  auto onStage = engine::display::newRect(nullptr, 320, 576, 640, 1152);
  // The comma expression counts the touch and then returns true. The listeners on the stage, the
  // overlay and the runtime count separately, so a failure shows which level a touch leaked to.
  onStage->addTouchListener([&](const engine::TouchEvent&) { return ++stageTouches, true; });
  auto onOverlay = engine::display::newRect(engine::display::overlay(), 320, 100, 640, 200);
  onOverlay->addTouchListener([&](const engine::TouchEvent&) { return ++overlayTouches, true; });
  engine::runtime::addTouchListener([&](const engine::TouchEvent&) { return ++screenTouches, true; });
  engine::native::showAlert("VOXA-R9", "No More Saves", {"OK"}, record());
  // The points are the middle of the screen, the overlay's rectangle (y 0 to 200) and a spot near
  // the bottom left corner. The drag after them adds moves to the touches tried.
  for (engine::Point p : {engine::Point{320, 576}, engine::Point{320, 100}, engine::Point{10, 1140}}) tap(p.x, p.y);
  drag({20, 900}, {600, 900}, 3);
  EXPECT_EQ(stageTouches, 0);
  EXPECT_EQ(overlayTouches, 0);
  EXPECT_EQ(screenTouches, 0);
  EXPECT_TRUE(results.empty());  // touching beside the buttons presses none
  tapButton("OK");
  tap(320, 576);
  EXPECT_EQ(stageTouches, 2);  // began and ended reach the stage again
}

TEST_F(AlertTest, AButtonIsPressedOnlyByATouchThatBeganOnIt) {
  engine::native::showAlert("VOXA-R9", "Really?", {"YES", "NO"}, record());
  const engine::Point yes = centreOf(findText(layer(), "YES"));
  const engine::Point no = centreOf(findText(layer(), "NO"));
  // Began beside the box, lifted on a button.
  drag({320, 150}, yes, 3);
  // Began on a button, slid off and lifted beside the box.
  drag(no, {320, 150}, 3);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(engine::native::openAlerts().size(), 1u);
  // A touch may wander a little: 4 and 2 units off the centre still lie on the button, so this
  // counts as a press.
  drag(yes, {yes.x + 4, yes.y + 2}, 2);
  EXPECT_EQ(results, std::vector<int>{1});
}

TEST_F(AlertTest, SeveralStackAndTheNewestIsOnTop) {
  // This listener adds 10, so 11 in results means button 1 of the first alert, while a plain 1
  // comes from the second.
  const AlertId first = engine::native::showAlert("First", "one", {"OK"}, [this](int i) { results.push_back(10 + i); });
  const AlertId second = engine::native::showAlert("Second", "two", {"OK"}, record());
  const auto open = engine::native::openAlerts();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0].id, first);
  EXPECT_EQ(open[1].id, second);
  // Both "OK" keys lie in the same place: the tap reaches the newest.
  tap(centreOf(findText(layer(), "OK")).x, centreOf(findText(layer(), "OK")).y);
  EXPECT_EQ(results, std::vector<int>{1});
  // With the second alert gone, the same label now finds the first one's button.
  tapButton("OK");
  EXPECT_EQ(results, (std::vector<int>{1, 11}));
  EXPECT_TRUE(engine::native::openAlerts().empty());
}

TEST_F(AlertTest, PressingByIdCancellingAndBadIndexes) {
  const AlertId id = engine::native::showAlert("VOXA-R9", "Leader Board Error", {"Cancel", "Delete"}, record());
  // Two buttons make 1 and 2 the valid indexes, so 0 and 3 lie just outside on either side. A
  // refused press must neither call the listener nor close the alert, since the press of button 2
  // below still works.
  EXPECT_FALSE(engine::native::pressAlertButton(id, 0));
  EXPECT_FALSE(engine::native::pressAlertButton(id, 3));
  EXPECT_FALSE(engine::native::pressAlertButton(id + 1000, 1));
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(engine::native::pressAlertButton(id, 2));
  EXPECT_EQ(results, std::vector<int>{2});
  EXPECT_FALSE(engine::native::pressAlertButton(id, 2));  // closed
  engine::native::cancelAlert(id);                         // closed: nothing
  EXPECT_EQ(results, std::vector<int>{2});

  const AlertId other = engine::native::showAlert("VOXA-R9", "", {"OK"}, record());
  // Cancelling an open alert does call its listener, with 0. For the closed alert above no 0 was
  // added.
  engine::native::cancelAlert(other);
  EXPECT_EQ(results, (std::vector<int>{2, 0}));
  EXPECT_TRUE(engine::native::openAlerts().empty());
}

TEST_F(AlertTest, ACompletionMayOpenTheNextAlert) {
  // The second alert opens while the first is still reporting its press, so closing the first must
  // not take the new one with it. Each alert adds one 1 to results.
  engine::native::showAlert("VOXA-R9", "first", {"OK"}, [this](int i) {
    results.push_back(i);
    engine::native::showAlert("VOXA-R9", "second", {"OK"}, record());
  });
  tapButton("OK");
  ASSERT_EQ(engine::native::openAlerts().size(), 1u);
  EXPECT_EQ(engine::native::openAlerts()[0].message, "second");
  EXPECT_TRUE(findText(layer(), "second"));
  EXPECT_FALSE(findText(layer(), "first"));
  tapButton("OK");
  EXPECT_EQ(results, (std::vector<int>{1, 1}));
}

TEST_F(AlertTest, ModalAlertHidesWhatLiesBelowFromTheHarnessTap) {
  auto button = engine::display::newRect(nullptr, 320, 900, 200, 80);
  int pressed = 0;
  // The comparison adds 1 only for the Ended phase, so a full tap counts once and not twice.
  button->addTouchListener([&](const engine::TouchEvent& e) { return pressed += e.phase == TouchPhase::Ended, true; });
  EXPECT_TRUE(Harness::tap(button));
  engine::native::showAlert("VOXA-R9", "busy", {"OK"}, record());
  // The alert lies over the button, so the harness tap reports false, and pressed stays at 1 from
  // the tap before.
  EXPECT_FALSE(Harness::tap(button));
  EXPECT_EQ(pressed, 1);
  // This helper takes the button's label, unlike the engine's function of the same name, which
  // takes an id and an index.
  EXPECT_TRUE(pressAlertButton("OK"));
  EXPECT_EQ(results, std::vector<int>{1});
}

// Without the harness: this test makes and ends engines itself.
TEST(AlertLifetime, TheEngineGoingAwayDropsOpenAlertsWithoutCallingThem) {
  engine::setConsoleEcho(false);
  std::vector<int> results;
  // The listener captures a copy of guard, which raises the count to 2. A count of 1 after the
  // reset proves the listener was destroyed, and the empty results prove it was not called first,
  // not even with the 0 of a cancel.
  auto guard = std::make_shared<int>(0);
  auto ctx = std::make_unique<engine::EngineContext>();
  engine::native::showAlert("VOXA-R9", "bye", {"OK"}, [&results, guard](int i) { results.push_back(i); });
  ctx.reset();
  EXPECT_EQ(guard.use_count(), 1);
  EXPECT_TRUE(results.empty());
  // A second engine shows that open alerts do not carry over from one context to the next.
  ctx = std::make_unique<engine::EngineContext>();
  EXPECT_TRUE(engine::native::openAlerts().empty());
  ctx.reset();
  engine::setConsoleEcho(true);
}

}  // namespace
}  // namespace widgets_test
