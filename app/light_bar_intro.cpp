#include "app/light_bar_intro.h"

#include <array>
#include <memory>

#include "app/starter_select.h"
#include "engine/core/log.h"
#include "engine/display/display.h"
#include "engine/input/events.h"

namespace app {
namespace {

// The bars' motion, stepped once a frame per moving bar.
constexpr double kStartY = 1200;
constexpr double kStartScale = 0.8;
constexpr double kStartShrinkStep = 0.005;
constexpr double kShrinkStepGrowthX = 1e-9;
constexpr double kShrinkStepGrowthY = 1e-6;
constexpr double kDriftGrowth = 0.2;
constexpr double kRise = 20;  // a bar moves by drift - 20: upward while drift is below 20
constexpr double kFadedBelowScale = 0.01;
constexpr int kFramesPerNewBar = 6;

struct LightBar {
  std::shared_ptr<engine::Image> image;
  // Kept in double so that the tiny growth of the shrink steps counts.
  double y = kStartY;
  double xScale = kStartScale, yScale = kStartScale;
  double xShrinkStep = kStartShrinkStep, yShrinkStep = kStartShrinkStep;
  double drift = 0;
  bool faded = false;
};

struct Intro {
  std::array<LightBar, kLightBarCount> bars;
  int frameCounter = 0;  // 0 to 5
  int movingBars = 1;
  int fadedBars = 0;
  engine::ListenerId frameListener = 0;
  engine::ListenerId touchListener = 0;
};

// An intro whose bars are gone with the engine that showed them is over.
std::unique_ptr<Intro>& intro() {
  static std::unique_ptr<Intro> running;
  if (running && running->bars.front().image && running->bars.front().image->isRemoved()) running.reset();
  return running;
}

std::shared_ptr<engine::Image> newLightBar() {
  auto bar = engine::display::newImageRect(nullptr, kLightBarImage, kLightBarWidth, kLightBarHeight);
  bar->name = "lightBar";
  return bar;
}

void stopListening(Intro& i) {
  engine::runtime::removeListener(i.frameListener);
  engine::runtime::removeListener(i.touchListener);
  i.frameListener = i.touchListener = 0;
}

void step(LightBar& bar, int& fadedBars) {
  bar.xShrinkStep += kShrinkStepGrowthX;
  bar.yShrinkStep += kShrinkStepGrowthY;
  bar.drift += kDriftGrowth;
  bar.y += bar.drift - kRise;
  bar.xScale -= bar.xShrinkStep;
  bar.yScale -= bar.yShrinkStep;
  bar.image->y = static_cast<float>(bar.y);
  bar.image->xScale = static_cast<float>(bar.xScale);
  bar.image->yScale = static_cast<float>(bar.yScale);
  if (bar.xScale < kFadedBelowScale && !bar.faded) {
    bar.image->alpha = 0;
    bar.faded = true;
    ++fadedBars;
  }
}

// Ends the intro and opens the starter screen. The bars go with it: after a
// finished intro they are all faded already, after a skip they vanish.
void finish() {
  std::unique_ptr<Intro> ended = std::move(intro());
  if (!ended) return;
  stopListening(*ended);
  for (LightBar& bar : ended->bars) engine::display::removeAndReset(bar.image);
  showStarterSelection();
}

void onFrame() {
  Intro* i = intro().get();
  if (!i) return;
  if (++i->frameCounter >= kFramesPerNewBar) {
    i->frameCounter = 0;
    if (i->movingBars < kLightBarCount) ++i->movingBars;
  }
  for (int k = 0; k < i->movingBars; ++k) step(i->bars[static_cast<std::size_t>(k)], i->fadedBars);
  if (i->bars.back().faded) {
    engine::print("finished!!");
    finish();
  }
}

bool runtimeTouch(const engine::TouchEvent& event) {
  engine::print("touched");
  if (event.phase == engine::TouchPhase::Ended) finish();
  return true;
}

}  // namespace

void playLightBarIntro() {
  if (intro()) return;
  intro() = std::make_unique<Intro>();
  Intro& i = *intro();
  for (LightBar& bar : i.bars) {
    bar.image = newLightBar();
    bar.image->x = 320;
    bar.image->y = static_cast<float>(kStartY);
    bar.image->xScale = bar.image->yScale = static_cast<float>(kStartScale);
  }
  i.frameListener = engine::runtime::addEnterFrameListener([](const engine::FrameEvent&) { onFrame(); });
  i.touchListener = engine::runtime::addTouchListener(runtimeTouch);
}

bool lightBarIntroRunning() { return intro() != nullptr; }

}  // namespace app
