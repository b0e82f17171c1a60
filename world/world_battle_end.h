#pragma once
// How a world battle ends. A win takes the HUD away, centres the pet, awards
// EXP over the backdrop and, when the world's evolution test passes, turns
// the pet into its next form under a beam; a loss makes the pet unhappy,
// sends the "you lose" banner across and, after the end sequence, blacks
// out to a rest centre. The end sequence takes one hunger, sends the pet
// down and away and fades the backdrop; after a win the map comes back.
#include <memory>

#include "battle/fight/battle_state.h"

namespace world {

inline constexpr double kCentreMs = 1000;
inline constexpr double kAwardDelayMs = 1000, kAfterAwardMs = 1000;
inline constexpr double kYouLoseDelayMs = 1000, kLossEndMs = 4500;
inline constexpr double kPetAwayMs = 1500, kBackdropOutMs = 500;
inline constexpr double kBeamInMs = 1100, kBeamWidenMs = 2500, kBeamOutMs = 2000;

void worldBattleWin(const std::shared_ptr<battle::BattleState>& battle);
void worldBattleLoss(const std::shared_ptr<battle::BattleState>& battle);
void endWorldBattle();
void worldEvolutionBeam();
void blackOut();

}  // namespace world
