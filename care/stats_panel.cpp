/*
 * Shows the pet's values on a panel that slides in over the pet screen, and slides it out again.
 * The stats button toggles it; the gear closes it and calls settingsEntry. Opening stops the pet's
 * walk and the care tick, reads the values once, builds the panel in its own scope and starts the
 * slide, while frame listeners grow the three bars. Closing sets statsShown to false at once but
 * gives back the walk and the tick only when the slide-out ends. The pieces and listener ids live
 * in the shared StatsPanelState, and forgetPanel empties them when the scope closes.
 */
#include "care/stats_panel.h"

#include <utility>

#include "battle/growth.h"
#include "care/care_state.h"
#include "care/care_touch.h"
#include "care/refuse_care.h"
#include "care/settings_entry.h"
#include "care/stats_panel_rules.h"
#include "engine/core/log.h"
#include "engine/native/native.h"
#include "engine/widgets/widgets.h"
#include "pet/button_gates.h"
#include "pet/pet_actor.h"
#include "save/save.h"
#include "species/catalogue.h"
#include "species/sprite_builders.h"
#include "text/localisation.h"

namespace care {
namespace {

// Where the pieces stand on screen once the panel has slid in; the panel's
// own coordinates add its offset back.
constexpr float kToPanelX = -kStatsPanelRestX, kToPanelY = -kStatsPanelY;
// These are screen positions for the panel at rest. A piece at screen x 572 gets the panel x 572 -
// kStatsPanelRestX, and the resting panel adds that offset back.
constexpr float kGearX = 572, kGearY = 334, kGearSize = 60;
constexpr float kNameX = 320, kNameY = 334;
constexpr float kRowLabelX = 350, kRowValueX = 596;
// Five rows reach from y 396 to 396 + 4 * 40 = 556, above the first bar at 612.
constexpr float kFirstRowY = 396, kRowSpacing = 40;
constexpr float kBarLabelX = 48, kBarX = 250;
// The bars stand at y 612, 664 and 716.
constexpr float kFirstBarY = 612, kBarSpacing = 52;
constexpr float kPortraitDrop = 90;

// A missing entry or one that is not a number counts as 0, so the panel can still open.
double storedNumber(const char* key) {
  const save::Value v = save::getSaveArray(key);
  return v.is_number() ? v.get<double>() : 0;
}

// What the panel shows, read once when it opens.
struct ShownValues {
  std::string species;
  int level = 0;
  double speed = 0, power = 0, defence = 0, hp = 0;
  int happiness = 0, hunger = 0;
  double health = save::kFullHealth;
};

// showStatsPanel calls battle::recomputeStats before this read; keep that order. Later changes in
// the store do not reach an open panel, since the bars and texts work from this copy.
ShownValues readShownValues() {
  ShownValues v;
  v.species = save::currentSpecies();
  v.level = save::currentSlotInt(save::levelKeys, 0);
  v.speed = storedNumber("speed");
  v.power = storedNumber("power");
  v.defence = storedNumber("defence");
  v.hp = storedNumber("HP");
  v.happiness = save::currentSlotInt(save::happinessKeys, 0);
  v.hunger = save::currentSlotInt(save::hungerKeys, 0);
  v.health = save::storedHealth(save::currentSlot());
  return v;
}

// Takes a screen position and turns it into the panel's own coordinates. The anchor follows the
// alignment: left-aligned text starts at x and right-aligned text ends there, so the values line
// up at 596 however many digits they have. Centred text keeps the default anchor.
std::shared_ptr<engine::Text> blackText(const engine::GroupPtr& parent, const std::string& text, float screenX,
                                        float screenY, float size, engine::TextAlign align) {
  auto t = newColoredText(
      {.parent = parent, .text = text, .x = screenX + kToPanelX, .y = screenY + kToPanelY, .fontSize = size, .align = align},
      0, 0, 0);
  if (align == engine::TextAlign::Left) t->anchorX = 0;
  if (align == engine::TextAlign::Right) t->anchorX = 1;
  return t;
}

// The black backing is 8 larger each way and shares the white card's centre, so 4 of it shows on
// every side before scaling. It must be created first, or it would cover the white. The card
// itself is the panel's first child, which keeps it behind the gear, texts and bars.
engine::GroupPtr buildCard(const engine::GroupPtr& panel) {
  auto card = engine::display::newGroup(panel);
  card->name = "statsPanelFrame";
  card->x = kStatsCardX;
  card->y = kStatsCardY;
  card->xScale = card->yScale = kStatsCardScale;
  auto backing = engine::display::newRect(card, 0, 0, kStatsCardW + 8, kStatsCardH + 8);
  backing->setFillColor(0, 0, 0);
  auto white = engine::display::newRect(card, 0, 0, kStatsCardW, kStatsCardH);
  white->setFillColor(1, 1, 1);
  white->strokeWidth = 3;
  white->setStrokeColor(1, 0, 0);
  return card;
}

// The frame is not filled and only marks the full length. The bar is created after it and lies on
// top, and anchorX 0 pins its left edge, so a wider bar grows to the right only. Just the bar is
// returned; the frame needs no handle, as it goes with the panel group.
std::shared_ptr<engine::Rect> buildBar(const engine::GroupPtr& panel, float screenY, const engine::Color& colour) {
  auto frame = engine::display::newRect(panel, kBarX + kToPanelX, screenY + kToPanelY, kBarFrameWidth, kBarHeight);
  frame->anchorX = 0;
  frame->fill = engine::Fill::none();
  frame->strokeWidth = 2;
  frame->setStrokeColor(0, 0, 0);
  auto bar = engine::display::newRect(panel, kBarX + kToPanelX, screenY + kToPanelY, kBarStartWidth, kBarHeight);
  bar->anchorX = 0;
  bar->setFillColor(colour.r, colour.g, colour.b);
  return bar;
}

// One bar's per-frame listener: a step each frame from the frame after the
// opening, taken off when the bar is complete.
engine::ListenerId growBar(const engine::Scope& panel, engine::ListenerId StatsPanelState::*id,
                           BarGrowth StatsPanelState::*growth, std::shared_ptr<engine::Rect> StatsPanelState::*bar,
                           bool healthColours) {
  // The member pointers let one listener body serve all three bars. It looks the state up anew on
  // each frame instead of holding on to objects.
  return panel.onEnterFrame([id, growth, bar, healthColours](const engine::FrameEvent& e) {
    StatsPanelState& s = statsPanelState();
    // A panel opened in frame 500 takes its first step in frame 501.
    if (e.frame <= s.openedAtFrame) return;
    auto& rect = s.*bar;
    // step() both advances the growth and tells whether there was a step to take. When it returns
    // false, or the bar is gone, the listener removes itself and its id becomes 0.
    if (!rect || !(s.*growth).step()) {
      s.panel.removeListener(std::exchange(s.*id, 0));
      return;
    }
    rect->setWidth((s.*growth).grown());
    if (healthColours) {
      // The colour follows the width reached so far, not the final value, so the health bar can
      // change colour while it grows.
      const engine::Color c = healthBarColour(rect->width());
      rect->setFillColor(c.r, c.g, c.b);
    }
  });
}

// What the panel's close lets go of (its scope has removed the objects and
// taken off the bars' and the gear's listeners).
void forgetPanel() {
  // Runs when the panel's scope closes. Clearing statsPanel matters beyond tidiness: removeStats
  // checks that pointer to decide whether there is anything to slide out.
  StatsPanelState& s = statsPanelState();
  s.statsPanel.reset();
  s.statsPanelFrame.reset();
  s.settingsGear.reset();
  for (auto* text : {&s.speciesNameText, &s.levelText, &s.speedText, &s.powerText, &s.defenceText, &s.hpText})
    text->reset();
  s.statLabels.clear();
  s.portrait.reset();
  s.happyBar.reset();
  s.hungryBar.reset();
  s.healthBar.reset();
  s.addToHappy = s.addToHungry = s.addHealth = s.gearListener = 0;
  s.statsSlideIn = s.statsSlideOut = {};
}

void buildPanel(const engine::Scope& panel, const ShownValues& v) {
  StatsPanelState& s = statsPanelState();
  const text::StringTable& strings = text::currentStrings();
  const StatsLabelSizes sizes = statsLabelSizes(text::languageCode());

  // The scope owns the group, and the pieces are children of the group, so closing the scope takes
  // the whole panel away.
  s.statsPanel = panel.own(engine::display::newGroup());
  s.statsPanel->name = "statsPanel";
  s.statsPanelFrame = buildCard(s.statsPanel);

  auto gear = engine::widget::newSpinner({.parent = s.statsPanel,
                                          .x = kGearX + kToPanelX,
                                          .y = kGearY + kToPanelY,
                                          .width = kGearSize,
                                          .height = kGearSize,
                                          .imagePath = kGearImage,
                                          .deltaAngle = 10,
                                          .incrementEvery = 100});
  gear->name = "settingsGear";
  s.settingsGear = gear;

  s.speciesNameText = blackText(s.statsPanel, statsDisplayName(v.species), kNameX, kNameY,
                                statsNameFontSize(v.species), engine::TextAlign::Center);
  s.speciesNameText->name = "speciesNameText";
  s.speciesNameText->xScale = s.speciesNameText->yScale = statsNameScale(v.species);

  // A species without an entry of its own gets x 585, y 440 and scale 1; with the drop its y
  // becomes 440 + 90 = 530. These are panel coordinates already, so kToPanelX and kToPanelY are
  // not added.
  const float portraitX = static_cast<float>(species::portraitXFor(v.species).value_or(585));
  const float portraitY = static_cast<float>(species::portraitYFor(v.species).value_or(440)) + kPortraitDrop;
  const float portraitScale = static_cast<float>(species::portraitScaleFor(v.species).value_or(1));
  s.portrait = species::newSpeciesSprite(v.species, portraitX, portraitY, portraitScale, portraitScale);
  s.portrait->name = "statsPortrait";
  s.statsPanel->insert(s.portrait);

  // The five rows: a label by language and the value right-aligned beside it.
  const int rowLabels[] = {text::strLevel, text::strSpeed, text::strPower, text::strDefence, text::strHealth};
  // The four arrays are matched by position, so a new row needs an entry in each of them and a
  // higher loop count. The fifth row shows the HP stat, while the bar labelled "HP" further down
  // shows the stored health.
  const std::string values[] = {std::to_string(v.level), std::to_string(roundStat(v.speed)),
                                std::to_string(roundStat(v.power)), std::to_string(roundStat(v.defence)),
                                std::to_string(roundStat(v.hp))};
  std::shared_ptr<engine::Text>* valueTexts[] = {&s.levelText, &s.speedText, &s.powerText, &s.defenceText, &s.hpText};
  const char* valueNames[] = {"levelText", "speedText", "powerText", "defenceText", "hpText"};
  s.statLabels.clear();
  for (int row = 0; row < 5; ++row) {
    const float y = kFirstRowY + kRowSpacing * static_cast<float>(row);
    s.statLabels.push_back(blackText(s.statsPanel, std::string(strings[rowLabels[row]]), kRowLabelX, y,
                                     sizes.rowLabel, engine::TextAlign::Left));
    *valueTexts[row] = blackText(s.statsPanel, values[row], kRowValueX, y, 30, engine::TextAlign::Right);
    (*valueTexts[row])->name = valueNames[row];
  }

  // The three bars: happiness, hunger, health.
  const std::string barLabels[] = {std::string(strings[text::strHappy]), std::string(strings[text::strHungry]), "HP"};
  // The labels use the same spacing as the bars built below, so label i stands level with bar i.
  for (int i = 0; i < 3; ++i) {
    s.statLabels.push_back(blackText(s.statsPanel, barLabels[i], kBarLabelX,
                                     kFirstBarY + kBarSpacing * static_cast<float>(i), sizes.barLabel,
                                     engine::TextAlign::Left));
  }
  s.happyBar = buildBar(s.statsPanel, kFirstBarY, kHappyBarColour);
  s.happyBar->name = "happyBar";
  s.hungryBar = buildBar(s.statsPanel, kFirstBarY + kBarSpacing, kHungryBarColour);
  s.hungryBar->name = "hungryBar";
  // The bar starts in the colour for width 0; its frame listener recolours it with each step.
  s.healthBar = buildBar(s.statsPanel, kFirstBarY + 2 * kBarSpacing, healthBarColour(0));
  s.healthBar->name = "healthBar";
  s.happyGrowth = BarGrowth(pointsBarTarget(v.happiness), true);
  s.hungryGrowth = BarGrowth(pointsBarTarget(v.hunger), true);
  s.healthGrowth = BarGrowth(healthBarTarget(v.health), false);

  gear->start();
  // The id is kept so that detachGear can take this one listener off while the panel is still on
  // screen.
  s.gearListener = panel.onTouch(gear, onStatsGearTouch);
  // The bars' listeners compare against this number, so it has to be the frame of this opening,
  // not that of an earlier one.
  s.openedAtFrame = engine::runtime::frameCount();
  s.addToHungry = growBar(panel, &StatsPanelState::addToHungry, &StatsPanelState::hungryGrowth,
                          &StatsPanelState::hungryBar, false);
  s.addToHappy = growBar(panel, &StatsPanelState::addToHappy, &StatsPanelState::happyGrowth,
                         &StatsPanelState::happyBar, false);
  s.addHealth = growBar(panel, &StatsPanelState::addHealth, &StatsPanelState::healthGrowth,
                        &StatsPanelState::healthBar, true);
}

// The gear lets go of the touch it has served, so a second release during
// the slide-out cannot open the settings twice.
void detachGear() {
  StatsPanelState& s = statsPanelState();
  s.panel.removeListener(std::exchange(s.gearListener, 0));
}

}  // namespace

std::shared_ptr<engine::Text> newColoredText(const TextSpec& o, float red, float green, float blue) {
  auto t = engine::display::newText({.parent = o.parent,
                                     .text = o.text,
                                     .x = o.x,
                                     .y = o.y,
                                     .width = o.width,
                                     .font = o.font,
                                     .fontSize = o.fontSize,
                                     .align = o.align,
                                     .color = {red, green, blue, 1}});
  t->setFillColor(red, green, blue);
  return t;
}

// The gate is asked for closing as well as for opening. removeStats clears statsShown at once, so
// a press let through during the slide-out opens a new panel instead of closing the old one again.
bool onStatsButtonTouch(const engine::TouchEvent& event) {
  return beepThenAct(event, [] {
    if (!mayCareFor(pet::ActionButton::Stats)) return;
    if (!statsPanelState().statsShown) {
      showStatsPanel();
    } else {
      detachGear();
      removeStats();
    }
  });
}

// settingsEntry is called right after the slide-out has started, not at its end, so the settings
// come up while the panel is still leaving. If it is unset, the gear just closes the panel.
bool onStatsGearTouch(const engine::TouchEvent& event) {
  return beepThenAct(event, [] {
    // One release leads on.
    detachGear();
    removeStats();
    if (settingsEntry) settingsEntry();
  });
}

void showStatsPanel() {
  pet::PetScreenBuild& b = pet::build();
  StatsPanelState& s = statsPanelState();
  battle::recomputeStats();

  // The hint appears once: the mark is stored before the alert is shown, and later openings find
  // it set.
  if (!save::miscIsTrue(kSettingsHintIndex)) {
    save::setNewSaveArray(kSettingsHintIndex, true);
    engine::native::showAlert(kSettingsHintTitle, kSettingsHintText, {"OK"});
  }

  // A panel whose slide-out was cut short goes now, so none is left behind.
  const engine::Scope& panel = reopenPanel(s.panel, forgetPanel);

  // The pet goes to its home x and may not walk, so it stays put until the panel has gone.
  if (pet::petSprite) pet::petSprite->x = pet::kPetHomeX;
  b.canWalk = false;
  s.statsShown = true;
  b.statsOpen = true;
  pet::pauseCareTick();

  buildPanel(panel, readShownValues());

  // The panel has to be at its starting place before the transition begins, since the slide runs
  // from wherever it stands to kStatsPanelRestX.
  s.statsPanel->x = kStatsPanelStartX;
  s.statsPanel->y = kStatsPanelY;
  b.statsSliding = true;
  // The handle is kept so that removeStats can stop a slide-in that is still running. statsSliding
  // stays true until the panel is at rest.
  s.statsSlideIn = panel.transitionTo(s.statsPanel, {.time = s.statsSlideTime,
                                                     .x = kStatsPanelRestX,
                                                     .onComplete = [] {
                                                       pet::build().statsSliding = false;
                                                       statsPanelState().statsSlideIn = {};
                                                     }});
}

// Starts the slide-out and leaves the rest to finish, so the care tick and the walk come back only
// after the panel has left the screen. The flag statsOpen also stays true until then, unlike
// statsShown.
void removeStats() {
  engine::print("removeStats()");
  pet::PetScreenBuild& b = pet::build();
  StatsPanelState& s = statsPanelState();
  s.statsShown = false;
  b.statsSliding = true;
  // A slide-in still under way is cancelled first, or two transitions would pull the panel's x in
  // opposite directions.
  engine::transition::cancel(std::exchange(s.statsSlideIn, {}));

  auto finish = [] {
    pet::PetScreenBuild& bb = pet::build();
    // Walking is allowed again before resetPetToIdle at the end, because that call may start the
    // idle walk.
    bb.canWalk = true;
    statsPanelState().panel.close();
    pet::resumeCareTick();
    bb.statsSliding = false;
    bb.statsOpen = false;
    pet::resetPetToIdle();
  };
  // With no panel to slide there is no transition to call finish, so it runs here; otherwise the
  // tick would stay paused and the pet could not walk.
  if (!s.statsPanel) {
    finish();
    return;
  }
  s.statsSlideOut = s.panel.transitionTo(s.statsPanel, {.time = s.statsSlideTime, .x = kStatsPanelOutX, .onComplete = finish});
}

// The listener belongs to the pet screen's scope, not the panel's, so it outlasts each closing of
// the panel and can open the next one.
void attachStatsButton(pet::PetScreenBuild& build) { build.scope().onTouch(build.statsButtonTouch, onStatsButtonTouch); }

}  // namespace care
