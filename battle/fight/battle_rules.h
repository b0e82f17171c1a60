#pragma once
// The turn battle's numbers, free of the screen: the power ladder of the
// shake phase, the damage of a hit and its drain, the opponent's range and
// level, the dodge windows and the fill colours. The offline, online and
// world battles all fight by these rules.
#include <optional>
#include <string_view>
#include <utility>

#include "battle/growth_stage.h"

namespace battle {

// --- shake phase -----------------------------------------------------------

// A sample counts when its instant x acceleration is 0.2 g or more (signed:
// a swing the other way never counts).
inline constexpr double kShakeThreshold = 0.2;
bool countsAsShake(double xInstant);
// Counted samples to the power value: 0-4 10, 5-7 20, 8-10 40, 11-13 60,
// 14-17 80, 18 and more 100.
int powerFromShakes(int count);

// --- damage ----------------------------------------------------------------

// The factor a power value puts on a side's attack power; a value off the
// table (0 included) gives 1 and the console line
// "return power multiplied ERROR".
double powerUpMultiplier(double value);
double stageDamageFactor(Stage stage);
// 10 when either side is "valorim" or later, else 5: one value for both.
double defenceFactor(Stage a, Stage b);

// One side of the damage formula.
struct DamageSide {
  int level = 1;
  Stage stage = Stage::Sprigo;
  // Only the attacker's counts: its power value, when it has one.
  std::optional<double> powerValue{};
};

// The unrounded-then-rounded damage of a hit (halves upward), before the
// floor of 25. Both sides fight with the "sprigo" records whatever their
// species; a level below 1 counts as 1.
int rawDamage(const DamageSide& attacker, const DamageSide& defender);
inline constexpr int kMinimumDamage = 25;
int hitDamage(int raw);  // the floor of 25, no ceiling

// The drain takes health in steps of 2.125 while the drained total is below
// the damage and health is left: the health after a hit, and the steps.
inline constexpr double kDrainStep = 2.125;
inline constexpr double kFullHealth = 170;
struct Drain {
  double health = 0;
  int steps = 0;
};
Drain drainAfterHit(double health, int damage);

// The fill's colour by the health it shows.
enum class FillColour { Red, Yellow, Green };
FillColour fillColourFor(double health);  // red <= 34 < yellow <= 85 < green

// --- opponent --------------------------------------------------------------

// The inclusive positions (1-based) of the opponent pool a pet of that stage
// meets; no stage counts as "sprigo".
std::pair<int, int> opponentPoolRange(std::optional<Stage> ownStage);

// The opponent's level: a given level as it is; otherwise r drawn from
// petLevel - 2 to petLevel + 1 (always drawn), giving 1 for a pet of level
// 1 or less, 2 for level 2, r from level 3 on.
int produceOppLevel(std::optional<int> level, int petLevel);

// The opponent's chance to dodge one shot, as a threshold on a draw of 1 to
// 1000 (it dodges below it): 100 for "sprigo" up to 350 for "pinnark".
int foeDodgeThreshold(std::optional<Stage> stage);

// --- dodge windows ---------------------------------------------------------

// Open interval of a shot's y in which the defender may dodge it.
struct DodgeWindow {
  float low = 0, high = 0;
  bool contains(float y) const { return y > low && y < high; }
};
// The foe's shot comes down at the pet (defender at y, content width w).
DodgeWindow windowForFoeShot(float petY, float petWidth);
// The ally's shot goes up at the foe.
DodgeWindow windowForAllyShot(float foeY, float foeWidth);

}  // namespace battle
