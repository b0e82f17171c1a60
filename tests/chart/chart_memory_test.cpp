// What the chart costs in memory, drawn as a window without a graphics card
// draws it (the software path at the default window size): any line, opened,
// holds at most 40 MB of pictures more than the pet screen below it, and
// once the chart has closed its pictures are given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "chart/chart_lines.h"
#include "chart/chart_screen.h"
#include "engine/core/hooks.h"
#include "engine/render/canvas.h"
#include "engine/render/image_cache.h"
#include "pet/pet_screen.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "tests/chart/chart_fixture.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr std::size_t kMB = 1u << 20;

class ChartMemoryTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    installSettings();
    canvas_ = engine::render::Canvas::make(450, 810);
    ASSERT_TRUE(canvas_);
    engine::hooks::setRenderer([this] { canvas_->draw(); });
  }
  void TearDown() override {
    engine::hooks::setRenderer({});
    canvas_.reset();
    GameTest::TearDown();
  }

  void buildPetScreen() {
    standPetScreen();
    advanceMs(4000);
  }
  void openChart() { charttest::openChartFromMenu(*this); }
  // Pixels the pictures hold: the textures (with their fitted copies) and
  // what the image cache still keeps decoded.
  std::size_t pictureBytes() {
    auto& textures = canvas_->renderer().textures();
    return textures.pictureBytes() + textures.fittedBytes() + engine::images::decodedBytes();
  }
  // The most the pictures hold over `frames` frames.
  std::size_t mostOver(int frames) {
    std::size_t most = 0;
    for (int i = 0; i < frames; ++i) {
      advanceFrames(1);
      most = std::max(most, pictureBytes());
    }
    return most;
  }

  std::unique_ptr<engine::render::Canvas> canvas_;
};

TEST_F(ChartMemoryTest, AnyLineHoldsAtMostFortyMegabytesMoreThanThePetScreenAndGivesThemBack) {
  buildPetScreen();
  const std::size_t petScreen = mostOver(100);
  ASSERT_GT(petScreen, 0u) << "the pet screen draws pictures";
  for (int line = 1; line <= static_cast<int>(chart::kChartLineCount); ++line) {
    SCOPED_TRACE("line " + std::to_string(line));
    openChart();
    charttest::tapRow(*this, line);
    advanceFrames(1);
    ASSERT_EQ(chart::chartView().line, line);
    const std::size_t open = mostOver(60);
    EXPECT_LE(open, petScreen + 40 * kMB) << "open: " << open / kMB << " MB, pet screen " << petScreen / kMB << " MB";
    charttest::tapBack(*this);
    charttest::tapBack(*this);
    ASSERT_FALSE(chart::chartIsOpen());
    // Past the caches' keeping time nothing of the chart is left.
    advanceFrames(static_cast<int>(engine::images::kKeepDecodedFrames) + 10);
    EXPECT_LE(pictureBytes(), petScreen) << "after closing: " << pictureBytes() / kMB << " MB";
  }
}

// Scrolled through from top to bottom, the largest line shows each of its
// members in turn; what scrolled out of view goes within the keeping time.
TEST_F(ChartMemoryTest, ScrollingThroughTheLargestLineLetsGoOfWhatLeftTheView) {
  buildPetScreen();
  const std::size_t petScreen = mostOver(100);
  openChart();
  charttest::tapRow(*this, 1);
  advanceFrames(1);
  const auto& view = chart::chartView();
  ASSERT_EQ(view.members.size(), 12u);
  std::size_t most = 0;
  for (float top = 0; top <= 1200; top += 100) {
    view.scrollView->scrollToPosition(std::nullopt, -top, 0);
    most = std::max(most, mostOver(5));
  }
  // On the way, whatever is in view: the members' sheets are not held whole.
  EXPECT_LE(most, petScreen + 40 * kMB) << "scrolling: " << most / kMB << " MB, pet screen " << petScreen / kMB << " MB";
  const std::size_t atBottom = pictureBytes();
  advanceFrames(static_cast<int>(engine::images::kKeepDecodedFrames) + 10);
  const std::size_t settled = pictureBytes();
  EXPECT_LT(settled, atBottom) << "what scrolled out of view is let go";
  // The members still in view at the bottom and the pet screen around it.
  EXPECT_LE(settled, petScreen + 40 * kMB);
  charttest::tapBack(*this);
  charttest::tapBack(*this);
  advanceFrames(static_cast<int>(engine::images::kKeepDecodedFrames) + 10);
  EXPECT_LE(pictureBytes(), petScreen);
}

}  // namespace
