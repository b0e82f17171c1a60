#pragma once
// The chart on the test harness: helpers to tap rows (scrolled into view
// first) and the back button and to read the save files' bytes, and a
// fixture with the game's fresh state and the species catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "chart/chart_lines.h"
#include "chart/chart_screen.h"
#include "engine/storage/storage.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "species/catalogue.h"
#include "species/sheet_registry.h"
#include "tests/support/build_paths.h"
#include "tests/support/game_fixture.h"
#include "tests/support/harness.h"

namespace charttest {

// Scrolls row n (1 to 14) of the overview into the middle of the view,
// then taps it.
inline void tapRow(test::Harness& h, int n) {
  const auto& v = chart::chartView();
  ASSERT_EQ(v.line, 0) << "the overview is not shown";
  const float rowY = chart::kRowSpacing * static_cast<float>(n);
  v.scrollView->scrollToPosition(std::nullopt, -std::max(0.0f, rowY - chart::kViewHeight / 2), 0);
  h.advanceFrames(2);
  const engine::Bounds row = v.rows[static_cast<std::size_t>(n - 1)]->contentBounds();
  const engine::Bounds clip = v.scrollView->contentBounds();
  h.tapAt(200, (std::max(row.yMin, clip.yMin) + std::min(row.yMax, clip.yMax)) / 2);
}

// The battle button, then the chart's entry once the menu has slid in,
// then the menu's 300-ms slide-out.
inline void openChartFromMenu(test::Harness& h) {
  ASSERT_TRUE(h.tap(pet::build().battleButtonTouch));
  h.advanceMs(150);
  auto entry = h.findByName("EVOLUTION-CHART");
  ASSERT_TRUE(entry);
  ASSERT_TRUE(h.tap(entry));
  h.advanceMs(350);
  ASSERT_TRUE(chart::chartIsOpen());
}

inline void tapBack(test::Harness& h) {
  const auto button = chart::chartView().backButton;
  ASSERT_TRUE(button);
  ASSERT_TRUE(h.tap(button));
}

// The bytes of every file in a folder, by name.
inline std::map<std::string, std::string> savedBytes(const std::filesystem::path& folder) {
  engine::storage::flushPendingWrites();  // the game's writes still waiting land first
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

// The chart on its own, with no pet screen under it: it stands on the stage
// and its end hands back to nothing.
class ChartTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    species::buildCatalogueForPetScreen();
    chart::setChartHost({});
  }

  static const chart::ChartView& view() { return chart::chartView(); }

  void tapRow(int n) { charttest::tapRow(*this, n); }
  void tapBack() { charttest::tapBack(*this); }
  std::map<std::string, std::string> savedBytes() const { return charttest::savedBytes(documents()); }

  static std::filesystem::path screenshotDir() { return test::screenshotDir("chart"); }
  // A screenshot with the view scrolled so that content y `top` is at its top.
  void screenshotFrom(float top, const std::string& file) {
    view().scrollView->scrollToPosition(std::nullopt, -top, 0);
    advanceFrames(2);
    screenshot(screenshotDir() / file);
  }
};

}  // namespace charttest
