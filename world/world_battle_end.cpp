/*
 * Winds up a finished world battle and gives the player back to the map. Both outcomes start by
 * clearing the HUD and then advance through timed waits: a win passes through the EXP award and
 * perhaps the beam, a loss through the banner. The paths meet in endWorldBattle, which reads
 * worldBattleWon to choose between the map and the blackout, so that flag must be set before the
 * call. The battle's screen closes last, since the earlier steps still move and remove objects on
 * it.
 */
#include "world/world_battle_end.h"

#include <algorithm>
#include <string>

#include "battle/battle_flags.h"
#include "battle/exp_award.h"
#include "battle/fight/battle_end.h"
#include "battle/fight/battle_hud.h"
#include "battle/fight/battle_rules.h"
#include "battle/fight/battle_waits.h"
#include "battle/growth.h"
#include "engine/display/display.h"
#include "engine/scene/sequence.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "species/catalogue.h"
#include "species/next_forms.h"
#include "species/sprite_builders.h"
#include "world/conversation.h"
#include "world/map_change.h"
#include "world/visit_state.h"
#include "world/world_battle.h"

namespace world {
namespace {

using battle::BattleState;

constexpr const char* kYouLoseImage = "MISCimages/youLose.png";
// The banner is turned by 90 degrees, so its long side of 802 lies along y, the axis it travels:
// 2810 units, from 2000 to -810.
constexpr float kBannerX = 500, kBannerFromY = 2000, kBannerToY = -810;
constexpr float kBeamStartOffset = 1600, kBeamWidth = 98, kBeamHeight = 1500, kBeamWideScale = 40;
constexpr float kAwayBelow = 2000;
constexpr int kHappyAfterEvolution = 6;
constexpr const char* kFallbackSpecies = "shadeimp";

struct RestCentreArrival {
  const char* area;
  const char* mapFile;
  int x, y;
};
// These tiles equal the ones the rest centre warps lead to in warpTable, so a moved entrance has
// to be changed in both tables. The first row is also blackOut's default.
constexpr RestCentreArrival kArrivals[] = {
    {"town1Heal", "map/town1Heal.tmx", 7, 9},
    {"town2Heal", "map/town2Heal.tmx", 7, 9},
    {"town3Heal", "map/town3Heal.tmx", 6, 9},
};

// Null unless a visit exists whose battle still has its screen open. This makes endWorldBattle and
// worldEvolutionBeam do nothing when they are called after the battle has closed.
std::shared_ptr<BattleState> runningBattle() {
  WorldVisit* v = visit();
  if (!v || !v->battle || !v->battle->screen.isOpen()) return nullptr;
  return v->battle;
}

void playSequence(const std::shared_ptr<engine::Sprite>& sprite, const char* name) {
  if (!sprite) return;
  sprite->setSequence(name);
  sprite->play();
}

// One less of a slot number, never below 0.
void lowerSlotNumber(const save::SlotKeyTable& keys) {
  battle::setCurrentSlotNumber(keys, std::max(0.0, battle::currentSlotNumber(keys, 0) - 1));
}

// The HUD goes, and the pet comes to the centre, still turned.
void slideOutAndCentre(BattleState& b) {
  battle::removeBattleHud(b);
  if (b.ally.sprite)
    b.scope().transitionTo(b.ally.sprite, {.time = kCentreMs, .x = engine::display::contentCenterX(),
                                           .y = engine::display::contentCenterY()});
}

void afterAward(const std::shared_ptr<BattleState>& battle) {
  // The listener removes itself, but its id is known only after onEnterFrame returns, so the
  // lambda reads it from a shared holder. It is removed before the wait begins; otherwise each
  // further frame would start another wait.
  auto id = std::make_shared<engine::ListenerId>(0);
  *id = battle->scope().onEnterFrame([battle, id](const engine::FrameEvent&) {
    if (battle::growth().expAwardRunning) return;
    battle->scope().removeListener(*id);
    battle::battleWait(*battle, kAfterAwardMs, [] {
      // Level and level-up flag are read only now that the award has finished, so a level gained
      // in this battle counts.
      const bool evolves = worldEvolutionPasses(battle::currentStage(), battle::currentLevel(),
                                                save::currentSpecies(), battle::getIfLevelUp());
      if (evolves) worldEvolutionBeam();
      else endWorldBattle();
    });
  });
}

float petYOf(const std::string& species) {
  // The species' own height comes first, then that of kFallbackSpecies, then 600.
  return static_cast<float>(species::petYFor(species).value_or(species::petYFor(kFallbackSpecies).value_or(600)));
}

}  // namespace

void worldBattleWin(const std::shared_ptr<BattleState>& battle) {
  BattleState& b = *battle;
  slideOutAndCentre(b);
  winWorldBattle();
  battle::battleWait(b, kAwardDelayMs, [battle] {
    const auto opponent = battle::getOppZindleName();
    // A missing opponent name, or one without a stage, is awarded as Sprigo.
    battle::awardExp(battle::stageOf(opponent.value_or("")).value_or(battle::Stage::Sprigo), false);
    afterAward(battle);
  });
}

void worldBattleLoss(const std::shared_ptr<BattleState>& battle) {
  BattleState& b = *battle;
  slideOutAndCentre(b);
  battle::battleWait(b, kYouLoseDelayMs, [battle] {
    lowerSlotNumber(save::happinessKeys);
    auto banner = engine::display::newImageRect(battle->group(), kYouLoseImage, 802, 102);
    banner->name = "youLose";
    banner->rotation = 90;
    banner->x = kBannerX;
    banner->y = kBannerFromY;
    battle->scope().transitionTo(banner, {.time = battle::kYouLoseCrossMs, .y = kBannerToY,
                                          .onComplete = [banner] { engine::display::remove(banner); }});
  });
  // Both waits count from the start of the loss: the banner sets off at 1000 ms and the end
  // sequence at 4500 ms. That sequence takes another 2000 ms, so the blackout line comes at about
  // 6500 ms.
  battle::battleWait(b, kLossEndMs, [] {
    currentVisit().worldBattleWon = false;
    endWorldBattle();
  });
}

void endWorldBattle() {
  auto battle = runningBattle();
  if (!battle) return;
  BattleState& b = *battle;
  pet::build().isBusy = false;
  // Read once here and captured by value, so the outcome stays fixed during the wait below.
  const bool won = currentVisit().worldBattleWon;
  if (!pet::build().isHurt) playSequence(b.ally.sprite, "standing");
  const std::string species = save::currentSpecies();
  engine::Scope& s = b.scope();
  if (b.ally.sprite)
    s.transitionTo(b.ally.sprite, {.time = kPetAwayMs, .x = engine::display::contentWidth() / 2,
                                   .y = petYOf(species) + kAwayBelow});
  if (auto& bg = battle::growth().battleBackdrop.bg)
    s.transitionTo(bg, {.time = kBackdropOutMs, .delay = kPetAwayMs, .alpha = 0.f});
  // 1500 + 500 = 2000 ms, which is when the delayed backdrop fade ends. The captured pointer keeps
  // the battle's state alive until then.
  battle::battleWait(b, kPetAwayMs + kBackdropOutMs, [battle, won] {
    lowerSlotNumber(save::hungerKeys);
    engine::display::removeAndReset(battle->ally.sprite);
    auto& bg = battle::growth().battleBackdrop.bg;
    engine::display::removeAndReset(bg);
    WorldVisit& v = currentVisit();
    if (won) {
      worldRun().worldBattleActive = false;
      v.worldControlsEnabled = true;
      if (v.worldEngine) v.worldEngine->fadeMap(1, kMapFadeInMs);
    } else {
      blackOut();
    }
    // The battle is over: its screen and whatever it still holds go.
    battle->screen.close();
    // Cleared only if the visit still points at this battle, so a different one would be left in
    // place.
    if (v.battle == battle) v.battle.reset();
  });
}

void worldEvolutionBeam() {
  auto battle = runningBattle();
  if (!battle) return;
  BattleState& b = *battle;
  const float cx = engine::display::contentCenterX(), cy = engine::display::contentCenterY();
  auto beam = engine::display::newImageRect(b.group(), kBeamImage, kBeamWidth, kBeamHeight);
  beam->name = "worldEvolutionBeam";
  beam->rotation = 90;
  beam->x = cx - kBeamStartOffset;
  beam->y = cy;
  b.scope()
      .sequence()
      .to(beam, {.time = kBeamInMs, .x = cx})
      .to(beam, {.time = kBeamWidenMs, .xScale = kBeamWideScale})
      .call([battle, beam, cx, cy] {
        BattleState& b = *battle;
        // The form changes while the beam is at its widest, 98 * 40 = 3920 units, which hides the
        // swap of sprites. setNewZindle must run before currentSpecies is read, or the new sprite
        // would be built from the old form.
        battle::setCurrentSlotNumber(save::happinessKeys, kHappyAfterEvolution);
        species::setNewZindle();
        engine::display::removeAndReset(b.ally.sprite);
        const std::string species = save::currentSpecies();
        const float scale = static_cast<float>(species::scaleFor(species).value_or(1));
        auto pet = species::newCurrentPetSprite(cx, petYOf(species), scale, scale);
        b.group()->insert(pet);
        pet->name = "worldBattlePet";
        pet->rotation = 90;
        pet->x = cx;
        pet->y = cy;
        b.ally.sprite = pet;
        battle::recomputeStats();
        // The new pet was inserted into the beam's own group after it and would be drawn over it.
        beam->toFront();
      })
      .to(beam, {.time = kBeamOutMs, .alpha = 0.f})
      .call([beam] {
        engine::display::remove(beam);
        endWorldBattle();
      })
      .start();
}

void blackOut() {
  // The callback captures nothing of the battle, so it can run after endWorldBattle has closed the
  // screen.
  conversationStep(kBlackOutLine, CloseOn::AOrB, [](CloseKey) {
    WorldVisit& v = currentVisit();
    const std::string centre = blackOutRestCentre();
    const RestCentreArrival* arrival = &kArrivals[0];
    for (const auto& a : kArrivals)
      if (centre == a.area) arrival = &a;
    v.currentArea = arrival->area;
    loadNewMap(arrival->mapFile, arrival->x, arrival->y);
    // The flag stays on until loadNewMap has returned, which keeps checkGrassEncounter from
    // starting another battle during the message.
    worldRun().worldBattleActive = false;
  });
}

}  // namespace world
