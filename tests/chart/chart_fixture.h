#pragma once
// The chart on the test harness: fresh save stores, the species catalogue
// and its sheets, and helpers to tap rows (scrolled into view first) and the
// back button.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "chart/chart_lines.h"
#include "chart/chart_screen.h"
#include "save/save.h"
#include "species/catalogue.h"
#include "species/sheet_registry.h"
#include "tests/support/build_paths.h"
#include "tests/support/harness.h"

namespace charttest {

class ChartTest : public test::HarnessTest {
 protected:
  void SetUp() override {
    save::loadStores(documents());
    species::loadSheetModules();
    species::buildCatalogueForPetScreen();
  }
  void TearDown() override {
    chart::setChartHost({});
    save::resetStores();
  }

  static const chart::ChartView& view() { return chart::chartView(); }

  // Scrolls row n (1 to 14) into the middle of the view, then taps it.
  void tapRow(int n) {
    const auto& v = view();
    ASSERT_EQ(v.line, 0) << "the overview is not shown";
    const float rowY = chart::kRowSpacing * static_cast<float>(n);
    v.scrollView->scrollToPosition(std::nullopt, -std::max(0.0f, rowY - chart::kViewHeight / 2), 0);
    advanceFrames(2);
    const auto row = v.rows[static_cast<std::size_t>(n - 1)];
    const engine::Bounds b = row->contentBounds();
    const engine::Bounds clip = v.scrollView->contentBounds();
    tapAt(200, (std::max(b.yMin, clip.yMin) + std::min(b.yMax, clip.yMax)) / 2);
  }
  void tapBack() {
    const auto button = view().backButton;
    ASSERT_TRUE(button);
    ASSERT_TRUE(tap(button));
  }

  // The bytes of every file in the documents folder.
  std::map<std::string, std::string> savedBytes() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(documents())) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
  }

  static std::filesystem::path screenshotDir() { return test::screenshotDir("chart"); }
  // A screenshot with the view scrolled so that content y `top` is at its top.
  void screenshotFrom(float top, const std::string& file) {
    view().scrollView->scrollToPosition(std::nullopt, -top, 0);
    advanceFrames(2);
    screenshot(screenshotDir() / file);
  }
};

}  // namespace charttest
