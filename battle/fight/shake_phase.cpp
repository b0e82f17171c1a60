/*
 * Runs the shake phase that comes before the first turn. powerPhase builds a black panel, two
 * pictures and two texts at their starting places, then queues a single sequence that slides them
 * in and out, opens and closes the counting of shakes, shows the resulting power and finally calls
 * takeTurn. The count and the objects sit in one shared ShakePhase, which the queued callbacks
 * keep alive after powerPhase has returned. Waits are transitions, so a tip that pauses
 * transitions also holds the phase still.
 */
#include "battle/fight/shake_phase.h"

#include <cmath>
#include <string>

#include "battle/fight/attack.h"
#include "battle/fight/battle_rules.h"
#include "battle/fight/battle_tips.h"
#include "battle/fight/peer_link.h"
#include "battle/growth.h"
#include "engine/core/log.h"
#include "engine/scene/sequence.h"
#include "save/save.h"

namespace battle {
namespace {

constexpr double kSlideMs = 300;
constexpr float kPowerLabelSize = 80, kPowerNumberSize = 130;
// The least room between "POWER" and its number along the screen, measured
// between the two texts' boxes (the glyphs themselves sit a little inside).
constexpr float kPowerTextGap = 16;

// The phase's objects and its count; they live for the phase only.
struct ShakePhase {
  std::shared_ptr<engine::Rect> blkBG;
  std::shared_ptr<engine::Image> readyImage, countImage;
  std::shared_ptr<engine::Text> pText, pNumberText;
  int shakeCount = 0;
  // 0 means that no listener is attached; attachCounting and detachCounting rely on it.
  engine::ListenerId listener = 0;
};

std::shared_ptr<engine::Image> newTurnedImage(const engine::GroupPtr& g, const char* path, float x) {
  auto image = engine::display::newImageRect(g, path, 757, 423);
  image->rotation = 90;
  image->x = x;
  image->y = 580;
  return image;
}

std::shared_ptr<engine::Text> newTurnedText(const engine::GroupPtr& g, const std::string& text, float size, float x,
                                            float y) {
  auto t = engine::display::newText({.parent = g,
                                     .text = text,
                                     .x = x,
                                     .y = y,
                                     .font = engine::Font::system(),
                                     .fontSize = size,
                                     .align = engine::TextAlign::Center});
  t->rotation = 90;
  return t;
}

// Turned a quarter, the label and its number run down the screen, one below
// the other, their middles fixed. The font gives the widths: where both at
// their own sizes would come closer than the gap (a number of three digits),
// both shrink alike until they leave it.
void fitPowerTexts(engine::Text& label, engine::Text& number) {
  // Starts again from the full sizes, since the widths measured below must not come from an
  // earlier shrink.
  label.setFontSize(kPowerLabelSize);
  number.setFontSize(kPowerNumberSize);
  // With the middles 250 apart, as powerPhase places them, the room is 234. Half of each width
  // reaches into it, so widths adding up to 520 reach 260 and give a scale of 0.9: sizes 72 and
  // 117.
  const float room = std::abs(number.y - label.y) - kPowerTextGap;
  auto reach = [&] { return (label.width() + number.width()) / 2; };
  if (reach() <= room || room <= 0) return;
  float scale = room / reach();
  // Text widths need not shrink exactly in step with the font size, so each further try takes 2 %
  // off until the texts fit. After 16 tries the last sizes stay.
  for (int tries = 0; tries < 16; ++tries, scale *= 0.98f) {
    label.setFontSize(kPowerLabelSize * scale);
    number.setFontSize(kPowerNumberSize * scale);
    if (reach() <= room) return;
  }
}

// Counts samples, not swings: one long swing that stays above the threshold over several events
// adds one for each.
void onAccelerometer(ShakePhase& phase, const engine::AccelerometerEvent& e) {
  if (!countsAsShake(e.xInstant)) return;
  ++phase.shakeCount;
  engine::print("shake " + std::to_string(phase.shakeCount));
}

void attachCounting(BattleState& b, const std::shared_ptr<ShakePhase>& phase) {
  // A second attach while one is active would count every sample twice.
  if (phase->listener) return;
  phase->listener =
      b.scope().onAccelerometer([phase](const engine::AccelerometerEvent& e) { onAccelerometer(*phase, e); });
}

void detachCounting(BattleState& b, ShakePhase& phase) {
  b.scope().removeListener(phase.listener);
  phase.listener = 0;
}

void openCountWindow(const std::shared_ptr<BattleState>& battle, const std::shared_ptr<ShakePhase>& phase,
                     const std::string& tipText) {
  BattleState& b = *battle;
  attachCounting(b, phase);
  if (b.peer || save::miscIsTrue(kShakeTipShownIndex)) return;  // no tip online
  // This delay is a timer, while the count window is a transition wait. The tip therefore freezes
  // the window while it is up, and counting is detached so that shakes made while reading do not
  // count. The count so far is kept, and OK attaches the listener again.
  b.scope().after(kShakeTipDelayMs, [battle, phase, tipText] {
    if (save::miscIsTrue(kShakeTipShownIndex)) return;
    detachCounting(*battle, *phase);
    // The alert's callback holds the battle weakly: if the battle has been dropped before OK,
    // lock() gives null and nothing is attached to a closed scope.
    std::weak_ptr<BattleState> weak = battle;
    showOneTimeTip(kShakeTipShownIndex, tipText, [weak, phase] {
      if (auto b = weak.lock()) attachCounting(*b, phase);
    });
  });
}

}  // namespace

void powerPhase(const std::shared_ptr<BattleState>& battle, const ShakeLayout& layout) {
  BattleState& b = *battle;
  const engine::GroupPtr& g = b.group();
  const float e = growth().extraScreenHeight;
  const ShakeLayout l = layout;
  auto phase = std::make_shared<ShakePhase>();
  phase->blkBG = engine::display::newRect(g, l.panelX, l.panelY - (l.panelMovesWithHeight ? e : 0), l.panelWidth,
                                          l.panelHeight);
  phase->blkBG->name = "shakePanel";
  phase->blkBG->setFillColor(0, 0, 0);
  phase->readyImage = newTurnedImage(g, "MISCimages/ready.png", l.pictureStartX);
  phase->readyImage->name = "readyImage";
  phase->countImage = newTurnedImage(g, "MISCimages/count.png", l.pictureStartX);
  phase->countImage->name = "countImage";
  phase->pText = newTurnedText(g, "POWER", kPowerLabelSize, l.textStartX, 550 - e);
  phase->pText->name = "powerText";
  // Starts empty because the power is known only once counting has ended.
  phase->pNumberText = newTurnedText(g, "", kPowerNumberSize, l.textStartX, 800 - e);
  phase->pNumberText->name = "powerNumber";

  // Every wait is a transition of the battle's group that changes nothing.
  const engine::ObjectPtr clock = g;
  // Sends both health fills to the back before the panel slides in, and to the front once it has
  // gone. A side without a fill is skipped.
  auto fills = [battle](bool front) {
    for (Fighter* side : {&battle->ally, &battle->foe}) {
      if (!side->healthFill) continue;
      if (front) side->healthFill->toFront();
      else side->healthFill->toBack();
    }
  };
  // Steps run one after another. Counting opens 2700 ms after the lead-in, and the first turn
  // comes about 4200 ms after counting closes. The callbacks take the layout values they need by
  // copy, as they run after this function has returned.
  b.scope()
      .sequence()
      .to(clock, {.time = l.leadInMs})                                              // 1 lead-in
      .call([fills] { fills(false); })                                              // 2 panel in
      .to(phase->blkBG, {.time = kSlideMs, .x = 320.f})
      .to(phase->readyImage, {.time = kSlideMs, .x = 320.f})                        // 3 READY
      .to(clock, {.time = 1000})
      .to(phase->readyImage, {.time = kSlideMs, .x = l.readyOutX})
      .to(clock, {.time = 500})                                                     // 4 pause
      .to(phase->countImage, {.time = kSlideMs, .x = 320.f})                        // 5 COUNT in
      .call([battle, phase, tip = l.tipText.value_or(kShakeTipText)] { openCountWindow(battle, phase, tip); })  // 6
      .to(clock, {.time = kCountWindowMs})
      .call([battle, phase] { detachCounting(*battle, *phase); })
      .to(phase->countImage, {.time = kSlideMs, .x = l.countOutX})                  // 7 COUNT out
      .call([battle, phase, keep = l.keepsPower] {                                  // 8 power
        // Counting is already detached, so the count is final: 12 shakes give 60. Without
        // keepsPower the number is still shown and still goes to the peer, but the ally's power
        // value is left as it was.
        const int power = powerFromShakes(phase->shakeCount);
        if (keep) {
          battle->POWER_ADD = power;
          battle->ally.powerValue = battle->POWER_ADD;
        }
        // The text must be set before fitting, which measures its width.
        phase->pNumberText->setText(std::to_string(power));
        fitPowerTexts(*phase->pText, *phase->pNumberText);
        if (battle->peer) battle->peer->powerShown(power);
      })
      .to(clock, {.time = 500})
      .call([battle, phase] { battle->scope().transitionTo(phase->pText, {.time = kSlideMs, .x = 320.f}); })  // 9
      .to(phase->pNumberText, {.time = kSlideMs, .x = 320.f})
      .to(clock, {.time = 2000})
      .call([battle, phase, out = l.textOutX] {
        battle->scope().transitionTo(phase->pText, {.time = kSlideMs, .x = out});
      })
      .to(phase->pNumberText, {.time = kSlideMs, .x = l.textOutX})
      .call([phase] {                                                               // 10 clear
        // The panel still covers the screen while these go, and leaves only after another 500 ms.
        engine::display::removeAndReset(phase->readyImage);
        engine::display::removeAndReset(phase->countImage);
        engine::display::removeAndReset(phase->pNumberText);
        engine::display::removeAndReset(phase->pText);
      })
      .to(clock, {.time = 500})
      .to(phase->blkBG, {.time = kSlideMs, .x = l.panelOutX})                       // 11 panel out
      .call([phase, fills] {
        engine::display::removeAndReset(phase->blkBG);
        fills(true);
      })
      .call([battle] { takeTurn(battle); })                                         // 12 first turn
      .start();
}

}  // namespace battle
