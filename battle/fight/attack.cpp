/*
 * Carries out turns as a loop of callbacks. takeTurn leads to attackFunction, which picks the
 * side, plays the wind-up and leaves launchShot to a timer; launchShot creates the Shot record,
 * the flight and the listeners. From there followShot, onPetTap, the flight's end or, online, the
 * peer's answer settles the outcome. hit passes on to applyDamage, while miss restores the
 * sprites, swaps the turn and calls takeTurn again. The battle holds one shot sprite and one
 * flight at a time, and endShot must release them before the next turn starts.
 */
#include "battle/fight/attack.h"

#include <cmath>
#include <string>

#include "battle/fight/battle_rules.h"
#include "battle/fight/battle_tips.h"
#include "battle/fight/battle_waits.h"
#include "battle/fight/damage.h"
#include "battle/fight/peer_link.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "save/save.h"
#include "species/catalogue.h"
#include "species/lookups.h"

namespace battle {
namespace {

constexpr const char* kShotImage = "MISCimages/zindleAttack.png";
constexpr const char* kEnergyBallImage = "MISCimages/energyBall.png";
constexpr float kShotScale = 1.2f;
constexpr float kDodgeShrink = 0.2f, kDodgeStep = 150;
constexpr const char* kFallbackSpecies = "shadeimp";

// One shot from its launch to its hit or its end.
struct Shot {
  bool allyAttacks = true;
  DodgeWindow window{};
  int tapsSinceLaunch = 0;
  bool dodged = false;
  // Set by endShot; callbacks that may still arrive for a finished shot test it and leave.
  bool done = false;
  // Online: the peer was told of the player's dodge, or asked for its own.
  bool peerTold = false, peerAsked = false;
  // Where the two sprites stood at the launch, and their scales.
  float petX = 0, petY = 0, petXScale = 1, petYScale = 1;
  float foeX = 0, foeY = 0, foeXScale = 1, foeYScale = 1;
  engine::ListenerId frameListener = 0, tapListener = 0;
};

void playSequence(const std::shared_ptr<engine::Sprite>& sprite, const char* name) {
  if (!sprite) return;
  sprite->setSequence(name);
  sprite->play();
}

// Clears the flight handle without cancelling the flight, so a caller whose flight is still
// running has to cancel it first, as hit does. miss is reached only after the flight has ended.
void endShot(BattleState& b, Shot& shot) {
  shot.done = true;
  b.scope().removeListener(shot.frameListener);
  b.scope().removeListener(shot.tapListener);
  engine::display::removeAndReset(b.shot);
  b.flight = {};
}

void hit(const std::shared_ptr<BattleState>& battle, const std::shared_ptr<Shot>& shot) {
  BattleState& b = *battle;
  engine::transition::cancel(b.flight);
  endShot(b, *shot);
  playSequence(shot->allyAttacks ? b.foe.sprite : b.ally.sprite, "wounded");
  applyDamage(battle);
}

void miss(const std::shared_ptr<BattleState>& battle, const std::shared_ptr<Shot>& shot) {
  BattleState& b = *battle;
  endShot(b, *shot);
  // A dodge moved and shrank one of the two sprites; both are put back so that the changes don't
  // add up over the turns.
  if (auto& pet = b.ally.sprite) {
    pet->x = battleXFor(b.ally.name);
    pet->y = kAllyY;
    pet->xScale = shot->petXScale;
    pet->yScale = shot->petYScale;
  }
  if (auto& foe = b.foe.sprite) {
    foe->x = shot->foeX;
    foe->y = shot->foeY;
    foe->xScale = shot->foeXScale;
    foe->yScale = shot->foeYScale;
  }
  auto next = [battle] {
    std::string& turn = turnOf(*battle);
    turn = turn == "ally" ? "foe" : "ally";
    takeTurn(battle);
  };
  if (!b.rules.missWaits) return next();
  b.scope().after(kNextTurnAfterMissMs, next);
  // The next turn starts at 250 ms and its usual wind-up lasts 1200, so at 1500 the poses are
  // reset just after the launch at 1450 and the attack animation isn't cut short.
  b.scope().after(kStandAfterMissMs, [battle] {
    playSequence(battle->ally.sprite, "standing");
    playSequence(battle->foe.sprite, "standing");
  });
}

// The player's tap on the pet while the foe's shot flies.
void onPetTap(BattleState& b, Shot& shot) {
  // Counted before any test, so an early tap uses up the try: a second tap inside the window finds
  // the count at 2 and does nothing.
  ++shot.tapsSinceLaunch;
  if (shot.done || shot.dodged || shot.tapsSinceLaunch != 1 || !b.shot || !shot.window.contains(b.shot->y)) return;
  if (b.rules.dodgeSquares) {
    if (b.rects.returnNum() <= 0) {
      engine::print("no more dodges");
      return;
    }
    // A square is spent only on a dodge that succeeds; a mistimed tap has returned above.
    b.rects.removeOne();
  }
  auto& pet = b.ally.sprite;
  pet->xScale -= kDodgeShrink;
  pet->yScale -= kDodgeShrink;
  pet->x += kDodgeStep;
  pet->y -= kDodgeStep;
  shot.dodged = true;
}

void foeDodges(BattleState& b, Shot& shot) {
  auto& foe = b.foe.sprite;
  foe->xScale += kDodgeShrink;  // mirrored: negative, so it shrinks
  foe->yScale -= kDodgeShrink;
  foe->x += kDodgeStep;
  foe->y += kDodgeStep;
  shot.dodged = true;
}

// The foe's chance, rolled on every frame of its window until it dodges.
void rollFoeDodge(BattleState& b, Shot& shot) {
  engine::platform::seedRandom(static_cast<std::uint64_t>(engine::platform::wallSeconds()));
  const int r = engine::platform::randomInt(1, 1000);
  if (r < foeDodgeThreshold(b.foe.stage)) foeDodges(b, shot);
}

// Online, the player's shot: its flight stops at the foe's dodge window until
// the peer says whether its pet dodged. A shot that skipped the window in one
// frame stops where it is.
void askPeer(const std::shared_ptr<BattleState>& battle, const std::shared_ptr<Shot>& shot, bool flightOver = false) {
  BattleState& b = *battle;
  // Set before the wait so that the flight's end doesn't ask a second time.
  shot->peerAsked = true;
  b.scope().removeListener(shot->frameListener);
  shot->frameListener = 0;
  engine::transition::pause(b.flight);
  b.peer->awaitFoeDodge([battle, shot, flightOver](bool dodged) {
    if (shot->done) return;
    if (!dodged) {
      hit(battle, shot);
      return;
    }
    // After a dodge the paused flight resumes, and its completion sees dodged and calls miss. With
    // flightOver there is no completion left to come, so miss is called here.
    if (battle->foe.sprite) foeDodges(*battle, *shot);
    if (flightOver) miss(battle, shot);
    else engine::transition::resume(battle->flight);
  });
}

// Online, the foe's shot at the centre of the pet: the peer learns the
// outcome once, then a hit follows at once.
void tellPeer(const std::shared_ptr<BattleState>& battle, const std::shared_ptr<Shot>& shot) {
  shot->peerTold = true;
  battle->peer->petDodgeDecided(shot->dodged);
  if (!shot->dodged) hit(battle, shot);
}

void followShot(const std::shared_ptr<BattleState>& battle, const std::shared_ptr<Shot>& shot) {
  BattleState& b = *battle;
  if (shot->done || !b.shot) return;
  const float y = b.shot->y;
  if (b.peer) {
    // The player's shot flies upwards, so y falls and window.high is the first edge it meets. The
    // foe's shot is tested against the pet's y at launch, since a dodge moves the sprite 150 up.
    if (shot->allyAttacks && !shot->peerAsked && y < shot->window.high) askPeer(battle, shot);
    else if (!shot->allyAttacks && !shot->peerTold && y > shot->petY) tellPeer(battle, shot);
    return;
  }
  if (shot->allyAttacks) {
    // The roll comes before the hit test, so a dodge on the same frame still saves the foe.
    if (!shot->dodged && shot->window.contains(y)) rollFoeDodge(b, *shot);
    if (!shot->dodged && b.foe.sprite && y < b.foe.sprite->y) hit(battle, shot);
  } else {
    if (!shot->dodged && b.ally.sprite && y > b.ally.sprite->y) hit(battle, shot);
  }
}

void launchShot(const std::shared_ptr<BattleState>& battle, bool brastok) {
  BattleState& b = *battle;
  auto shot = std::make_shared<Shot>();
  // The side is read from the turn as it stands after the wind-up, so the turn must not change in
  // between.
  shot->allyAttacks = turnOf(b) == "ally";
  Fighter& attacker = shot->allyAttacks ? b.ally : b.foe;
  playSequence(attacker.sprite, "standing");
  auto& pet = b.ally.sprite;
  auto& foe = b.foe.sprite;
  if (!pet || !foe) return;
  shot->petX = pet->x, shot->petY = pet->y, shot->petXScale = pet->xScale, shot->petYScale = pet->yScale;
  shot->foeX = foe->x, shot->foeY = foe->y, shot->foeXScale = foe->xScale, shot->foeYScale = foe->yScale;

  b.shot = brastok ? engine::display::newImageRect(b.group(), kEnergyBallImage, 144, 144)
                   : engine::display::newImageRect(b.group(), kShotImage, 150, 112);
  b.shot->name = "battleShot";
  // At 90 degrees the image's x axis is vertical, so a negative xScale turns the foe's shot to
  // face the other way.
  b.shot->xScale = shot->allyAttacks ? kShotScale : -kShotScale;
  b.shot->yScale = kShotScale;
  b.shot->rotation = 90;
  // The shot starts at the attacker's edge and aims 100 beyond the defender's centre, so that it
  // crosses the centre before the flight ends: with the pet at 1060 the foe's shot ends at 1160.
  float endX = 0, endY = 0;
  if (shot->allyAttacks) {
    b.shot->x = pet->x;
    b.shot->y = pet->y - std::fabs(pet->contentHeight()) / 2;
    endX = foe->x;
    endY = foe->y - 100;
    shot->window = windowForAllyShot(foe->y, std::fabs(foe->contentWidth()));
  } else {
    b.shot->x = foe->x;
    b.shot->y = foe->y + std::fabs(foe->contentHeight()) / 2;
    endX = pet->x;
    endY = pet->y + 100;
    shot->window = windowForFoeShot(pet->y, std::fabs(pet->contentWidth()));
  }
  // A shot that reaches its end undodged has hit on that frame.
  b.flight = b.scope().transitionTo(b.shot, {.time = kFlightMs, .x = endX, .y = endY, .onComplete = [battle, shot] {
                                               if (shot->done) return;
                                               if (battle->peer && shot->allyAttacks && !shot->peerAsked)
                                                 return askPeer(battle, shot, true);
                                               if (battle->peer && !shot->allyAttacks && !shot->peerTold)
                                                 return tellPeer(battle, shot);
                                               if (shot->dodged) miss(battle, shot);
                                               else hit(battle, shot);
                                             }});
  shot->frameListener = b.scope().onEnterFrame([battle, shot](const engine::FrameEvent&) { followShot(battle, shot); });
  if (!shot->allyAttacks) {
    shot->tapListener = b.scope().onTap(pet, [battle, shot](const engine::TapEvent&) {
      onPetTap(*battle, *shot);
      return true;
    });
    if (!b.peer && !save::miscIsTrue(kDodgeTipShownIndex)) {
      const std::string text = b.rules.dodgeTipText.value_or(kDodgeTipText);
      b.scope().after(b.rules.dodgeTipDelayMs, [text] { showOneTimeTip(kDodgeTipShownIndex, text); });
    }
  }
}

}  // namespace

float battleXFor(std::string_view species) {
  if (auto x = species::battleXFor(species)) return static_cast<float>(*x);
  if (auto x = species::battleXFor(kFallbackSpecies)) return static_cast<float>(*x);
  // Used if the fallback species has no entry either.
  return 320;
}

double speedOf(const Fighter& side) {
  return species::baseStatsFor(side.name).speed + side.level * species::levelAddFor(side.name).speed;
}

void takeTurn(const std::shared_ptr<BattleState>& battle) { attackFunction(battle); }

void attackFunction(const std::shared_ptr<BattleState>& battle) {
  BattleState& b = *battle;
  if (b.ally.sprite) {
    b.ally.sprite->x = battleXFor(b.ally.name);
    b.ally.sprite->y = kAllyY;
  }
  b.ally.speed = speedOf(b.ally);
  b.foe.speed = speedOf(b.foe);
  // A reference into the battle: assigning it changes whose turn it is.
  std::string& turn = turnOf(b);
  if (!b.firstTurnDone) {
    // Online a tie is left to the peer link; offline the player wins it. Speeds of 30 and 30
    // offline give "ally", while 31 for the foe gives "foe".
    const bool allyOnEqual = !b.peer || b.peer->allyFirstOnEqualSpeeds();
    turn = b.foe.speed < b.ally.speed || (b.foe.speed == b.ally.speed && allyOnEqual) ? "ally" : "foe";
    b.firstTurnDone = true;
  }
  const bool allyAttacks = turn == "ally";
  if (b.peer) b.peer->turnStarts(allyAttacks);
  playSequence(allyAttacks ? b.ally.sprite : b.foe.sprite, "attack");
  const bool brastok = allyAttacks && b.ally.name == "brastok";
  battleWait(b, brastok ? kBrastokWindUpMs : kWindUpMs, [battle, brastok] { launchShot(battle, brastok); });
}

}  // namespace battle
