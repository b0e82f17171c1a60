// The world battle's start: the map fades out, the layout comes in, the
// opponent and the two sides are set up and the shake phase starts the turns.
#include "world/world_battle.h"

#include <algorithm>
#include <memory>

#include "battle/battle_flags.h"
#include "battle/fight/attack.h"
#include "battle/fight/battle_hud.h"
#include "battle/fight/battle_rules.h"
#include "battle/fight/battle_waits.h"
#include "battle/fight/offline_battle.h"
#include "battle/fight/shake_phase.h"
#include "battle/growth.h"
#include "engine/display/display.h"
#include "engine/scene/sequence.h"
#include "engine/platform/platform.h"
#include "pet/pet_screen_state.h"
#include "pet/themes.h"
#include "save/save.h"
#include "species/catalogue.h"
#include "species/sprite_builders.h"
#include "text/localisation.h"
#include "world/world_battle_end.h"
#include "world/visit_state.h"

namespace world {
namespace {

using battle::BattleState;

// How far below its normal height the pet starts before it slides in.
constexpr float kLowered = 1000;
constexpr double kBackdropFadeMs = 500;
constexpr double kPetInDelayMs = 500, kPetInMs = 500, kRunDelayMs = 600;
constexpr float kBackdropScale = 1.4f;
constexpr int kShakeTipEntry = 74, kDodgeTipEntry = 75;
constexpr double kDodgeTipDelayMs = 500;
constexpr const char* kFallbackSpecies = "shadeimp";

// Tries the species itself, then the fallback species, then 600, so a species without an entry
// still gets a usable height. petScaleOf and stageForBattle fall back in the same order.
float petYOf(const std::string& species) {
  return static_cast<float>(species::petYFor(species).value_or(species::petYFor(kFallbackSpecies).value_or(600)));
}
float petScaleOf(const std::string& species) {
  return static_cast<float>(species::scaleFor(species).value_or(species::scaleFor(kFallbackSpecies).value_or(1)));
}
battle::Stage stageForBattle(const std::string& species) {
  return battle::stageOf(species).value_or(battle::stageOf(kFallbackSpecies).value_or(battle::Stage::Valorim));
}

std::shared_ptr<BattleState> openWorldBattleScreen() {
  WorldVisit& v = currentVisit();
  // The previous battle's screen is closed before its state is replaced; afterwards v.battle would
  // no longer lead to it.
  if (v.battle) v.battle->screen.close();
  v.battle = std::make_shared<BattleState>();
  v.battle->screen.openIn(v.scope(), v.screen.group());
  v.battle->screen.group()->name = "worldBattleScreen";
  return v.battle;
}

// The shake phase of the world: later, further right, and it keeps nothing.
battle::ShakeLayout worldShakeLayout() {
  battle::ShakeLayout l;
  l.leadInMs = 2000;
  l.panelX = 1280;
  l.panelY = 680;
  l.panelWidth = 960;
  l.panelHeight = 1890;
  l.panelMovesWithHeight = true;
  l.panelOutX = 960;
  l.pictureStartX = 1280;
  l.readyOutX = l.countOutX = -640;
  l.textStartX = 1280;
  l.textOutX = -640;
  l.keepsPower = false;
  // Copied into a string of its own, so the layout does not depend on the string table staying as
  // it is.
  l.tipText = std::string(text::currentStrings()[kShakeTipEntry]);
  return l;
}

// Both fills grow in 30 equal steps: the foe's to full, the pet's to its start.
void growWorldFills(const std::shared_ptr<BattleState>& battle, double petHealth, int step) {
  // Each step is worked out from the target, not added to the last value, so step 30 lands on it:
  // with petHealth 90, step 10 shows 30 and step 30 shows 90. Until then `health` holds a partial
  // value, and a change made to it meanwhile is overwritten by the next step.
  BattleState& b = *battle;
  b.ally.health = petHealth * step / kFillGrowSteps;
  b.foe.health = battle::kFullHealth * step / kFillGrowSteps;
  battle::drawFill(b, b.ally);
  battle::drawFill(b, b.foe);
  if (step >= kFillGrowSteps) return;
  battle::battleWait(b, 1, [battle, petHealth, step] { growWorldFills(battle, petHealth, step + 1); });
}

std::string drawWorldOpponent() {
  engine::platform::seedRandom(static_cast<std::uint64_t>(engine::platform::wallSeconds()));
  const auto [low, high] = worldOpponentPoolRange(battle::currentStage());
  const auto& pool = species::catalogue().opponentPool;
  const int position = engine::platform::randomInt(low, high);
  // Positions count from 1 while the vector counts from 0: position 1 is pool[0]. A position
  // outside the pool, as with an empty one, gives the fallback species.
  return position >= 1 && position <= static_cast<int>(pool.size()) ? pool[position - 1] : kFallbackSpecies;
}

// Every frame until the first attack, the pet stands on its spot.
void holdPetUntilFirstTurn(const std::shared_ptr<BattleState>& battle) {
  // The listener lives in the battle's own scope, so it holds the battle weakly; a shared pointer
  // there would let the battle keep itself alive. While it runs, it overrides any other move of
  // the pet's x and y. It first reads the name and firstTurnDone on a frame event, after
  // runWorldBattle has set both.
  auto id = std::make_shared<engine::ListenerId>(0);
  *id = battle->scope().onEnterFrame([weak = std::weak_ptr<BattleState>(battle), id](const engine::FrameEvent&) {
    auto b = weak.lock();
    if (!b) return;
    if (b->firstTurnDone) {
      b->scope().removeListener(*id);
      return;
    }
    if (auto& pet = b->ally.sprite) {
      pet->x = battle::battleXFor(b->ally.name);
      pet->y = battle::kAllyY;
    }
  });
}

// Set as the afterAllyHit hook, so the damage taken is already in the save if the battle is left
// halfway.
void storePetHealth(BattleState& b) {
  save::setNewSaveArray(save::healthIndexBySlot[save::currentSlot()], battle::numberValue(b.ally.health));
}

void runWorldBattle(std::optional<std::string> speciesKey, std::optional<int> level);

bool rotateForBattle(std::optional<std::string> speciesKey, std::optional<int> level) {
  WorldVisit& v = currentVisit();
  v.worldControlsEnabled = false;
  worldRun().worldBattleActive = true;
  auto battle = v.battle;
  // The battle is looked up again after the fade instead of being passed in, so one that was
  // closed meanwhile is not set up.
  if (!battle || !battle->screen.isOpen()) return false;
  BattleState& b = *battle;
  engine::Scope& s = b.scope();

  auto backdrop = pet::newBackgroundImage();
  b.group()->insert(backdrop);
  backdrop->name = "worldBattleBackdrop";
  backdrop->rotation = 270;
  backdrop->xScale = backdrop->yScale = kBackdropScale;
  backdrop->alpha = 0;
  battle::growth().battleBackdrop.bg = backdrop;
  s.transitionTo(backdrop, {.time = kBackdropFadeMs, .alpha = 1.f});

  const std::string species = save::currentSpecies();
  const float scale = petScaleOf(species);
  auto pet = species::newCurrentPetSprite(engine::display::contentWidth() / 2, petYOf(species), scale, scale);
  b.group()->insert(pet);
  pet->name = "worldBattlePet";
  pet->rotation = 90;
  // Only the start is lowered; the sequence below brings the pet up to kAllyY.
  pet->y += kLowered;
  // A scale below 1 changes sign, which mirrors the pet: 0.8 becomes -0.8, while 1.2 stays as it
  // is.
  if (pet->xScale < 1) pet->xScale = -pet->xScale;
  b.ally.sprite = pet;

  // The steps on the group name no property to change and serve as pauses: 500 ms of waiting, 500
  // ms of sliding in and 600 ms of rest, so runWorldBattle comes after about 1600 ms.
  s.sequence()
      .to(b.group(), {.time = kPetInDelayMs})
      .to(pet, {.time = kPetInMs, .x = battle::battleXFor(species), .y = battle::kAllyY})
      .to(b.group(), {.time = kRunDelayMs})
      .call([speciesKey, level] { runWorldBattle(speciesKey, level); })
      .start();
  return true;
}

void runWorldBattle(std::optional<std::string> speciesKey, std::optional<int> level) {
  WorldVisit& v = currentVisit();
  auto battle = v.battle;
  if (!battle || !battle->screen.isOpen()) return;
  BattleState& b = *battle;
  // 1. the pet is held, on its spot
  pet::build().isBusy = true;
  holdPetUntilFirstTurn(battle);
  b.ownTurn = "nothing";
  b.rules = {.dodgeSquares = false,
             .missWaits = false,
             .dodgeTipDelayMs = kDodgeTipDelayMs,
             .dodgeTipText = std::string(text::currentStrings()[kDodgeTipEntry])};
  b.foeDrop = kWorldFoeDrop;
  // The hooks must be in place before powerPhase at the end, since that leads into the turns that
  // use them.
  b.afterAllyHit = storePetHealth;
  b.onWon = worldBattleWin;
  b.onLost = worldBattleLoss;

  // 2-4. the opponent, the levels, the healths
  b.foe.sprite = battle::getSpawnOppZindle(b, speciesKey ? *speciesKey : drawWorldOpponent());
  b.foe.name = battle::getOppZindleName().value_or(kFallbackSpecies);
  b.ally.name = save::currentSpecies();
  // The pet counts as level 1 at least, and its level must be set before the foe's, which is
  // worked out from it.
  b.ally.level = std::max(1, battle::currentLevel());
  b.foe.level = battle::produceOppLevel(level, b.ally.level);
  // Both stages are looked up by name, so the names have to be set by now.
  b.ally.stage = stageForBattle(b.ally.name);
  b.foe.stage = stageForBattle(b.foe.name);
  b.ally.powerValue = std::nullopt;  // the POWER shown changes no damage
  // Kept in a local because b.ally.health goes to 0 below and climbs back to this value while the
  // fills grow.
  const double petHealth = worldStartHealth(save::storedHealth(save::currentSlot()));

  // 5. the HUD, and 10 ms later the fills
  b.ally.healthBar = battle::newHealthImage(b.group());
  b.foe.healthBar = battle::newHealthImage(b.group());
  battle::placeBattleHud(b);
  b.ally.health = b.foe.health = 0;
  battle::battleWait(b, 10, [battle, petHealth] { growWorldFills(battle, petHealth, 1); });

  // 6. the shake phase, which starts the turns
  b.firstTurnDone = false;
  battle::powerPhase(battle, worldShakeLayout());
}

}  // namespace

void startWorldBattle(std::optional<std::string> speciesKey, std::optional<int> level, std::function<void()> onWin) {
  WorldVisit& v = currentVisit();
  // Replaces whatever an earlier battle left behind. An empty onWin clears it, so a win here
  // cannot run the callback of a boss fought before.
  v.onWorldBattleWin = std::move(onWin);
  v.worldControlsEnabled = false;
  worldRun().worldBattleActive = true;
  if (v.worldEngine) v.worldEngine->fadeMap(0, kMapFadeOutMs);
  // The screen opens while the map is still fading, because the wait below belongs to the new
  // battle. The layout itself follows once kMapFadeOutMs has passed.
  auto battle = openWorldBattleScreen();
  battle::battleWait(*battle, kMapFadeOutMs, [speciesKey, level] { rotateForBattle(speciesKey, level); });
}

void winWorldBattle() {
  WorldVisit& v = currentVisit();
  v.worldBattleWon = true;
  // The callback is taken out of the visit before it runs, so it runs once per battle, and one
  // that starts another battle does not lose the new callback.
  if (auto onWin = std::exchange(v.onWorldBattleWin, {})) onWin();
}

}  // namespace world
