// The chart screen on its own: the overview's rows, a line drawn as its tree,
// a tap against a drag, the back button's two levels, and a visit that
// leaves no object, listener or byte of the save files behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/sound_setting.h"
#include "chart/level_labels.h"
#include "engine/audio/audio.h"
#include "tests/chart/chart_fixture.h"
#include "text/localisation.h"

namespace charttest {
namespace {

using engine::TouchPhase;

// The fixture for the tests of the chart on its own. It puts a counter where the chart's host
// would be, so a test can see when the chart gives control back.
class ChartScreenTest : public ChartTest {
 protected:
  // The base runs first, then the strings and the beep are installed, before any test shows the
  // chart. The host callback captures this fixture, so it counts into the running test's own
  // handBacks. The play log is cleared last, so a test that expects an empty log sees only sounds
  // it caused itself.
  void SetUp() override {
    ChartTest::SetUp();
    installSettings();  // the English strings and the beep
    chart::setChartHost({.handBack = [this] { ++handBacks; }});
    engine::audio::clearPlayLog();
  }
  // The order matters: the base empties the save stores, and only then is the language applied.
  // The other way round, the code that useLanguage saved would be read again and a later test
  // would start in that language.
  void TearDown() override {
    ChartTest::TearDown();
    text::applyLanguage();  // English again, from the emptied stores
  }
  // Goes through the save array, as a stored choice would, and then has the text module read it.
  // Call it before showChart, so that the rows are built from the new strings.
  void useLanguage(const std::string& code) {
    save::setNewSaveArray(text::kLanguageCodeIndex, code);
    text::applyLanguage();
  }
  // The object's place in its parent's list, where a higher index lies further on top. Two indices
  // can be compared only when both objects have the same parent, and an object without a parent
  // must not be passed, because the parent is dereferenced unchecked.
  static std::size_t childIndex(const engine::ObjectPtr& o) {
    const auto& kids = o->parent()->children();
    return static_cast<std::size_t>(std::find(kids.begin(), kids.end(), o) - kids.begin());
  }

