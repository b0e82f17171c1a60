#pragma once
// The experience award: EXP gained for beating a creature of some stage, and
// the animated level bar that counts it in, one bar unit per step, gaining
// levels on the way. The runner calls it after a run; the battles use a copy
// with small differences. A caller polls growth.expAwardRunning once a frame
// and goes on when it is false.
#include <optional>

#include "battle/growth_stage.h"

namespace battle {

// One level's worth of the bar, whatever the EXP it costs.
inline constexpr int kBarUnitsPerLevel = 300;
// The bar's fill runs from y 400 (empty) to 700 (a full level).
inline constexpr float kBarEmpty = 400;
inline constexpr float kBarFull = 700;

// EXP that fill one level for a pet of that stage; 1000 without a stage.
double expPerLevel(std::optional<Stage> ownStage);

struct ExpGainRange {
  int low = 0, high = 0;  // both included
  friend bool operator==(const ExpGainRange&, const ExpGainRange&) = default;
};
// The EXP a win over that stage is drawn from.
ExpGainRange expGainByStage(Stage beatenStage);

// Draws the gain, saves the new EXP at once and runs the panel: it slides in
// (400 ms), the bar fills unit by unit (a 1-ms timer a unit), every full bar
// raises and saves the level, saves the EXP left over and sets the level-up
// flag; 1000 ms after the last unit a black cover comes up and the panel
// slides out (500 ms) and is removed. Returns at once.
// `blackCover` false leaves the cover out: the panel slides out over
// whatever the screen shows (the world battle's backdrop).
void awardExp(Stage beatenStage, bool blackCover = true);

// The same with a gain already drawn (the draw is the only difference).
void awardExpWithGain(double gain, bool blackCover = true);

}  // namespace battle
