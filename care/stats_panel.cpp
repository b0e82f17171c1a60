#include "care/stats_panel.h"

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
constexpr float kGearX = 572, kGearY = 334, kGearSize = 60;
constexpr float kNameX = 320, kNameY = 334;
constexpr float kRowLabelX = 350, kRowValueX = 596;
constexpr float kFirstRowY = 396, kRowSpacing = 40;
constexpr float kBarLabelX = 48, kBarX = 250;
constexpr float kFirstBarY = 612, kBarSpacing = 52;
constexpr float kPortraitDrop = 90;

double storedNumber(const char* key) {
  const save::Value v = save::getSaveArray(key);
  return v.is_number() ? v.get<double>() : 0;
}

// What the panel shows, read once when it opens.
struct ShownValues {
  std::string species;
  int level = 0;
  double speed = 0, power = 0, defence = 0, hp = 0;
  int happiness = 0, hunger = 0, health = save::kFullHealth;
};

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

std::shared_ptr<engine::Text> blackText(const engine::GroupPtr& parent, const std::string& text, float screenX,
                                        float screenY, float size, engine::TextAlign align) {
  auto t = newColoredText(
      {.parent = parent, .text = text, .x = screenX + kToPanelX, .y = screenY + kToPanelY, .fontSize = size, .align = align},
      0, 0, 0);
  if (align == engine::TextAlign::Left) t->anchorX = 0;
  if (align == engine::TextAlign::Right) t->anchorX = 1;
  return t;
}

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
// opening, detached when the bar is complete.
engine::ListenerId growBar(const std::shared_ptr<pet::PetScreenBuild>& build, engine::ListenerId StatsPanelState::*id,
                           BarGrowth StatsPanelState::*growth, std::shared_ptr<engine::Rect> StatsPanelState::*bar,
                           bool healthColours) {
  std::weak_ptr<pet::PetScreenBuild> weak = build;
  return build->addEnterFrameListener([weak, id, growth, bar, healthColours](const engine::FrameEvent& e) {
    auto b = weak.lock();
    if (!b) return;
    StatsPanelState& s = statsPanelState(*b);
    if (e.frame <= s.openedAtFrame) return;
    auto& rect = s.*bar;
    if (!rect || !(s.*growth).step()) {
      b->removeEnterFrameListener(s.*id);
      s.*id = 0;
      return;
    }
    rect->setWidth((s.*growth).grown());
    if (healthColours) {
      const engine::Color c = healthBarColour(rect->width());
      rect->setFillColor(c.r, c.g, c.b);
    }
  });
}

void detachBarListeners(pet::PetScreenBuild& b) {
  StatsPanelState& s = statsPanelState(b);
  for (engine::ListenerId* id : {&s.addToHappy, &s.addToHungry, &s.addHealth}) {
    b.removeEnterFrameListener(*id);
    *id = 0;
  }
}

void removePanelObjects(pet::PetScreenBuild& b) {
  StatsPanelState& s = statsPanelState(b);
  detachListener(b.settingsGear, s.gearListener);
  engine::display::removeAndReset(b.statsPanelFrame);
  engine::display::removeAndReset(b.speciesNameText);
  engine::display::removeAndReset(b.levelText);
  engine::display::removeAndReset(b.speedText);
  engine::display::removeAndReset(b.powerText);
  engine::display::removeAndReset(b.defenceText);
  engine::display::removeAndReset(b.hpText);
  engine::display::removeAndReset(b.statsPanel);
  engine::display::removeAndReset(b.settingsGear);
  s.statLabels.clear();
  s.portrait.reset();
  s.happyBar.reset();
  s.hungryBar.reset();
  s.healthBar.reset();
}

