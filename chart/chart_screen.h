#pragma once
// The evolution chart: a scroll view laid over the middle of the pet screen
// with one row per evolution line; a tapped row shows its line as a tree of
// playing species sprites with links and level labels. The back button below
// the view leads from a line back to the rows (built anew from their top) and
// from the rows back to the pet screen, with a beep.
//
// The chart is a fixed picture: it reads and writes no save store, starts no
// timer, transition or per-frame listener, and changes nothing of the pet
// screen while it is open. Only its end touches the pet screen, through the
// hand-back that the battle menu's wiring gives it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/display.h"
#include "engine/scene/scope.h"
#include "engine/widgets/widgets.h"

namespace chart {

inline constexpr const char* kScrollViewName = "chartScrollView";
inline constexpr const char* kBackButtonName = "chartBackButton";
inline constexpr const char* kRowImage = "MISCimages/scrollViewLine.png";
inline constexpr const char* kBackButtonImage = "MISCimages/backButton.png";
inline constexpr float kViewWidth = 640, kViewHeight = 500;
inline constexpr float kRowSpacing = 159;
inline constexpr float kRowTextSize = 42;
inline constexpr float kTitleY = 200, kTitleSize = 32;
inline constexpr float kLabelDx = 80, kLabelSize = 24;
inline constexpr float kLinkWidth = 8, kBarWidth = 8;
inline constexpr float kBackButtonScale = 0.3f;

// Builds the overview with a new back button, closing whatever of the chart
// was open. The battle menu's chart entry calls it.
void showChart();
bool chartIsOpen();

// Where the chart stands and what its end gives back to: the wiring of the
// battle menu's entry sets it to the pet screen.
struct ChartHost {
  // The scope the chart opens in, so that it closes with it (the pet
  // screen's). Unset: the chart stands on its own.
  std::function<engine::Scope()> scope{};
  // Runs once the chart's own objects are gone, before its beep (the pet
  // screen's release of the held pet). Unset: nothing.
  std::function<void()> handBack{};
};
void setChartHost(ChartHost host);

// What the chart shows now, for tests and the benchmark. Empty while closed.
struct ChartView {
  int line = 0;  // 0: the overview; 1 to 14: that line
  std::shared_ptr<engine::widget::ScrollView> scrollView{};
  std::shared_ptr<engine::Image> backButton{};
  // The overview.
  std::vector<engine::GroupPtr> rows{};
  std::vector<std::shared_ptr<engine::Sprite>> rootSprites{};
  // An open line: one label slot per member (null where it has none).
  std::shared_ptr<engine::Text> title{};
  std::shared_ptr<engine::Rect> bar{};
  std::vector<std::shared_ptr<engine::Sprite>> members{};
  std::vector<std::shared_ptr<engine::Text>> labels{};
  std::vector<std::shared_ptr<engine::Line>> links{};
};
const ChartView& chartView();

}  // namespace chart
