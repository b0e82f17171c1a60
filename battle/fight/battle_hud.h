#pragma once
// The battle's heads-up display, drawn for the phone held sideways: a health
// bar with its fill and a level label for each side, the foe's at the top
// (small y) and the ally's at the bottom, and the player's five dodge
// squares beside the ally's bar. Every battle variant draws it the same way.
#include <functional>
#include <memory>

#include "battle/fight/battle_state.h"

namespace battle {

inline constexpr const char* kHealthBarImage = "MISCimages/healthBar.png";
inline constexpr float kHudX = 580;        // bars and fills
inline constexpr float kLabelX = 620;
inline constexpr float kRectX = 580 - 92.f / 2;  // the bar's x less half its unscaled height
inline constexpr float kFillWidth = 18;
inline constexpr float kAllyFillBase = 936;
inline constexpr double kHudSlideMs = 200;
inline constexpr double kHudOutMs = 500;

// How far the foe's side moves with the device's height: extraScreenHeight - 200.
float foeShift();

// One frame of a health bar: 480 x 92, scaled 0.5, turned 90 degrees, at x 580.
std::shared_ptr<engine::Image> newHealthImage(const engine::GroupPtr& parent);

// Makes both bars and labels (the bars first, ally then foe) at their
// starting places, sets both healths to 170 and slides bars and labels in.
void placeBattleHud(BattleState& battle);

// Redraws a side's fill from its base to base + health, coloured by health.
void drawFill(BattleState& battle, Fighter& side);

// Grows both fills together from 0 by 10 a frame to full, then calls done.
void growFills(const std::shared_ptr<BattleState>& battle, std::function<void()> done = {});

// The foe's sprite, bar, fill and label slide to y -300, the ally's bar,
// fill and label to y 1300, in 500 ms; then all seven go.
void removeBattleHud(BattleState& battle);

}  // namespace battle