  int handBacks = 0;
};

TEST_F(ChartScreenTest, TheOverviewShowsFourteenRowsOverTheirRootSprites) {
  chart::showChart();
  advanceFrames(1);
  const auto& v = view();
  ASSERT_EQ(findByName(chart::kScrollViewName), v.scrollView);
  EXPECT_EQ(v.line, 0);
  EXPECT_EQ(v.scrollView->x, 320);
  EXPECT_EQ(v.scrollView->y, 576);
  EXPECT_EQ(v.scrollView->viewWidth(), 640);
  EXPECT_EQ(v.scrollView->viewHeight(), 500);
  ASSERT_EQ(v.rows.size(), 14u);
  ASSERT_EQ(v.rootSprites.size(), 14u);
  // Row i + 1 is centred at 159 * (i + 1), so the first is at 159 and the fourteenth at 2226. The
  // pitch equals the picture's height, which makes neighbouring rows touch without a gap.
  for (std::size_t i = 0; i < 14; ++i) {
    SCOPED_TRACE(i + 1);
    const float rowY = 159.0f * static_cast<float>(i + 1);
    const auto& row = v.rows[i];
    EXPECT_EQ(findByName(std::string(chart::chartRows[i].global)), row);
    EXPECT_EQ(row->x, 220);
    EXPECT_EQ(row->y, rowY);
    // The row's picture spans the view; its text sits 100 left of the centre.
    const auto picture = row->children()[0];
    // This is relative to the row: 220 + 100 = 320, the middle of the 640 wide view.
    EXPECT_EQ(picture->x, 100);
    EXPECT_EQ(picture->width(), 640);
    EXPECT_EQ(picture->height(), 159);
    auto text = std::dynamic_pointer_cast<engine::Text>(row->children()[1]);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->font(), engine::Font::system());
    EXPECT_EQ(text->fontSize(), 42);
    EXPECT_EQ(text->y, 20);
    const auto& sprite = v.rootSprites[i];
    EXPECT_EQ(sprite->name, chart::chartLineRoots[i]);
    EXPECT_EQ(sprite->x, 520);
    EXPECT_EQ(sprite->y, rowY);
    EXPECT_FLOAT_EQ(sprite->xScale, *chart::chartSpriteScale(chart::chartLineRoots[i]));
    EXPECT_EQ(sprite->xScale, sprite->yScale);
    EXPECT_TRUE(sprite->isPlaying());
    EXPECT_GT(childIndex(row), childIndex(sprite)) << "rows lie above the root sprites";
  }
  ASSERT_EQ(findByName(chart::kBackButtonName), v.backButton);
  EXPECT_EQ(v.backButton->x, 320);
  EXPECT_EQ(v.backButton->y, 864);
  EXPECT_FLOAT_EQ(v.backButton->xScale, 0.3f);
  EXPECT_FLOAT_EQ(v.backButton->yScale, 0.3f);
  // A button inside the content would move away with the list as it scrolls.
  EXPECT_NE(v.backButton->parent(), v.scrollView->content()) << "the back button lies on the screen";
  screenshot(screenshotDir() / "overview-en.png");
}

TEST_F(ChartScreenTest, RowsOneToSixSayFamilyInTheLanguageAndTheRestInEnglish) {
  struct Case {
    std::string code, family;
  };
  // Each pass shows the chart over the one still open from the pass before, so showChart also has
  // to replace an open chart with one in the new language. Two of the translated rows and two of
  // the English ones are looked up; the trailing space belongs to the English text.
  for (const Case& c : {Case{"en", "Family"}, {"fr", "Famille"}, {"ge", "Familie"}, {"it", "Famiglia"},
                        {"sp", "Familia"}, {"po", "Família"}, {"ch", "家庭"}, {"ja", "家族"}, {"ko", "가정"}}) {
    SCOPED_TRACE(c.code);
    useLanguage(c.code);
    chart::showChart();
    advanceFrames(1);
    EXPECT_TRUE(findByText("Nibbo " + c.family));
    EXPECT_TRUE(findByText("Umbrik " + c.family));
    EXPECT_TRUE(findByText("Dashkit Family "));
    EXPECT_TRUE(findByText("Larvel Family "));
    if (c.code == "fr") screenshot(screenshotDir() / "overview-fr.png");
  }
}

TEST_F(ChartScreenTest, ATapOpensARowAndADragOfMoreThanFiveUnitsScrollsInstead) {
  struct Case {
    float dx, dy;
    bool opens;
  };
  // The limit is tried on both axes and in both directions. A shift of exactly 5 still counts as a
  // tap, while 6 already makes it a drag.
  for (const Case& c : {Case{0, 0, true}, {5, 0, true}, {0, -5, true}, {6, 0, false}, {0, 6, false},
                        {-6, 0, false}, {0, -60, false}}) {
    SCOPED_TRACE(testing::Message() << "drag " << c.dx << ", " << c.dy);
    chart::showChart();
    advanceFrames(1);
    // The view is 500 high and centred at 576, so its top is at 576 - 250 = 326. Row 2 is centred
    // at 2 * 159 = 318 within the content, which gives 644 on the screen.
    const float x = 200, y = 326 + 318;  // row 2 with the view at its top
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Moved, x + c.dx, y + c.dy);
    touch(TouchPhase::Ended, x + c.dx, y + c.dy);
    advanceFrames(1);
    EXPECT_EQ(view().line, c.opens ? 2 : 0);
    if (c.opens) {
      EXPECT_TRUE(findByText("JELLOP"));
    } else {
      EXPECT_FALSE(findByText("JELLOP"));
    }
    // Only the long upward drag is checked for movement; it must leave the content at a negative
    // y.
    if (c.dy == -60) {
      EXPECT_LT(view().scrollView->getContentPosition().y, 0) << "the list scrolled";
    }
  }
}

