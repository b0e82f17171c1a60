#include "chart/chart_screen.h"

#include <memory>
#include <string>
#include <utility>

#include "app/sound_setting.h"
#include "chart/chart_lines.h"
#include "chart/level_labels.h"
#include "engine/core/engine_context.h"
#include "engine/core/hooks.h"
#include "engine/scene/screen.h"
#include "species/sprite_builders.h"
#include "text/localisation.h"

namespace chart {
namespace {

namespace display = engine::display;
using engine::TouchEvent;
using engine::TouchPhase;

float cx() { return display::contentWidth() / 2; }
float cy() { return display::contentHeight() / 2; }

// The chart of one engine: its screen holds the back button, and the level
// shown (the overview or one line) is a child scope holding the scroll view
// with everything in it.
struct ChartState {
  ~ChartState() { screen.close(); }  // while the view it clears still stands
  engine::Screen screen;
  engine::Scope level;
  engine::ListenerId backListener = 0;
  ChartView view;
};

ChartHost& host() {
  static ChartHost h;
  return h;
}

// Display objects and listeners belong to one engine; a test makes a fresh
// engine each time, so the chart goes when its engine does.
std::unique_ptr<ChartState> current;
std::uint64_t currentEngine = 0;

ChartState& state() {
  const auto serial = engine::hooks::contextSerial();
  if (!current || currentEngine != serial) {
    current = std::make_unique<ChartState>();
    currentEngine = serial;
    engine::hooks::addTeardownHook([] {
      current.reset();
      currentEngine = 0;
    });
  }
  return *current;
}

void onBackBtnLineTouch(ChartState& s, const TouchEvent& e);
void onBackBtnChartTouch(ChartState& s, const TouchEvent& e);

// Each level gets a scroll view of its own with the same settings.
void openLevel(ChartState& s) {
  s.level.close();
  s.level = s.screen.scope().child();
  s.view.scrollView = s.level.own(engine::widget::newScrollView({
      .parent = s.screen.group(),
      .x = cx(),
      .y = cy(),
      .width = kViewWidth,
      .height = kViewHeight,
      .backgroundColor = engine::Color{0, 0, 0, 1},
  }));
  s.view.scrollView->name = kScrollViewName;
}

void setBackListener(ChartState& s, void (*listener)(ChartState&, const TouchEvent&)) {
  const engine::Scope& screen = s.screen.scope();
  screen.removeListener(s.backListener);
  s.backListener = screen.onTouch(s.view.backButton, [&s, listener](const TouchEvent& e) {
    listener(s, e);
    return true;  // every phase stops here
  });
}

std::shared_ptr<engine::Sprite> newChartSprite(ChartState& s, std::string_view species, float x, float y) {
  const float scale = chartSpriteScale(species).value_or(1);
  auto sprite = species::newSpeciesSprite(species, x, y, scale, scale);
  sprite->name = std::string(species);
  s.view.scrollView->insert(sprite);
  return sprite;
}

// A row: the row picture centred 100 right of the group's origin and the
// text 20 below the origin, in the system font.
engine::GroupPtr newChartBanner(ChartState& s, const std::string& text) {
  auto row = display::newGroup(s.view.scrollView);
  display::newImageRect(row, kRowImage, kViewWidth, kRowSpacing)->x = 100;
  display::newText({.parent = row, .text = text, .x = 0, .y = 20, .font = engine::Font::system(),
                    .fontSize = kRowTextSize, .align = engine::TextAlign::Center});
  return row;
}

std::string rowText(const ChartRow& row) {
  std::string text(row.text);
  if (row.followedByFamily) text += text::currentStrings()[text::strFamily];
  return text;
}

void drawChartLine(ChartState& s, const ChartLine& line) {
  const auto& view = s.view.scrollView;
  s.view.title = display::newText({.parent = view, .text = std::string(line.title), .x = cx(), .y = kTitleY,
                                   .font = engine::Font::pixel(), .fontSize = kTitleSize,
                                   .align = engine::TextAlign::Center});
  if (line.hasBar && !line.members.empty()) {
    // From the first member's centre down to the last one's.
    const float top = line.members.front().y;
    s.view.bar = display::newRect(view, cx(), top, kBarWidth, line.members.back().y - top);
    s.view.bar->anchorY = 0;
    s.view.bar->setFillColor(1, 1, 1);
  }
  for (const ChartMember& member : line.members) {
    auto sprite = newChartSprite(s, member.species, cx() + member.offsetX, member.y);
    s.view.members.push_back(sprite);
    std::shared_ptr<engine::Text> label;
    if (auto level = memberLabel(line, member))
      label = display::newText({.parent = view, .text = std::to_string(*level), .x = sprite->x + kLabelDx,
                                .y = sprite->y, .font = engine::Font::pixel(), .fontSize = kLabelSize});
    s.view.labels.push_back(label);
  }
  for (const ChartLink& link : line.links) {
    const ChartMember& from = line.members[static_cast<std::size_t>(link.from - 1)];
    const ChartMember& to = line.members[static_cast<std::size_t>(link.to - 1)];
    auto drawn = display::newLine(view, cx() + from.offsetX, from.y, cx() + to.offsetX, to.y);
    drawn->strokeWidth = kLinkWidth;
    if (link.unhappy) drawn->setStrokeColor(1, 0, 0, 1);
    else drawn->setStrokeColor(1, 1, 1, 1);
    s.view.links.push_back(drawn);
  }
  // Sprites over the links, links over the labels.
  if (!line.links.empty())
    for (const auto& sprite : s.view.members) sprite->toFront();
}

void openLine(ChartState& s, int number) {
  openLevel(s);  // the overview's view goes with its rows and root sprites
  s.view.rows.clear();
  s.view.rootSprites.clear();
  s.view.line = number;
  drawChartLine(s, chartLines()[static_cast<std::size_t>(number - 1)]);
  setBackListener(s, onBackBtnLineTouch);
}

// A row takes every phase; a drag of more than 5 units hands the touch to
// the scroll view, and only a release that stayed near its start opens.
bool onChartBannerTouch(ChartState& s, int number, const TouchEvent& e) {
  const bool strayed = engine::widget::movedBeyondHandOver(e);
  if (e.phase == TouchPhase::Moved && strayed) s.view.scrollView->takeFocus(e);
  if (e.phase == TouchPhase::Ended && !strayed) openLine(s, number);
  return true;
}

void onBackBtnLineTouch(ChartState&, const TouchEvent& e) {
  if (e.phase == TouchPhase::Ended) showChart();  // the overview anew, from its top
}

void onBackBtnChartTouch(ChartState& s, const TouchEvent& e) {
  if (e.phase != TouchPhase::Ended) return;
  s.screen.close();
  if (auto fn = host().handBack) fn();
  app::playBeep();
}

}  // namespace

void showChart() {
  ChartState& s = state();
  if (host().scope) {
    s.screen.openIn(host().scope());
  } else {
    s.screen.open();
  }
  s.view = {};
  if (!s.screen.isOpen()) return;  // the host has gone
  // However the chart closes (its back button, or its host's close), it
  // shows nothing any more.
  s.screen.scope().onClose([&s] { s.view = {}; });
  openLevel(s);
  for (std::size_t i = 0; i < kChartLineCount; ++i) {
    const float rowY = kRowSpacing * static_cast<float>(i + 1);
    s.view.rootSprites.push_back(newChartSprite(s, chartLineRoots[i], cx() + 200, rowY));
  }
  for (std::size_t i = 0; i < kChartLineCount; ++i) {
    auto row = newChartBanner(s, rowText(chartRows[i]));
    row->name = std::string(chartRows[i].global);
    row->x = cx() - 100;
    row->y = kRowSpacing * static_cast<float>(i + 1);
    s.view.rows.push_back(row);
  }
  for (std::size_t i = 0; i < kChartLineCount; ++i) {
    const int number = static_cast<int>(i + 1);
    s.level.onTouch(s.view.rows[i], [&s, number](const TouchEvent& e) { return onChartBannerTouch(s, number, e); });
  }
  auto button = s.screen.scope().own(display::newImageRect(s.screen.group(), kBackButtonImage, 503, 267));
  button->name = kBackButtonName;
  button->x = cx();
  button->y = display::contentHeight() * 0.75f;
  button->xScale = button->yScale = kBackButtonScale;
  s.view.backButton = button;
  s.backListener = 0;
  setBackListener(s, onBackBtnChartTouch);
}

bool chartIsOpen() { return current && current->screen.isOpen(); }

void setChartHost(ChartHost h) { host() = std::move(h); }

const ChartView& chartView() {
  static const ChartView closed{};
  return current ? current->view : closed;
}

}  // namespace chart
