#pragma once
// The growth core: the current pet's stats from its level, the hatching of
// an egg on the pet screen, and the small pieces of pet-screen state that the
// battles, the runner and the world share (home positions, the extra screen
// height, the level-up flag and the running flags).
//
// The pet screen's build calls growthBuildSteps() once, after the species
// check and the pet sprite: it runs, in this order, recomputeStats,
// startHatchingIfEgg, the measuring of extraScreenHeight, the away step with
// its system listener (battle/away.h), the reset of the battles' per-build
// state, saveHomePositions, and isVOXAVOLVING := false.
#include <optional>
#include <string>
#include <string_view>

#include "engine/display/object.h"
#include "engine/scene/scope.h"
#include "save/save.h"

namespace battle {

// --- shared pet-screen state, made anew by every build ---------------------

struct BattleBackdrop {
  engine::ObjectPtr bg{};  // the world battle's background image
};

struct GrowthState {
  // An award panel is on screen (awardExp or a battle's copy of it).
  bool expAwardRunning = false;
  // A battle is running.
  bool fightInProgress = false;
  // A level was gained since the build or the end of the last battle.
  bool leveledUp = false;
  // Where backgroundImage, actionButtonGroup and petSprite stand at home.
  float homeBackgroundX = 0, homeBackgroundY = 0;
  float homeButtonsX = 0, homeButtonsY = 0;
  float homePetX = 0, homePetY = 0;
  // How much taller the visible area is than 1060 units.
  float extraScreenHeight = 0;
  BattleBackdrop battleBackdrop{};
};

// The hatching countdown under way on the pet screen: a child scope of the
// pet screen's, so a teardown drops it, and a new countdown (a slot switch to
// another egg, a new pet) retires the one before by closing it.
struct HatchState {
  engine::Scope countdown{};
};

// The state of the pet-screen build in force; every build starts it afresh
// (resetGrowthForBuild).
GrowthState& growth();
HatchState& hatchState();

// True while the evolution scene runs; every build clears it.
extern bool isVOXAVOLVING;

void setIfLevelUp(bool value);
bool getIfLevelUp();

// The visible height of the content area less 1060.
float measureExtraScreenHeight();

// The battles' per-build state at its build values: no award, no battle,
// no level gained, an empty backdrop, and extraScreenHeight measured.
void resetGrowthForBuild();


// The pet screen build's steps described at the top of this file.
void growthBuildSteps();

// Remembers the x and y of the pet screen's background, button group and pet.
void saveHomePositions();

// --- stats -----------------------------------------------------------------

// Stores "speed", "power", "defence" and "HP" (in that order) as base +
// level x gain of the current slot's species, unrounded. A species outside
// the catalogue gets the catalogue's fallback records.
void recomputeStats();

// The current slot's level; 1 when none (or no whole number) is stored.
int currentLevel();

// --- hatching --------------------------------------------------------------

// Frames counted after the build before an egg hatches: it hatches on the
// frame after the last of them, the 251st.
inline constexpr int kHatchWaitFrames = 250;
// From the end of the "hatching" animation to the baby's sprite.
inline constexpr double kBabySpriteDelayMs = 500;

// The baby of an egg key ("nibboEgg" -> "nibbo"); no value for other keys.
std::optional<std::string> babyOf(std::string_view eggKey);

// Turns the current slot's egg into its baby and recomputes the stats; does
// nothing for a species that is no egg.
void hatchEgg();

// Stores full health (170) for the current slot; then, when the pet is an
// egg, counts 250 frames, plays the egg's "hatching" once, hatches it, and
// 500 ms after the animation ends shows the baby's sprite at home, standing,
// and lets it walk again. The count, the wait and the new sprite belong to
// the build in force: a teardown in between drops them, and the stored egg
// hatches after the next build.
void startHatchingIfEgg();

// --- stored numbers --------------------------------------------------------

// A number of the current slot (hunger, happiness, EXP may hold fractions);
// `fallback` when none is stored.
double currentSlotNumber(const save::SlotKeyTable& keys, double fallback);
// Stores a number in the current slot; a whole number is written as one.
void setCurrentSlotNumber(const save::SlotKeyTable& keys, double value);
// The JSON form of a number: whole numbers without a fraction.
save::Value numberValue(double value);

}  // namespace battle