TEST_F(ChartScreenTest, TheNibboLineIsATreeWithRedBranchesAndLevelLabels) {
  chart::showChart();
  tapRow(1);
  advanceFrames(2);
  const auto& v = view();
  ASSERT_EQ(v.line, 1);
  const chart::ChartLine& line = chart::chartLines()[0];
  ASSERT_TRUE(v.title);
  EXPECT_EQ(v.title->text(), "NIBBO");
  EXPECT_EQ(v.title->font(), engine::Font::pixel());
  EXPECT_EQ(v.title->fontSize(), 32);
  EXPECT_EQ(v.title->x, 320);
  EXPECT_EQ(v.title->y, 200);
  EXPECT_FALSE(v.bar);
  ASSERT_EQ(v.members.size(), 12u);
  for (std::size_t m = 0; m < 12; ++m) {
    SCOPED_TRACE(line.members[m].species);
    const auto& sprite = v.members[m];
    EXPECT_EQ(sprite->name, line.members[m].species);
    // Offsets are measured from the middle of the content at 320, so an offset of -320 puts a
    // member at x = 0.
    EXPECT_EQ(sprite->x, 320 + line.members[m].offsetX);
    EXPECT_EQ(sprite->y, line.members[m].y);
    EXPECT_EQ(sprite->sequence(), "standing");
    EXPECT_TRUE(sprite->isPlaying());
    const auto& label = v.labels[m];
    if (m == 0) {
      EXPECT_FALSE(label) << "the root of a line of the first stage has no label";
      continue;
    }
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), std::to_string(*chart::memberLabel(line, line.members[m])));
    EXPECT_EQ(label->x, sprite->x + 80);
    EXPECT_EQ(label->y, sprite->y);
    EXPECT_EQ(label->fontSize(), 24);
  }
  EXPECT_EQ(v.members[6]->x, 0) << "chromax stands on the left edge of the content";
  // The loop above takes its expected labels from memberLabel, the chart's own rule, and would not
  // notice that rule changing. These two literals pin its results.
  EXPECT_EQ(v.labels[9]->text(), "42") << "zenithor";
  EXPECT_EQ(v.labels[8]->text(), "33") << "brastok";

  // A tree has one link fewer than it has nodes: 12 members, 11 links.
  ASSERT_EQ(v.links.size(), 11u);
  int red = 0;
  for (std::size_t k = 0; k < v.links.size(); ++k) {
    const auto& link = line.links[k];
    const auto& drawn = v.links[k];
    // A link names its two members by numbers that start at 1, hence the subtraction before
    // indexing.
    const auto& from = line.members[static_cast<std::size_t>(link.from - 1)];
    const auto& to = line.members[static_cast<std::size_t>(link.to - 1)];
    EXPECT_EQ(drawn->x, 320 + from.offsetX);
    EXPECT_EQ(drawn->y, from.y);
    ASSERT_EQ(drawn->points().size(), 2u);
    // A drawn line's points are relative to its own x and y, which are the start member's
    // position. Adding the second point must therefore land exactly on the end member.
    EXPECT_EQ(drawn->x + drawn->points()[1].x, 320 + to.offsetX);
    EXPECT_EQ(drawn->y + drawn->points()[1].y, to.y);
    EXPECT_EQ(drawn->strokeWidth, 8);
    EXPECT_EQ(drawn->strokeColor, (link.unhappy ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1}));
    red += link.unhappy ? 1 : 0;
    // Labels under the links, links under every sprite.
    for (const auto& label : v.labels) {
      if (label) {
        EXPECT_LT(childIndex(label), childIndex(drawn));
      }
    }
    for (const auto& sprite : v.members) EXPECT_GT(childIndex(sprite), childIndex(drawn));
  }
  // The loop checks every colour against the table's flag; this count also fixes how many flags
  // the table sets.
  EXPECT_EQ(red, 4);
  screenshotFrom(250, "line-nibbo-top.png");
  screenshotFrom(600, "line-nibbo-branches.png");
  screenshotFrom(1100, "line-nibbo-end.png");
}

TEST_F(ChartScreenTest, BarLinesLieOnOneBarAndOnlySomeShowLabels) {
  struct Case {
    int line;
    float barLength;
    std::vector<std::string> labels;  // "" for none
    const char* shot;
  };
  // The bar is 200 long for each step between neighbouring entries: seven entries make 6 * 200 =
  // 1200, four make 600 and two make 200.
  for (const Case& c : {Case{2, 1200, {"", "3", "10", "15", "24", "33", "42"}, "line-jellop.png"},
                        Case{7, 200, {"10", "24"}, nullptr}, Case{8, 600, {"10", "15", "24", "33"}, nullptr},
                        Case{11, 400, {"", "", ""}, "line-sealpup.png"}, Case{14, 200, {"", ""}, nullptr}}) {
    SCOPED_TRACE(c.line);
    chart::showChart();
    tapRow(c.line);
    advanceFrames(2);
    const auto& v = view();
    ASSERT_EQ(v.line, c.line);
    ASSERT_TRUE(v.bar);
    EXPECT_EQ(v.bar->x, 320);
    EXPECT_EQ(v.bar->y, 300);
    EXPECT_EQ(v.bar->anchorY, 0);
    EXPECT_EQ(v.bar->width(), 8);
    EXPECT_EQ(v.bar->height(), c.barLength);
    EXPECT_TRUE(v.links.empty());
    EXPECT_LT(childIndex(v.title), childIndex(v.bar));
    EXPECT_LT(childIndex(v.bar), childIndex(v.members.front())) << "the bar lies beneath the sprites";
    std::vector<std::string> shown;
    // A member without a label has a null entry, turned into an empty string here so that one
    // comparison covers the texts and the gaps alike.
    for (const auto& label : v.labels) shown.push_back(label ? label->text() : "");
    EXPECT_EQ(shown, c.labels);
    if (c.shot) screenshotFrom(250, c.shot);
    tapBack();
  }
}

