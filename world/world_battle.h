#pragma once
// The world battle: the turn battle of battle/fight played on the world's
// screen, started by a grass encounter, a trainer or a boss.
//
// It differs from the offline battle in what it keeps and leaves: the pet
// fights with the health stored for its slot (worn down from one world
// battle to the next, written after every hit on it), the opponent comes
// from the world's own pool ranges, nobody spends dodge squares, the shake
// phase shows a POWER that changes no damage, and the flags of the pet
// screen (BATTLING, fightInProgress, the banners, the care tick and the
// battle button) are left alone. A win awards EXP and may evolve the pet
// under a beam; a loss blacks out to a rest centre.
//
// The battle is a screen opened inside the visit's scope, over the map, so
// a teardown of the visit ends it with everything it made.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "battle/growth_stage.h"

namespace world {

inline constexpr double kMapFadeOutMs = 1000;
inline constexpr double kMapFadeInMs = 300;
inline constexpr float kWorldFoeDrop = 25;
inline constexpr int kFillGrowSteps = 30;
inline constexpr const char* kBlackOutLine = "Your Zindle is Unable to Battle. You Blacked Out!";
inline constexpr const char* kBeamImage = "MISCimages/beam.png";
inline constexpr const char* kBlackOutFallback = "town1Heal";

// The controls go off, worldBattleActive on, the map fades out, and a
// second later rotateForBattle builds the layout. `onWin` runs at the
// moment of a win (a boss keeps its win there).
void startWorldBattle(std::optional<std::string> speciesKey = std::nullopt, std::optional<int> level = std::nullopt,
                      std::function<void()> onWin = {});
// The battle's win: worldBattleWon and the caller's onWin, at once.
void winWorldBattle();

// --- the rules, free of the screen -----------------------------------------

// The inclusive positions (1-based) of the opponent pool a pet of that
// stage meets in the world; no stage counts as "sprigo".
std::pair<int, int> worldOpponentPoolRange(std::optional<battle::Stage> ownStage);
// The pet's starting health from its stored health: as stored, but at least 1.
double worldStartHealth(double stored);
// Whether a won world battle evolves the pet: its level against the
// world's table for its stage and species (the level-up flag only for the
// first stage).
bool worldEvolutionPasses(std::optional<battle::Stage> stage, int level, const std::string& species,
                          bool leveledUp);
// The rest centre a blackout carries the player to: the recorded one, else
// the one of the saved location's town, else "town1Heal".
std::string blackOutRestCentre();

}  // namespace world
