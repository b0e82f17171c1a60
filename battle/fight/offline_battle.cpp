/*
 * Stages the pet screen for a battle, creates the battle's state and fills in both sides.
 * stageBattleLayout opens the battle's screen and moves the pet into place, then calls begin; for
 * the offline battle that is runOfflineBattle, which finds the same battle through
 * openBattleScreen. It installs the callbacks for the end before setUpBattle brings in the foe and
 * the HUD and starts the shake phase.
 */
#include "battle/fight/offline_battle.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/fight/attack.h"
#include "battle/fight/battle_end.h"
#include "battle/fight/battle_hud.h"
#include "battle/fight/battle_rules.h"
#include "battle/fight/battle_waits.h"
#include "battle/fight/shake_phase.h"
#include "battle/fight_finished.h"
#include "battle/games_service.h"
#include "battle/growth.h"
#include "care/mode_entries.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/sequence.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "species/catalogue.h"
#include "species/sprite_builders.h"

namespace battle {
namespace {

constexpr const char* kFallbackSpecies = "shadeimp";

std::string numberText(float v) {
  if (v == std::floor(v)) return std::to_string(static_cast<long long>(v));
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  return s;
}

// Falls back to the scale of shadeimp, then to 1.
float scaleFor(const std::string& species) {
  return static_cast<float>(species::scaleFor(species).value_or(species::scaleFor(kFallbackSpecies).value_or(1)));
}

}  // namespace

Stage stageForBattle(const std::string& species) {
  return stageOf(species).value_or(stageOf(kFallbackSpecies).value_or(Stage::Valorim));
}

std::shared_ptr<engine::Sprite> getSpawnOppZindle(BattleState& battle, std::optional<std::string> species) {
  if (!species) {
    engine::platform::seedRandom(static_cast<std::uint64_t>(engine::platform::wallSeconds()));
    const auto [low, high] = opponentPoolRange(currentStage());
    const auto& pool = species::catalogue().opponentPool;
    const int position = engine::platform::randomInt(low, high);
    // Pool positions count from 1, hence the minus one. A position beyond the pool's end gives the
    // fallback species.
    species = position >= 1 && position <= static_cast<int>(pool.size()) ? pool[position - 1] : kFallbackSpecies;
  }
  const float scale = scaleFor(*species);
  const float x = battleXFor(*species);
  auto sprite = species::newSpeciesSprite(*species, x, -20 - foeShift(), scale, scale);
  battle.group()->insert(sprite);
  sprite->name = "foeSprite";
  sprite->rotation = 90;
  // The pet fights at the same 90 degree turn with a positive xScale, so the negative one makes
  // the foe face the other way.
  sprite->xScale = -sprite->xScale;
  engine::print("xLocation = " + numberText(x));
  // Remembered beyond this call: setUpBattle reads the name back for the foe, and levelUp uses it
  // for the award.
  setOppZindleName(*species);
  return sprite;
}

std::shared_ptr<BattleState> openBattleScreen() {
  // An open battle is handed back unchanged, which lets staging and start share one state. One
  // whose screen has closed is dropped and replaced.
  if (auto& running = currentBattle(); running && running->screen.isOpen()) return running;
  dropBattle();
  auto battle = std::make_shared<BattleState>();
  currentBattle() = battle;
  // Inside the pet screen's scope: a teardown of the pet screen closes it too.
  battle->screen.openIn(pet::screenScope());
  battle->screen.group()->name = "battleScreen";
  return battle;
}

void runOfflineBattle(std::optional<std::string> opponentSpecies, std::optional<int> opponentLevel) {
  auto battle = openBattleScreen();
  BattleState& b = *battle;
  b.onWon = winSequence;
  b.onLost = lossSequence;

  // 1-2: the pet is held, banners wait, and this battle's end is the one in force.
  pet::build().isBusy = true;
  growth().fightInProgress = true;
  gamesService.notificationOkay = false;
  // The installed function stays behind after the battle, so it holds only a weak pointer. Once
  // the battle is gone, calling it does nothing.
  installFightFinished([weak = std::weak_ptr<BattleState>(battle)] {
    if (auto running = weak.lock()) offlineFightFinished(running);
  });
  setUpBattle(battle, opponentSpecies, opponentLevel);
}

void setUpBattle(const std::shared_ptr<BattleState>& battle, std::optional<std::string> opponentSpecies,
                 std::optional<int> opponentLevel) {
  BattleState& b = *battle;
  // 3-6: the two sides.
  b.foe.sprite = getSpawnOppZindle(b, opponentSpecies);
  b.foe.name = getOppZindleName().value_or(kFallbackSpecies);
  b.ally.healthBar = newHealthImage(b.group());
  b.foe.healthBar = newHealthImage(b.group());
  b.ally.name = save::currentSpecies();
  b.ally.sprite = pet::petSprite;
  // A damaged save's level below 1 fights as level 1.
  b.ally.level = std::max(1, currentLevel());
  // Needs the ally's level from the line above, already raised to at least 1.
  b.foe.level = produceOppLevel(opponentLevel, b.ally.level);
  b.ally.stage = stageForBattle(b.ally.name);
  b.foe.stage = stageForBattle(b.foe.name);
  // POWER_ADD is 0 in a new battle. That is a value and not an empty optional, so while it stays 0
  // powerUpMultiplier finds no entry and uses factor 1.
  b.ally.powerValue = b.POWER_ADD;

  // 7-9: the care tick waits; the HUD comes in and the fills grow.
  pet::pauseCareTick();
  placeBattleHud(b);
  // placeBattleHud has just set both healths to full. Without this reset growFills would finish at
  // once and draw no fill.
  b.ally.health = b.foe.health = 0;
  battleWait(b, 10, [battle] { growFills(battle); });

  // 10-11: the dodges, and the shake phase that starts the turns.
  b.rects.create(b.group());
  b.firstTurnDone = false;
  // Starts at once, without waiting for the fills, which grow meanwhile.
  powerPhase(battle);
}

void enterOfflineBattle(std::optional<std::string> opponentSpecies, std::optional<int> opponentLevel) {
  stageBattleLayout([opponentSpecies, opponentLevel] { runOfflineBattle(opponentSpecies, opponentLevel); });
}

// Calls begin when the staging is over. The changes made here to the walk, the buttons and the
// background are the ones offlineFightFinished undoes.
void stageBattleLayout(std::function<void()> begin) {
  BATTLING = true;
  growth().fightInProgress = true;
  pet::PetScreenBuild& p = pet::build();
  // Neither direction is set while the battle lasts; handBack puts false back.
  p.walkingRight = std::nullopt;
  p.walkHalted = true;
  pet::removePoops();
  auto pet = pet::petSprite;
  // A pet mirrored by its walk is turned back first, because the foe's mirrored sprite counts on a
  // positive scale here.
  if (pet && pet->xScale < 0) pet->xScale = -pet->xScale;
  // Must run before the moves below, since the battle's end sends the background, pet and buttons
  // to the home positions.
  saveHomePositions();

  // The battle's screen opens now, so the staging is the battle's own.
  auto battle = openBattleScreen();
  engine::Scope& s = battle->scope();
  if (auto& bg = p.backgroundImage)
    s.transitionTo(bg, {.time = 500, .x = bg->x + 200, .xScale = 1.4f, .yScale = 1.4f, .rotation = 90.f});
  if (pet::actionButtonGroup) s.transitionTo(pet::actionButtonGroup, {.time = 200, .y = pet::actionButtonGroup->y + 300});
  // Without a pet there is nothing to carry the sequence, so a plain wait leads to begin.
  if (!pet) {
    battleWait(*battle, 1100, begin);
    return;
  }
  // Only the first step moves the pet. The next two change nothing and serve as pauses before
  // begin.
  s.sequence()
      .to(pet, {.time = 500, .x = battleXFor(save::currentSpecies()), .y = kAllyY, .rotation = 90.f})
      .to(pet, {.time = 100})
      .to(pet, {.time = kStagingMs})
      .call(begin)
      .start();
}

void installOfflineBattleEntry() {
  // Called without arguments, so both the opponent and its level are drawn at random.
  care::modeEntries().enterOfflineBattle = [] { enterOfflineBattle(); };
}

}  // namespace battle
