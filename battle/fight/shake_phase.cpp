#include "battle/fight/shake_phase.h"

#include <string>

#include "battle/fight/attack.h"
#include "battle/fight/battle_rules.h"
#include "battle/fight/battle_tips.h"
#include "battle/growth.h"
#include "engine/core/log.h"
#include "engine/scene/sequence.h"
#include "save/save.h"

namespace battle {
namespace {

constexpr double kSlideMs = 300;

// The phase's objects and its count; they live for the phase only.
struct ShakePhase {
  std::shared_ptr<engine::Rect> blkBG;
  std::shared_ptr<engine::Image> readyImage, countImage;
  std::shared_ptr<engine::Text> pText, pNumberText;
  int shakeCount = 0;
  engine::ListenerId listener = 0;
};

std::shared_ptr<engine::Image> newTurnedImage(const engine::GroupPtr& g, const char* path) {
  auto image = engine::display::newImageRect(g, path, 757, 423);
  image->rotation = 90;
  image->x = 1060;
  image->y = 580;
  return image;
}

std::shared_ptr<engine::Text> newTurnedText(const engine::GroupPtr& g, const std::string& text, float size, float y) {
  auto t = engine::display::newText({.parent = g,
                                     .text = text,
                                     .x = 960,
                                     .y = y,
                                     .font = engine::Font::system(),
                                     .fontSize = size,
                                     .align = engine::TextAlign::Center});
  t->rotation = 90;
  return t;
}

void onAccelerometer(ShakePhase& phase, const engine::AccelerometerEvent& e) {
  if (!countsAsShake(e.xInstant)) return;
  ++phase.shakeCount;
  engine::print("shake " + std::to_string(phase.shakeCount));
}

void attachCounting(BattleState& b, const std::shared_ptr<ShakePhase>& phase) {
  if (phase->listener) return;
  phase->listener =
      b.scope().onAccelerometer([phase](const engine::AccelerometerEvent& e) { onAccelerometer(*phase, e); });
}

void detachCounting(BattleState& b, ShakePhase& phase) {
  b.scope().removeListener(phase.listener);
  phase.listener = 0;
}

void openCountWindow(const std::shared_ptr<BattleState>& battle, const std::shared_ptr<ShakePhase>& phase) {
  BattleState& b = *battle;
  attachCounting(b, phase);
  if (save::miscIsTrue(kShakeTipShownIndex)) return;
  b.scope().after(kShakeTipDelayMs, [battle, phase] {
    if (save::miscIsTrue(kShakeTipShownIndex)) return;
    detachCounting(*battle, *phase);
    std::weak_ptr<BattleState> weak = battle;
    showOneTimeTip(kShakeTipShownIndex, kShakeTipText, [weak, phase] {
      if (auto b = weak.lock()) attachCounting(*b, phase);
    });
  });
}

}  // namespace

void powerPhase(const std::shared_ptr<BattleState>& battle) {
  BattleState& b = *battle;
  const engine::GroupPtr& g = b.group();
  const float e = growth().extraScreenHeight;
  auto phase = std::make_shared<ShakePhase>();
  phase->blkBG = engine::display::newRect(g, 1920, 960, 1280, 2520);
  phase->blkBG->name = "shakePanel";
  phase->blkBG->setFillColor(0, 0, 0);
  phase->readyImage = newTurnedImage(g, "MISCimages/ready.png");
  phase->readyImage->name = "readyImage";
  phase->countImage = newTurnedImage(g, "MISCimages/count.png");
  phase->countImage->name = "countImage";
  phase->pText = newTurnedText(g, "POWER", 80, 550 - e);
  phase->pText->name = "powerText";
  phase->pNumberText = newTurnedText(g, "", 130, 800 - e);
  phase->pNumberText->name = "powerNumber";

  // Every wait is a transition of the battle's group that changes nothing.
  const engine::ObjectPtr clock = g;
  auto fills = [battle](bool front) {
    for (Fighter* side : {&battle->ally, &battle->foe}) {
      if (!side->healthFill) continue;
      if (front) side->healthFill->toFront();
      else side->healthFill->toBack();
    }
  };
  b.scope()
      .sequence()
      .to(clock, {.time = 1000})                                                    // 1 lead-in
      .call([fills] { fills(false); })                                              // 2 panel in
      .to(phase->blkBG, {.time = kSlideMs, .x = 320.f})
      .to(phase->readyImage, {.time = kSlideMs, .x = 320.f})                        // 3 READY
      .to(clock, {.time = 1000})
      .to(phase->readyImage, {.time = kSlideMs, .x = -640.f})
      .to(clock, {.time = 500})                                                     // 4 pause
      .to(phase->countImage, {.time = kSlideMs, .x = 320.f})                        // 5 COUNT in
      .call([battle, phase] { openCountWindow(battle, phase); })                    // 6 COUNT window
      .to(clock, {.time = kCountWindowMs})
      .call([battle, phase] { detachCounting(*battle, *phase); })
      .to(phase->countImage, {.time = kSlideMs, .x = -740.f})                       // 7 COUNT out
      .call([battle, phase] {                                                       // 8 power
        battle->POWER_ADD = powerFromShakes(phase->shakeCount);
        battle->ally.powerValue = battle->POWER_ADD;
        phase->pNumberText->setText(std::to_string(static_cast<int>(battle->POWER_ADD)));
      })
      .to(clock, {.time = 500})
      .call([battle, phase] { battle->scope().transitionTo(phase->pText, {.time = kSlideMs, .x = 320.f}); })  // 9
      .to(phase->pNumberText, {.time = kSlideMs, .x = 320.f})
      .to(clock, {.time = 2000})
      .call([battle, phase] { battle->scope().transitionTo(phase->pText, {.time = kSlideMs, .x = -740.f}); })
      .to(phase->pNumberText, {.time = kSlideMs, .x = -740.f})
      .call([phase] {                                                               // 10 clear
        engine::display::removeAndReset(phase->readyImage);
        engine::display::removeAndReset(phase->countImage);
        engine::display::removeAndReset(phase->pNumberText);
        engine::display::removeAndReset(phase->pText);
      })
      .to(clock, {.time = 500})
      .to(phase->blkBG, {.time = kSlideMs, .x = 1060.f})                            // 11 panel out
      .call([phase, fills] {
        engine::display::removeAndReset(phase->blkBG);
        fills(true);
      })
      .call([battle] { takeTurn(battle); })                                         // 12 first turn
      .start();
}

}  // namespace battle
