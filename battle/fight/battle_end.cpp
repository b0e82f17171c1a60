/*
 * Turns a decided battle into a result and gives the pet screen back. The win and loss sequences
 * schedule their steps through the battle's scope and end in fightFinished, except when a win
 * starts the evolution scene. offlineFightFinished then moves the pet screen home and, once that
 * move is over, runs handBack, which resets the shared flags and closes the battle's screen. Work
 * that must outlast that close goes through the pet screen's scope instead.
 */
#include "battle/fight/battle_end.h"

#include <optional>
#include <string>

#include "battle/evolution.h"
#include "battle/exp_award.h"
#include "battle/fight/battle_hud.h"
#include "battle/fight/battle_waits.h"
#include "battle/fight_finished.h"
#include "battle/games_service.h"
#include "battle/growth.h"
#include "care/battle_menu.h"
#include "care/mode_entries.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "species/catalogue.h"
#include "species/next_forms.h"

namespace battle {
namespace {

void playSequence(const std::shared_ptr<engine::Sprite>& sprite, const char* name) {
  if (!sprite) return;
  sprite->setSequence(name);
  sprite->play();
}

// Takes one from the slot's number and stops at zero: 1 becomes 0, and 0 is not written back at
// all.
void lowerSlotNumber(const save::SlotKeyTable& keys) {
  const double value = currentSlotNumber(keys, 0);
  if (value != 0) setCurrentSlotNumber(keys, value - 1);
}

void evolutionTest() {
  // The level-up flag is cleared only in handBack, so it still tells here whether this battle's
  // award gained a level. Exactly one of the two ways out runs, otherwise the battle would end
  // twice.
  if (getIfLevelUp() && levelReachedThreshold() && species::canVOXAVOLVE()) {
    voxavolve();  // the scene ends the battle through fightFinished
    return;
  }
  fightFinished();
}

}  // namespace

// A stage without a threshold gives false, so such a pet goes straight to the battle's end however
// high its level.
bool levelReachedThreshold() {
  const std::optional<Stage> stage = currentStage();
  const int n = stage ? stageNumber(*stage) : 5;
  const std::optional<int> threshold = species::voxaLevelForStage(n);
  return threshold && currentLevel() >= *threshold;
}

// An opponent whose stage cannot be found is awarded as a Sprigo.
void levelUp() {
  const std::optional<std::string> opponent = getOppZindleName();
  awardExp(stageOf(opponent.value_or("")).value_or(Stage::Sprigo));
}

void centerZindle(BattleState& battle) {
  engine::Scope& s = battle.scope();
  const GrowthState& g = growth();
  if (auto& bg = pet::build().backgroundImage)
    s.transitionTo(bg, {.time = kCentreMs, .x = g.homeBackgroundX, .y = g.homeBackgroundY, .xScale = 1.f,
                        .yScale = 1.f, .rotation = 0.f});
  if (pet::petSprite)
    s.transitionTo(pet::petSprite, {.time = kCentreMs, .x = engine::display::contentCenterX(),
                                    .y = engine::display::contentCenterY(), .rotation = 0.f});
}

void youLose(BattleState& battle) {
  battle.rects.remove();
  lowerSlotNumber(save::happinessKeys);
  pet::build().isHurt = true;
  // Upright again by now, so the banner is not turned. It runs on past the
  // battle's end, on the pet screen.
  const engine::Scope& home = pet::screenScope();
  // Owned by the pet screen because the crossing starts 1000 ms into the loss and lasts 4500 ms,
  // while the battle starts to end at 4500 ms.
  auto banner = home.own(engine::display::newImageRect(nullptr, kYouLoseImage, 802, 102));
  banner->name = "youLose";
  banner->x = 1500;
  banner->y = 200;
  home.transitionTo(banner, {.time = kYouLoseCrossMs, .x = -1500.f,
                             .onComplete = [banner] { engine::display::remove(banner); }});
}

void winSequence(const std::shared_ptr<BattleState>& battle) {
  BattleState& b = *battle;
  removeBattleHud(b);
  // Must come before the listener below, which takes a false expAwardRunning to mean that the
  // award is over.
  levelUp();
  b.rects.remove();
  // The listener has to remove itself, but its id exists only once onEnterFrame has returned. The
  // shared cell lets the callback read the id later.
  auto waiting = std::make_shared<engine::ListenerId>(0);
  *waiting = b.scope().onEnterFrame([battle, waiting](const engine::FrameEvent&) {
    if (growth().expAwardRunning) return;
    battle->scope().removeListener(*waiting);
    centerZindle(*battle);
    battleWait(*battle, kEvolutionTestDelayMs, [] { evolutionTest(); });
  });
}

void lossSequence(const std::shared_ptr<BattleState>& battle) {
  BattleState& b = *battle;
  removeBattleHud(b);
  centerZindle(b);
  b.rects.remove();
  // Both waits count from the same moment. The first equals the centring time, so the banner
  // appears when the pet stands upright.
  battleWait(b, kYouLoseDelayMs, [battle] { youLose(*battle); });
  battleWait(b, kLossEndMs, [] {
    // Set before fightFinished, since offlineFightFinished picks the wounded pose from it.
    pet::build().isHurt = true;
    fightFinished();
  });
}

void offlineFightFinished(const std::shared_ptr<BattleState>& battle, bool recentreBackground) {
  BattleState& b = *battle;
  lowerSlotNumber(save::hungerKeys);
  pet::PetScreenBuild& pb = pet::build();
  if (pb.isHurt) playSequence(pet::petSprite, "wounded");
  b.rects.remove();

  const GrowthState& g = growth();
  engine::Scope& s = b.scope();
  if (pb.backgroundImage)
    s.transitionTo(pb.backgroundImage, {.time = kHomeMs, .x = g.homeBackgroundX, .y = g.homeBackgroundY,
                                        .xScale = 1.f, .yScale = 1.f, .rotation = 0.f});
  if (pet::petSprite)
    s.transitionTo(pet::petSprite, {.time = kHomeMs, .x = g.homePetX, .y = g.homePetY, .rotation = 0.f});
  // Holds the battle by shared pointer, so its state outlives the close at the end. If another
  // battle has become current by then, only this one's screen is closed.
  auto handBack = [battle, recentreBackground] {
    pet::PetScreenBuild& p = pet::build();
    const engine::Scope& home = pet::screenScope();
    p.walkingRight = false;
    p.walkHalted = false;
    setIfLevelUp(false);
    p.isBusy = false;
    p.walkSteps = p.savedWalkSteps.value_or(0);
    growth().fightInProgress = false;
    pet::resetPetToIdle();
    pet::resumeCareTick();
    // resetPetToIdle has just replaced the wounded pose, so a hurt pet gets it back shortly after.
    home.after(kWoundedAgainMs, [] {
      if (pet::build().isHurt) playSequence(pet::petSprite, "wounded");
    });
    BATTLING = false;
    care::detachBattleButtonTouch();
    home.after(care::kBattleButtonReattachMs, [] { care::attachBattleButtonTouch(); });
    gamesService.notificationOkay = true;
    if (p.backgroundImage && recentreBackground) {
      p.backgroundImage->x = engine::display::contentCenterX();
      p.backgroundImage->y = engine::display::contentCenterY();
    }
    // The battle is over: its screen and whatever it still holds go.
    if (currentBattle() == battle) dropBattle();
    else battle->screen.close();
  };
  // handBack rides on the buttons' return; without buttons a wait of the same length runs it, so
  // it comes after the moves home in both cases.
  if (pet::actionButtonGroup)
    s.transitionTo(pet::actionButtonGroup,
                   {.time = kHomeMs, .x = g.homeButtonsX, .y = g.homeButtonsY, .onComplete = handBack});
  else
    battleWait(b, kHomeMs, handBack);
}

}  // namespace battle
