#pragma once
// How a battle ends. A win takes the HUD away, runs the experience award
// for the beaten stage, waits for its panel to go, brings the pet to the
// centre and, 1500 ms later, runs the evolution test: a level gained that
// reached the stage's threshold, and then the species' own rule, start the
// cut-scene, which ends the battle itself; otherwise the battle ends at
// once. A loss takes the HUD away, centres the pet, makes it unhappy and
// hurt (a banner crosses the screen) and ends the battle 4500 ms later.
//
// The offline end (fightFinished) takes one hunger, brings the pet screen
// home in 1000 ms and gives it back: flags, the walk, the care tick, the
// battle button (10 ms later), the banners; then the battle's screen closes.
#include <memory>

#include "battle/fight/battle_state.h"

namespace battle {

inline constexpr double kCentreMs = 1000;
inline constexpr double kEvolutionTestDelayMs = 1500;
inline constexpr double kYouLoseDelayMs = 1000, kLossEndMs = 4500;
inline constexpr double kYouLoseCrossMs = 4500;
inline constexpr double kHomeMs = 1000;
inline constexpr double kWoundedAgainMs = 100;
inline constexpr const char* kYouLoseImage = "MISCimages/youLose.png";

void winSequence(const std::shared_ptr<BattleState>& battle);
void lossSequence(const std::shared_ptr<BattleState>& battle);

// awardExp for the beaten opponent's stage.
void levelUp();
// The background home and upright, the pet upright at the content centre.
void centerZindle(BattleState& battle);
// The loss itself: one happiness less (not below 0), hurt, the banner.
void youLose(BattleState& battle);
// True when the stored level has reached the threshold of the pet's stage
// (a pet without a stage counts as stage 5).
bool levelReachedThreshold();

// The offline battle's end, as installed with installFightFinished. The
// online end is the same but leaves the background where its move home put
// it (recentreBackground false).
void offlineFightFinished(const std::shared_ptr<BattleState>& battle, bool recentreBackground = true);

}  // namespace battle
