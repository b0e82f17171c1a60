/*
 * Saves a gain of experience and then counts it into an animated bar. awardExpWithGain stores the
 * total, converts the EXP into bar units and starts an AwardRun; build slides the panel in,
 * arrived starts the counting, step repeats itself by timer, and finish, slideOut and removeAll
 * clear the screen. Each stage starts the next from a callback holding a shared pointer, which is
 * all that keeps the run alive. The shared expAwardRunning flag is raised at the start and lowered
 * at the end.
 */
#include "battle/exp_award.h"

#include <memory>
#include <string>

#include "battle/growth.h"
#include "engine/anim/transition.h"
#include "engine/display/display.h"
#include "engine/platform/platform.h"
#include "engine/time/timer.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"

namespace battle {
namespace {

constexpr float kPanelX = 320, kPanelY = 480;
constexpr float kPanelStartX = 1320;
constexpr double kSlideInMs = 400;
constexpr double kStepMs = 1;
constexpr double kPauseMs = 1000;
constexpr double kSlideOutMs = 500;
constexpr float kSlideOutBy = 1000;
constexpr const char* kBarImage = "MISCimages/expBar.png";

std::string levelLabel(int level) { return "lv " + std::to_string(level); }

// One award on screen: its numbers and its display objects.
struct AwardRun : std::enable_shared_from_this<AwardRun> {
  // The pet-screen build whose flag this award holds up (its serial).
  std::uint64_t owner = 0;
  double perLevel = 1000;  // P
  // The y of the fill line's moving end, between 400 and 700.
  double fill = kBarEmpty;
  double remaining = 0;    // bar units still to count
  // Units counted since the last full bar, not since the start.
  int steps = 0;
  engine::GroupPtr panel;
  std::shared_ptr<engine::Image> bar;
  std::shared_ptr<engine::Text> label;
  std::shared_ptr<engine::Line> fillLine;
  std::shared_ptr<engine::Rect> cover;
  bool withCover = true;

  void build(int level) {
    panel = engine::display::newGroup();
    panel->name = "expAwardPanel";
    auto back = engine::display::newRect(panel, 0, 0, 896, 1344);
    back->setFillColor(0, 0, 0);
    bar = engine::display::newImageRect(panel, kBarImage, 499, 89);
    bar->name = "expBar";
    bar->rotation = 90;
    label = engine::display::newText({.parent = panel,
                                      .text = levelLabel(level),
                                      .x = 100,
                                      .y = 0,
                                      .font = engine::Font::pixel(),
                                      .fontSize = 50,
                                      .align = engine::TextAlign::Center});
    label->name = "expAwardLevel";
    label->rotation = 90;
    panel->x = kPanelStartX;
    panel->y = kPanelY;
    auto self = shared_from_this();
    engine::transition::to(panel, {.time = kSlideInMs, .x = kPanelX, .onComplete = [self] { self->arrived(); }});
  }

  // The fill line from the empty end to the fill, with the bar's frame over it.
  void drawFill() {
    engine::display::removeAndReset(fillLine);
    fillLine = engine::display::newLine(nullptr, kPanelX, kBarEmpty, kPanelX, static_cast<float>(fill));
    fillLine->name = "expFill";
    fillLine->strokeWidth = 50;
    fillLine->setStrokeColor(1, 1, 1);
    // The frame leaves the panel for the stage so that it lies over the line.
    engine::display::stage()->insert(bar);
    bar->x = kPanelX;
    bar->y = kPanelY;
    bar->rotation = 90;
    bar->toFront();
  }

  void arrived() {
    drawFill();
    step();
  }

  void nextStepSoon() {
    auto self = shared_from_this();
    engine::timer::after(kStepMs, [self] { self->step(); });
  }