TEST_F(ChartScreenTest, BackFromALineShowsTheOverviewAnewFromItsTopWithoutABeep) {
  chart::showChart();
  tapRow(14);
  advanceFrames(1);
  ASSERT_EQ(view().line, 14);
  EXPECT_TRUE(findByText("LARVEL"));
  // These two copies keep the line's objects alive after the chart drops them. Once tapBack has
  // run, view() describes the new overview, and the old objects could not be asked whether they
  // were removed.
  const auto oldButton = view().backButton;
  const auto lineView = view().scrollView;
  tapBack();
  advanceFrames(1);
  const auto& v = view();
  EXPECT_EQ(v.line, 0);
  EXPECT_FALSE(findByText("LARVEL"));
  EXPECT_TRUE(lineView->isRemoved());
  EXPECT_TRUE(oldButton->isRemoved());
  ASSERT_TRUE(v.backButton);
  EXPECT_NE(v.backButton, oldButton);
  EXPECT_EQ(v.scrollView->getContentPosition().y, 0);
  EXPECT_EQ(v.rows.size(), 14u);
  // Leaving a line is the inner of the two levels, so the host must not hear of it.
  EXPECT_EQ(handBacks, 0);
  EXPECT_TRUE(engine::audio::playLog().empty()) << "neither a row nor the line's back button beeps";
  EXPECT_TRUE(chart::chartIsOpen());
}

TEST_F(ChartScreenTest, BackFromTheOverviewEndsTheChartAndBeepsWhileTheSoundIsOn) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    app::soundOn = sound;
    engine::audio::clearPlayLog();
    handBacks = 0;
    chart::showChart();
    advanceFrames(1);
    // Press and release are sent apart at the button's centre, instead of through tapBack, to show
    // that the release is what acts.
    touch(TouchPhase::Began, 320, 864);
    EXPECT_TRUE(chart::chartIsOpen()) << "a press alone does nothing";
    EXPECT_TRUE(engine::audio::playLog().empty());
    touch(TouchPhase::Ended, 320, 864);
    EXPECT_FALSE(chart::chartIsOpen());
    EXPECT_EQ(handBacks, 1);
    EXPECT_EQ(engine::audio::playLog(),
              sound ? std::vector<std::string>{app::kBeepSoundPath} : std::vector<std::string>{});
    EXPECT_FALSE(findByName(chart::kScrollViewName));
    EXPECT_FALSE(findByName(chart::kBackButtonName));
    EXPECT_FALSE(findByName("embrikLine"));
    EXPECT_FALSE(findByName("nibbo"));
    EXPECT_EQ(view().line, 0);
    EXPECT_FALSE(view().scrollView);
  }
}

TEST_F(ChartScreenTest, TenVisitsLeaveTheLiveCountsAndTheSaveFilesAsTheyWere) {
  advanceFrames(1);
  const auto before = engine().liveCounts();
  const auto bytes = savedBytes();
  // Asserting three files first keeps the comparison at the end from passing on two empty results.
  ASSERT_EQ(bytes.size(), 3u);
  for (int i = 1; i <= 10; ++i) {
    SCOPED_TRACE(i);
    chart::showChart();
    advanceFrames(1);
    // The chart starts no timer, transition or per-frame listener.
    const auto open = engine().liveCounts();
    EXPECT_EQ(open.timers, before.timers);
    EXPECT_EQ(open.transitions, before.transitions);
    EXPECT_EQ(open.frameListeners, before.frameListeners);
    tapRow(i);
    advanceFrames(1);
    ASSERT_EQ(view().line, i);
    // The first tap goes from the line to the overview, the second ends the chart and adds one to
    // handBacks.
    tapBack();
    tapBack();
    advanceFrames(1);
    ASSERT_FALSE(chart::chartIsOpen());
  }
  EXPECT_EQ(handBacks, 10);
  // All the counts are compared at once, against a baseline taken after one frame without the
  // chart.
  EXPECT_EQ(engine().liveCounts(), before);
  EXPECT_EQ(savedBytes(), bytes);
}

}  // namespace
}  // namespace charttest
