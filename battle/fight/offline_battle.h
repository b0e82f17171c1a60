#pragma once
// The offline battle against a computer opponent, entered from the battle
// menu's "BATTLE".
//
// enterOfflineBattle turns the pet screen into the battle layout (the
// background and the pet turned 90 degrees, the buttons down out of sight,
// the droppings off the screen) and 1100 ms later starts runOfflineBattle:
// the opponent and its level are drawn, the HUD comes in, the care tick is
// paused, the banners are held off, and the shake phase starts the turns.
// Nothing is saved until the battle ends: the award writes EXP and level,
// the loss the happiness, the end the hunger.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle/fight/battle_state.h"

namespace battle {

inline constexpr double kStagingMs = 500;

// Puts enterOfflineBattle behind the battle menu's "BATTLE".
void installOfflineBattleEntry();

// Without arguments (as the menu calls it) the opponent is drawn.
void enterOfflineBattle(std::optional<std::string> opponentSpecies = std::nullopt,
                        std::optional<int> opponentLevel = std::nullopt);
// The battle layout (the entry's staging), then begin 1100 ms later.
void stageBattleLayout(std::function<void()> begin);
void runOfflineBattle(std::optional<std::string> opponentSpecies = std::nullopt,
                      std::optional<int> opponentLevel = std::nullopt);

// What every turn battle sets up once its flags are set: the two sides (the
// foe as given, else drawn), the HUD, the care tick paused, the dodges, and
// the shake phase that starts the turns.
void setUpBattle(const std::shared_ptr<BattleState>& battle, std::optional<std::string> opponentSpecies,
                 std::optional<int> opponentLevel);

// The battle's screen over the pet screen: the one that the entry opened,
// or a new one.
std::shared_ptr<BattleState> openBattleScreen();

// Builds the foe's sprite (a given species as it is, else one drawn from the
// pet's range of the opponent pool, after reseeding from the clock) and
// stores its species as oppZindleName.
std::shared_ptr<engine::Sprite> getSpawnOppZindle(BattleState& battle, std::optional<std::string> species);

// A side's stage as the battle uses it: a key outside the catalogue fights
// as the catalogue's fallback species.
Stage stageForBattle(const std::string& species);

}  // namespace battle
