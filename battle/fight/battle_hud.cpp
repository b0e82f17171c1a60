/*
 * Draws and animates the health bars, fills, level labels and dodge squares. placeBattleHud fixes
 * each side's fillBase, from which drawFill later draws a line as long as the health, so it has to
 * run before any fill is drawn. growFills repeats drawFill for the opening, and the drain after a
 * hit uses it too. removeBattleHud slides the parts out and then clears the pointers in both
 * Fighters. Moves and waits go through the battle's scope.
 */
#include "battle/fight/battle_hud.h"

#include <string>

#include "battle/fight/battle_rules.h"
#include "battle/fight/battle_waits.h"
#include "battle/growth.h"
#include "engine/core/log.h"
#include "pet/pet_screen_state.h"

namespace battle {
namespace {

// The start values are where the parts stand before they slide in; the others are where they come
// to rest, before the foe's shift is subtracted.
constexpr float kAllyBarStartY = 1265, kAllyBarY = 1000;
constexpr float kFoeBarStartY = 0, kFoeBarY = 35;
constexpr float kFoeLabelStartY = -232;
constexpr float kFoeFillBase = -29;
constexpr float kRectFirstY = 925, kRectSpacing = 32;
constexpr double kFillGrowStep = 10;
constexpr double kFillStepMs = 1;

// The labels sit further along the bar as the level gets more digits.
float allyLabelY(int level) { return level < 10 ? 1065.f : level < 100 ? 1045.f : 1025.f; }
// Mirrors the ally's rule toward larger y, 20 for each extra digit: level 9 stands at -32, level
// 10 at -12, level 100 at 8.
float foeLabelY(int level) { return level < 10 ? -32.f : level < 100 ? -12.f : 8.f; }

std::shared_ptr<engine::Text> newLevelLabel(const engine::GroupPtr& parent, int level, float y) {
  auto label = engine::display::newText({.parent = parent,
                                         .text = "lv:" + std::to_string(level),
                                         .x = kLabelX,
                                         .y = y,
                                         .font = pet::gameFont,
                                         .fontSize = 30,
                                         .align = engine::TextAlign::Center});
  label->rotation = 90;
  return label;
}

}  // namespace

float foeShift() { return growth().extraScreenHeight - 200; }

std::shared_ptr<engine::Image> newHealthImage(const engine::GroupPtr& parent) {
  auto bar = engine::display::newImageRect(parent, kHealthBarImage, 480, 92);
  bar->xScale = bar->yScale = 0.5f;
  bar->rotation = 90;
  bar->x = kHudX;
  return bar;
}

// Both health bars must already exist, since they are used here without a check. With
// extraScreenHeight 260 and no drop, f is 60: the foe's bar comes to rest at 35 - 60 = -25 and its
// fill starts at -29 - 60 = -89.
void placeBattleHud(BattleState& battle) {
  // Everything of the foe's side but its bar's starting place moves with the drop.
  const float f = foeShift() - battle.foeDrop;
  const engine::GroupPtr& g = battle.group();
  Fighter& ally = battle.ally;
  Fighter& foe = battle.foe;
  ally.healthBar->name = "allyHealthBar";
  foe.healthBar->name = "foeHealthBar";
  ally.levelLabel = newLevelLabel(g, ally.level, kAllyBarStartY);
  ally.levelLabel->name = "allyLevel";
  foe.levelLabel = newLevelLabel(g, foe.level, kFoeLabelStartY - f);
  foe.levelLabel->name = "foeLevel";
  ally.health = foe.health = kFullHealth;
  ally.fillBase = kAllyFillBase;
  foe.fillBase = kFoeFillBase - f;

  ally.healthBar->y = kAllyBarStartY;
  foe.healthBar->y = kFoeBarStartY;
  engine::Scope& s = battle.scope();
  s.transitionTo(ally.healthBar, {.time = kHudSlideMs, .y = kAllyBarY});
  s.transitionTo(foe.healthBar, {.time = kHudSlideMs, .y = kFoeBarY - f});
  s.transitionTo(ally.levelLabel, {.time = kHudSlideMs, .y = allyLabelY(ally.level)});
  s.transitionTo(foe.levelLabel, {.time = kHudSlideMs, .y = foeLabelY(foe.level) - f});
}

// The line is made anew for each change, one unit of y per point of health. An ally at 85 gets a
// yellow line from 936 to 1021. The side must be the battle's own Fighter and not a copy, because
// its address decides the name.
void drawFill(BattleState& battle, Fighter& side) {
  engine::display::removeAndReset(side.healthFill);
  const float base = side.fillBase;
  side.healthFill = engine::display::newLine(battle.group(), kHudX, base, kHudX, base + static_cast<float>(side.health));
  side.healthFill->name = &side == &battle.ally ? "allyHealthFill" : "foeHealthFill";
  side.healthFill->strokeWidth = kFillWidth;
  switch (fillColourFor(side.health)) {
    case FillColour::Red: side.healthFill->setStrokeColor(1, 0, 0); break;
    case FillColour::Yellow: side.healthFill->setStrokeColor(1, 1, 0); break;
    case FillColour::Green: side.healthFill->setStrokeColor(0, 1, 0); break;
  }
}

void growFills(const std::shared_ptr<BattleState>& battle, std::function<void()> done) {
  BattleState& b = *battle;
  // Only the ally is tested, so both sides must start from the same health. From 0 it takes 17
  // steps of 10 to reach 170, and the eighteenth call runs done. A call with the ally already full
  // draws nothing.
  const bool full = b.ally.health >= kFullHealth;
  if (full) {
    if (done) done();
    return;
  }
  b.ally.health = std::min(kFullHealth, b.ally.health + kFillGrowStep);
  b.foe.health = std::min(kFullHealth, b.foe.health + kFillGrowStep);
  drawFill(b, b.ally);
  drawFill(b, b.foe);
  battleWait(b, kFillStepMs, [battle, done = std::move(done)] { growFills(battle, done); });
}

// The ally's sprite is left out on purpose: it is the pet screen's own pet, which stays after the
// battle.
void removeBattleHud(BattleState& battle) {
  Fighter& foe = battle.foe;
  Fighter& ally = battle.ally;
  engine::Scope& s = battle.scope();
  const engine::ObjectPtr up[] = {foe.sprite, foe.healthBar, foe.healthFill, foe.levelLabel};
  const engine::ObjectPtr down[] = {ally.healthBar, ally.healthFill, ally.levelLabel};
  for (const auto& o : up)
    if (o) s.transitionTo(o, {.time = kHudOutMs, .y = -300.f});
  for (const auto& o : down)
    if (o) s.transitionTo(o, {.time = kHudOutMs, .y = 1300.f});
  // The parts may go only after the slide, so the wait lasts as long as the slide. It keeps a
  // plain reference to the battle and so must not outlive it; it runs through that battle's own
  // scope.
  battleWait(battle, kHudOutMs, [&battle] {
    engine::display::removeAndReset(battle.foe.sprite);
    engine::display::removeAndReset(battle.foe.healthBar);
    engine::display::removeAndReset(battle.foe.healthFill);
    engine::display::removeAndReset(battle.foe.levelLabel);
    engine::display::removeAndReset(battle.ally.healthBar);
    engine::display::removeAndReset(battle.ally.healthFill);
    engine::display::removeAndReset(battle.ally.levelLabel);
  });
}

void DodgeRects::create(const engine::GroupPtr& parent) {
  // Clears the old squares first, so a second call leaves five and not ten.
  remove();
  for (int i = 1; i <= 5; ++i) {
    auto r = engine::display::newRect(parent, kRectX, kRectFirstY + kRectSpacing * static_cast<float>(i), 30, 30);
    r->name = "dodgeRect";
    r->setFillColor(1, 0, 0);
    engine::print("creating dodge rects " + std::to_string(i));
    rects_.push_back(std::move(r));
  }
}

// Takes the square made last, the one with the largest y, so the row shrinks from 1085 back toward
// 957. With none left it does nothing.
void DodgeRects::removeOne() {
  if (rects_.empty()) return;
  engine::display::remove(rects_.back());
  rects_.pop_back();
}

void DodgeRects::remove() {
  // The count is taken once, because returnNum falls with each removal. Tested against the live
  // number, the loop would stop after three of five squares.
  const int count = returnNum();
  for (int i = 1; i <= count; ++i) {
    engine::print("destroying rects " + std::to_string(i));
    removeOne();
  }
}

}  // namespace battle