void buildPanel(const std::shared_ptr<pet::PetScreenBuild>& build, const ShownValues& v) {
  pet::PetScreenBuild& b = *build;
  StatsPanelState& s = statsPanelState(b);
  const text::StringTable& strings = text::currentStrings();
  const StatsLabelSizes sizes = statsLabelSizes(text::languageCode());

  b.statsPanel = engine::display::newGroup();
  b.statsPanel->name = "statsPanel";
  b.statsPanelFrame = buildCard(b.statsPanel);

  auto gear = engine::widget::newSpinner({.parent = b.statsPanel,
                                          .x = kGearX + kToPanelX,
                                          .y = kGearY + kToPanelY,
                                          .width = kGearSize,
                                          .height = kGearSize,
                                          .imagePath = kGearImage,
                                          .deltaAngle = 10,
                                          .incrementEvery = 100});
  gear->name = "settingsGear";
  b.settingsGear = gear;

  b.speciesNameText = blackText(b.statsPanel, statsDisplayName(v.species), kNameX, kNameY,
                                statsNameFontSize(v.species), engine::TextAlign::Center);
  b.speciesNameText->name = "speciesNameText";
  b.speciesNameText->xScale = b.speciesNameText->yScale = statsNameScale(v.species);

  const float portraitX = static_cast<float>(species::portraitXFor(v.species).value_or(585));
  const float portraitY = static_cast<float>(species::portraitYFor(v.species).value_or(440)) + kPortraitDrop;
  const float portraitScale = static_cast<float>(species::portraitScaleFor(v.species).value_or(1));
  s.portrait = species::newSpeciesSprite(v.species, portraitX, portraitY, portraitScale, portraitScale);
  s.portrait->name = "statsPortrait";
  b.statsPanel->insert(s.portrait);

  // The five rows: a label by language and the value right-aligned beside it.
  const int rowLabels[] = {text::strLevel, text::strSpeed, text::strPower, text::strDefence, text::strHealth};
  const std::string values[] = {std::to_string(v.level), std::to_string(roundStat(v.speed)),
                                std::to_string(roundStat(v.power)), std::to_string(roundStat(v.defence)),
                                std::to_string(roundStat(v.hp))};
  std::shared_ptr<engine::Text>* valueTexts[] = {&b.levelText, &b.speedText, &b.powerText, &b.defenceText, &b.hpText};
  const char* valueNames[] = {"levelText", "speedText", "powerText", "defenceText", "hpText"};
  s.statLabels.clear();
  for (int row = 0; row < 5; ++row) {
    const float y = kFirstRowY + kRowSpacing * static_cast<float>(row);
    s.statLabels.push_back(blackText(b.statsPanel, std::string(strings[rowLabels[row]]), kRowLabelX, y,
                                     sizes.rowLabel, engine::TextAlign::Left));
    *valueTexts[row] = blackText(b.statsPanel, values[row], kRowValueX, y, 30, engine::TextAlign::Right);
    (*valueTexts[row])->name = valueNames[row];
  }

  // The three bars: happiness, hunger, health.
  const std::string barLabels[] = {std::string(strings[text::strHappy]), std::string(strings[text::strHungry]), "HP"};
  for (int i = 0; i < 3; ++i) {
    s.statLabels.push_back(blackText(b.statsPanel, barLabels[i], kBarLabelX,
                                     kFirstBarY + kBarSpacing * static_cast<float>(i), sizes.barLabel,
                                     engine::TextAlign::Left));
  }
  s.happyBar = buildBar(b.statsPanel, kFirstBarY, kHappyBarColour);
  s.happyBar->name = "happyBar";
  s.hungryBar = buildBar(b.statsPanel, kFirstBarY + kBarSpacing, kHungryBarColour);
  s.hungryBar->name = "hungryBar";
  s.healthBar = buildBar(b.statsPanel, kFirstBarY + 2 * kBarSpacing, healthBarColour(0));
  s.healthBar->name = "healthBar";
  s.happyGrowth = BarGrowth(pointsBarTarget(v.happiness), true);
  s.hungryGrowth = BarGrowth(pointsBarTarget(v.hunger), true);
  s.healthGrowth = BarGrowth(healthBarTarget(v.health), false);

  gear->start();
  s.gearListener = gear->addTouchListener(onStatsGearTouch);
  s.openedAtFrame = engine::runtime::frameCount();
  s.addToHungry = growBar(build, &StatsPanelState::addToHungry, &StatsPanelState::hungryGrowth,
                          &StatsPanelState::hungryBar, false);
  s.addToHappy = growBar(build, &StatsPanelState::addToHappy, &StatsPanelState::happyGrowth,
                         &StatsPanelState::happyBar, false);
  s.addHealth = growBar(build, &StatsPanelState::addHealth, &StatsPanelState::healthGrowth,
                        &StatsPanelState::healthBar, true);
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

bool onStatsButtonTouch(const engine::TouchEvent& event) {
  return beepThenAct(event, [] {
    auto build = pet::currentBuild;
    if (!pet::buttonMayAct(pet::ActionButton::Stats, *build)) return;
    if (build->isSick || build->isHurt) {
      refuseCare(build);
    } else if (!build->statsShown) {
      showStatsPanel();
    } else {
      detachListener(build->settingsGear, statsPanelState(*build).gearListener);
      removeStats();
    }
  });
}

bool onStatsGearTouch(const engine::TouchEvent& event) {
  return beepThenAct(event, [] {
    // One release leads on: the gear lets go of the touch it has served, so
    // a second release during the slide-out cannot open the settings twice.
    pet::PetScreenBuild& b = pet::build();
    detachListener(b.settingsGear, statsPanelState(b).gearListener);
    removeStats();
    if (settingsEntry) settingsEntry();
  });
}

void showStatsPanel() {
  auto build = pet::currentBuild;
  pet::PetScreenBuild& b = *build;
  battle::recomputeStats();

  if (!save::miscIsTrue(kSettingsHintIndex)) {
    save::setNewSaveArray(kSettingsHintIndex, true);
    engine::native::showAlert(kSettingsHintTitle, kSettingsHintText, {"OK"});
  }

  engine::transition::cancel(b.statsSlideOut);
  b.statsSlideOut = {};
  // A panel whose slide-out was cut short goes now, so none is left behind.
  detachBarListeners(b);
  removePanelObjects(b);

  if (pet::petSprite) pet::petSprite->x = pet::kPetHomeX;
  b.canWalk = false;
  b.statsShown = true;
  b.statsOpen = true;
  pet::pauseCareTick();

  buildPanel(build, readShownValues());

  b.statsPanel->x = kStatsPanelStartX;
  b.statsPanel->y = kStatsPanelY;
  b.statsSliding = true;
  std::weak_ptr<pet::PetScreenBuild> weak = build;
  b.statsSlideIn = build->transitionTo(b.statsPanel, {.time = b.statsSlideTime,
                                                      .x = kStatsPanelRestX,
                                                      .onComplete = [weak] {
                                                        auto bb = weak.lock();
                                                        if (!bb) return;
                                                        bb->statsSliding = false;
                                                        bb->statsSlideIn = {};
                                                      }});
}

void removeStats() {
  engine::print("removeStats()");
  auto build = pet::currentBuild;
  pet::PetScreenBuild& b = *build;
  b.statsShown = false;
  b.statsSliding = true;
  engine::transition::cancel(b.statsSlideIn);
  b.statsSlideIn = {};

  std::weak_ptr<pet::PetScreenBuild> weak = build;
  auto finish = [weak] {
    auto bb = weak.lock();
    if (!bb) return;
    detachBarListeners(*bb);
    bb->canWalk = true;
    removePanelObjects(*bb);
    pet::resumeCareTick();
    bb->statsSlideOut = {};
    bb->statsSliding = false;
    bb->statsOpen = false;
    pet::resetPetToIdle();
  };
  if (!b.statsPanel) {
    finish();
    return;
  }
  b.statsSlideOut = build->transitionTo(
      b.statsPanel, {.time = b.statsSlideTime, .x = kStatsPanelOutX, .onComplete = finish});
}

void attachStatsButton(const std::shared_ptr<pet::PetScreenBuild>& build) {
  if (build && build->statsButtonTouch) build->statsButtonTouch->addTouchListener(onStatsButtonTouch);
}

}  // namespace care
