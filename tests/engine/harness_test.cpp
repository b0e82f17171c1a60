// The harness itself: what game tests lean on must hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/harness.h"

namespace {
using namespace engine;
using test::HarnessTest;

TEST(Harness, EachGetsAFreshDocumentsFolderThatGoesWithIt) {
  std::filesystem::path first;
  {
    test::Harness h;
    first = h.documents();
    EXPECT_EQ(platform::documentsDirectory(), first);
    EXPECT_TRUE(std::filesystem::is_directory(first));
    // Leaves the folder non-empty, so the check after the block holds only if the harness's
    // destructor removes the folder with its contents.
    std::ofstream(first / "finalSave.txt") << "{}";
  }
  EXPECT_FALSE(std::filesystem::exists(first));
  test::Harness h;
  EXPECT_NE(h.documents(), first);
  EXPECT_TRUE(std::filesystem::is_empty(h.documents()));
}

TEST(Harness, VirtualWallClockStartsWhereAskedAndMovesWithFramesAndTimeAway) {
  test::Harness h({.wallClockStart = 5000});
  EXPECT_EQ(platform::wallSeconds(), 5000);
  h.advanceMs(2500);
  // Wall time reads in whole seconds with the fraction dropped: 5000 plus 2.5 s gives 5002. Adding
  // 3600 then gives 8602.
  EXPECT_EQ(platform::wallSeconds(), 5002);
  h.advanceWallClock(3600);
  EXPECT_EQ(platform::wallSeconds(), 8602);
  EXPECT_NEAR(h.nowMs(), 2500, kFrameMs);  // time away does not run frames
}

TEST(Harness, AdvanceMsRunsWholeFramesCoveringTheTime) {
  // Engine frames run at 30 a second and a started frame counts whole: 1 ms costs one frame, 1000
  // ms exactly 30, and 1001 ms a 31st.
  for (auto [ms, frames] : {std::pair{0.0, 0}, std::pair{1.0, 1}, std::pair{100.0, 3}, std::pair{1000.0, 30},
                            std::pair{1001.0, 31}}) {
    test::Harness h;
    h.advanceMs(ms);
    EXPECT_EQ(h.frame(), static_cast<std::uint64_t>(frames)) << ms;
  }
}

TEST(Harness, AdvanceUntilStopsWhenTheConditionHoldsOrGivesUp) {
  test::Harness h;
  bool fired = false;
  timer::after(500, [&] { fired = true; });
  // The 500 ms timer is due on frame 15, and the call must return on that very frame instead of
  // running on to its limit.
  EXPECT_TRUE(h.advanceUntil([&] { return fired; }));
  EXPECT_EQ(h.frame(), 15u);
  // The last argument caps the wait in frames, so a condition that never holds ends at 15 + 10 =
  // 25 and returns false.
  EXPECT_FALSE(h.advanceUntil([] { return false; }, 10));
  EXPECT_EQ(h.frame(), 25u);
}

using HarnessFindTest = HarnessTest;

TEST_F(HarnessFindTest, FindsByNameAndTextAcrossLayersInDrawOrder) {
  auto panel = display::newGroup();
  auto a = display::newRect(panel, 0, 0, 1, 1);
  a->name = "button";
  auto b = display::newRect(display::overlay(), 0, 0, 1, 1);
  b->name = "button";
  auto title = display::newText({.text = "VOXA-WORLD", .x = 320, .y = 100});
  auto hint = display::newText({.parent = display::overlay(), .text = "Tap your Zindle"});
  // Both layers hold a "button"; the single lookup returns the one drawn first, which is in the
  // ordinary layer below the overlay.
  EXPECT_EQ(findByName("button"), a);
  EXPECT_EQ(findAllByName("button"), (std::vector<ObjectPtr>{a, b}));
  EXPECT_EQ(findByName("nothing"), nullptr);
  EXPECT_EQ(findByText("VOXA-WORLD"), title);
  // findByText compares the whole string, so a prefix finds nothing; findTextContaining is the one
  // that accepts a part.
  EXPECT_EQ(findByText("VOXA"), nullptr);
  EXPECT_EQ(findTextContaining("Zindle"), hint);
  display::remove(title);
  EXPECT_EQ(findByText("VOXA-WORLD"), nullptr);
  EXPECT_EQ(allTexts().size(), 1u);
}

TEST_F(HarnessFindTest, CapturesConsoleLines) {
  print("shake 1");
  print("shake 2");
  EXPECT_TRUE(printed("shake 2"));
  EXPECT_FALSE(printed("shake"));
  EXPECT_EQ(consoleLines().back(), "shake 2");
  clearConsole();
  EXPECT_TRUE(consoleLines().empty());
}

TEST_F(HarnessFindTest, PressesAlertButtonsByLabelOnTheNewestAlertThatHasThem) {
  std::vector<std::string> answers;
  native::showAlert("VOXA-R9", "Delete this save?", {"Cancel", "Delete"},
                    [&](int i) { answers.push_back("first:" + std::to_string(i)); });
  native::showAlert("VOXA-R9", "No More Saves", {"OK"}, [&](int i) { answers.push_back("second:" + std::to_string(i)); });
  ASSERT_EQ(alerts().size(), 2u);
  // Labels must match exactly. The failed press leaves both alerts open, which the next two
  // presses rely on.
  EXPECT_FALSE(pressAlertButton("Delete?"));
  EXPECT_TRUE(pressAlertButton("Delete"));  // only the older alert has it
  EXPECT_TRUE(pressAlertButton("OK"));
  EXPECT_FALSE(pressAlertButton("OK"));  // gone
  // The button index passed to the callback counts from 1: "Delete" is the second label and
  // reports 2, while "OK" alone reports 1.
  EXPECT_EQ(answers, (std::vector<std::string>{"first:2", "second:1"}));
  EXPECT_TRUE(alerts().empty());
}

TEST_F(HarnessFindTest, KeysSkipKeyListenersWhileAFieldHasTheKeyboard) {
  std::vector<std::string> keys;
  runtime::addKeyListener([&](const KeyEvent& e) {
    keys.push_back(e.keyName);
    return false;
  });
  auto field = native::newTextField(nullptr, 320, 400, 300, 40);
  native::setKeyboardFocus(field);
  key("a");
  typeText("hi");
  textKey("backspace");
  EXPECT_TRUE(keys.empty());
  // key("a") puts no character in the field; only typeText does. So "hi" less one backspace leaves
  // "h", where a typed "a" would have left "ah".
  EXPECT_EQ(field->text(), "h");
  native::setKeyboardFocus(nullptr);
  key("b");
  typeText("ignored");
  // One key() call reaches the listener twice, and the listener records both events because it
  // does not look at their kind. With no field focused, typeText reaches neither the listener nor
  // the field.
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "b"}));
  EXPECT_EQ(field->text(), "h");
}

TEST_F(HarnessFindTest, ScreenshotWritesAPngOfTheContentArea) {
  display::newRect(nullptr, 320, 576, 200, 200)->setFillColor(1, 0, 0);
  const auto path = documents() / "shot.png";
  std::string error;
  ASSERT_TRUE(screenshot(path, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  // A PNG file starts with a non-ASCII byte followed by the letters PNG, hence the skip of one.
  // The zeroed buffer makes a short read fail here.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  const auto pic = picture();
  ASSERT_FALSE(pic.empty());
  EXPECT_EQ(pic.width, 640);
  EXPECT_EQ(pic.height, 1152);
  EXPECT_GT(pic.at(320, 576).r, 0.9f);
}

}  // namespace