  // Example with 1000 EXP a level, 800 stored and 500 gained: fill starts at 640 and remaining at
  // 150. Step 60 brings the fill to 700, so the level rises, remaining becomes 90 and 90 * 1000 /
  // 300 = 300 EXP is saved, which is 1300 less one level. Counting then runs on from an empty bar.
  void step() {
    ++steps;
    if (steps >= remaining) {
      finish();
      return;
    }
    fill += 1;
    if (fill < kBarFull) {
      drawFill();
      nextStepSoon();
      return;
    }
    // A full bar: one level more, and the bar starts again with what is left.
    const int slot = save::currentSlot();
    // Saturating, so a level at the top of its range stays there instead of wrapping.
    const int level = save::saturatingAdd(currentLevel(), 1);
    save::setSaveArray(save::levelKeys[slot], level);
    label->setText(levelLabel(level));
    setIfLevelUp(true);
    fill = kBarEmpty;
    remaining -= steps;
    steps = 0;
    // Replaces the full total saved at the start, which still included the level just gained.
    setCurrentSlotNumber(save::expKeys, remaining * perLevel / kBarUnitsPerLevel);
    drawFill();
    nextStepSoon();
  }

  void finish() {
    auto self = shared_from_this();
    engine::timer::after(kPauseMs, [self] { self->slideOut(); });
  }

  // The bar and the fill line lie on the stage, outside the panel, so each needs its own move;
  // equal time and distance keep the three together. fillLine exists by now because arrived draws
  // it before the first step.
  void slideOut() {
    if (withCover) {
      cover = engine::display::newRect(nullptr, engine::display::contentWidth() * 0.5f,
                                       engine::display::contentHeight() * 0.4f, 1920, 2880);
      cover->name = "expAwardCover";
      cover->setFillColor(0, 0, 0);
      cover->toFront();
    }
    auto self = shared_from_this();
    engine::transition::to(fillLine, {.time = kSlideOutMs, .x = fillLine->x + kSlideOutBy});
    engine::transition::to(bar, {.time = kSlideOutMs, .x = bar->x + kSlideOutBy});
    engine::transition::to(panel, {.time = kSlideOutMs, .x = panel->x + kSlideOutBy,
                                   .onComplete = [self] { self->removeAll(); }});
  }

  void removeAll() {
    engine::display::removeAndReset(panel);
    engine::display::removeAndReset(fillLine);
    // Removed separately because drawFill took the bar out of the panel.
    engine::display::removeAndReset(bar);
    engine::display::removeAndReset(cover);
    label.reset();
    // If the pet screen was rebuilt meanwhile, the flag now belongs to another build and is left
    // alone.
    if (pet::build().serial == owner) growth().expAwardRunning = false;
  }
};

}  // namespace

double expPerLevel(std::optional<Stage> ownStage) {
  if (!ownStage) return 1000;
  return 1000.0 * stageNumber(*ownStage);
}

ExpGainRange expGainByStage(Stage beatenStage) {
  switch (beatenStage) {
    case Stage::Sprigo: return {300, 500};
    case Stage::Budlet: return {900, 1200};
    case Stage::Fledgar: return {900, 1200};
    case Stage::Valorim: return {1200, 1400};
    case Stage::Zephran: return {1500, 2300};
    case Stage::Pinnark: return {2500, 3500};
  }
  // Reached only by a value outside the named stages, which gets the lowest range.
  return {300, 500};
}

void awardExp(Stage beatenStage, bool blackCover) {
  const ExpGainRange range = expGainByStage(beatenStage);
  awardExpWithGain(engine::platform::randomInt(range.low, range.high), blackCover);
}

void awardExpWithGain(double gain, bool blackCover) {
  growth().expAwardRunning = true;
  const double stored = currentSlotNumber(save::expKeys, 0);
  auto run = std::make_shared<AwardRun>();
  run->owner = pet::build().serial;
  run->withCover = blackCover;
  run->perLevel = expPerLevel(currentStage());
  // The sum is saved before the animation, so the gained EXP doesn't depend on the bar finishing.
  // The bar itself starts from stored, read before this write.
  setCurrentSlotNumber(save::expKeys, stored + gain);
  run->fill = kBarEmpty + stored * kBarUnitsPerLevel / run->perLevel;
  run->remaining = gain * kBarUnitsPerLevel / run->perLevel;
  run->build(currentLevel());
}

}  // namespace battle
