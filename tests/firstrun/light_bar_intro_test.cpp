// The light-bar intro: how long it runs when nobody touches it, what its
// bars do on the way, and which touches skip it.
#include <ostream>

#include "tests/firstrun/firstrun_fixture.h"

namespace firstrun {
namespace {

using engine::TouchPhase;

int visibleBars(const test::Harness& h) {
  int n = 0;
  for (const auto& bar : h.findAllByName("lightBar"))
    if (bar->alpha > 0) ++n;
  return n;
}

TEST_F(FirstRunTest, AnUntouchedIntroOpensTheStarterScreenOnFrame271) {
  app::playLightBarIntro();
  ASSERT_EQ(findAllByName("lightBar").size(), 20u);
  EXPECT_EQ(visibleBars(*this), 20);

  // Bar 1 rises to y 210 on its 100th frame and fades on its 158th, near 552.
  advanceFrames(100);
  auto first = findAllByName("lightBar").front();
  EXPECT_NEAR(first->y, 210, 1e-3);
  advanceFrames(57);
  EXPECT_GT(first->alpha, 0);
  advanceFrames(1);
  EXPECT_EQ(first->alpha, 0);
  EXPECT_NEAR(first->y, 552.2, 1e-3);
  EXPECT_LT(first->xScale, 0.01f);

  // Every frame one bar more has faded, the last one on frame 271.
  advanceFrames(270 - 158);
  EXPECT_TRUE(app::lightBarIntroRunning());
  EXPECT_EQ(visibleBars(*this), 1);
  EXPECT_FALSE(app::starterScreenOpen());
  EXPECT_FALSE(printed("finished!!"));

  advanceFrames(1);
  EXPECT_TRUE(printed("finished!!"));
  EXPECT_FALSE(app::lightBarIntroRunning());
  EXPECT_TRUE(app::starterScreenOpen());
  EXPECT_TRUE(findByName(app::kStarterTitleName));
  EXPECT_TRUE(findAllByName("lightBar").empty());

  // Nothing of the intro is left running.
  const auto countsAfter = engine().liveCounts();
  advanceFrames(30);
  EXPECT_EQ(engine().liveCounts().frameListeners, countsAfter.frameListeners);
}

TEST_F(FirstRunTest, BarsStartOneEverySixFrames) {
  app::playLightBarIntro();
  const auto bars = findAllByName("lightBar");
  ASSERT_EQ(bars.size(), 20u);
  // Bar k (1-based) first moves on frame 6 (k - 1): before that it stands at 1200.
  advanceFrames(5);
  EXPECT_NE(bars[0]->y, 1200);
  EXPECT_EQ(bars[1]->y, 1200);
  advanceFrames(1);  // frame 6
  EXPECT_NE(bars[1]->y, 1200);
  EXPECT_EQ(bars[2]->y, 1200);
  advanceFrames(113 - 6);  // frame 113
  EXPECT_NE(bars[18]->y, 1200);
  EXPECT_EQ(bars[19]->y, 1200);
  advanceFrames(1);  // frame 114
  EXPECT_NE(bars[19]->y, 1200);
}

struct SkipCase {
  const char* label;
  std::vector<TouchPhase> phases;
  bool skips;
  // Names the case in test listings (instead of its bytes).
  friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.label; }
};

class IntroSkipTest : public FirstRunTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(IntroSkipTest, OnlyATouchThatEndsSkipsTheIntro) {
  const SkipCase& c = GetParam();
  app::playLightBarIntro();
  advanceFrames(40);
  for (TouchPhase phase : c.phases) touch(phase, 100, 900);

  int touched = 0;
  for (const auto& line : consoleLines()) touched += line == "touched";
  EXPECT_EQ(touched, static_cast<int>(c.phases.size()));
  EXPECT_EQ(app::starterScreenOpen(), c.skips);
  EXPECT_EQ(app::lightBarIntroRunning(), !c.skips);
  EXPECT_EQ(findAllByName("lightBar").empty(), c.skips);
  EXPECT_FALSE(printed("finished!!"));

  // A skipped intro does not open the starter screen a second time later.
  advanceFrames(300);
  EXPECT_TRUE(app::starterScreenOpen());
  EXPECT_EQ(findAllByName(app::kStarterTitleName).size(), 1u);
  EXPECT_EQ(printed("finished!!"), !c.skips);
}

INSTANTIATE_TEST_SUITE_P(
    Touches, IntroSkipTest,
    ::testing::Values(SkipCase{"Began", {TouchPhase::Began}, false},
                      SkipCase{"BeganMoved", {TouchPhase::Began, TouchPhase::Moved}, false},
                      SkipCase{"BeganMovedEnded", {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}, true},
                      SkipCase{"EndedAlone", {TouchPhase::Ended}, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(FirstRunTest, IntroHalfWayScreenshot) {
  startFromBoot();
  runUntil(1300);  // the intro starts 100 ms after launchApp
  ASSERT_TRUE(app::lightBarIntroRunning());
  advanceFrames(135);
  std::string error;
  ASSERT_TRUE(screenshot(screenshotDir() / "intro_half_way.png", &error)) << error;
}

}  // namespace
}  // namespace firstrun
