#include "battle/growth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "battle/away.h"
#include "engine/display/display.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen_state.h"
#include "species/lookups.h"
#include "species/sprite_builders.h"

namespace battle {

bool isVOXAVOLVING = false;

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kBabyOfEgg{{
    {"nibboEgg", "nibbo"},
    {"jellopEgg", "jellop"},
    {"driftleEgg", "driftle"},
    {"blobbitEgg", "blobbit"},
    {"seedleEgg", "seedle"},
    {"umbnibboEgg", "umbnibbo"},
}};

constexpr float kExtraHeightBase = 1060;

bool petOnScreen() { return pet::petSprite && !pet::petSprite->isRemoved(); }

// Puts `replacement` where `old` stood among its parent's children.
void replaceInPlace(const std::shared_ptr<engine::Sprite>& old, const std::shared_ptr<engine::Sprite>& replacement) {
  if (auto parent = old ? old->parent() : nullptr) {
    const auto& children = parent->children();
    const auto at = std::find(children.begin(), children.end(), old);
    parent->insert(static_cast<std::size_t>(at - children.begin()), replacement);
  }
  engine::display::remove(old);
}

// 500 ms after the egg's "hatching" ended: the baby at home, standing, free
// to walk.
void showBaby(const std::shared_ptr<pet::PetScreenBuild>& build) {
  const std::string key = save::currentSpecies();
  const float scale = pet::scaleForSpecies(key);
  auto baby = species::newCurrentPetSprite(engine::display::contentWidth() / 2, pet::homeYFor(key), scale, scale);
  baby->name = "petSprite";
  baby->setSequence("standing");
  baby->play();
  replaceInPlace(pet::petSprite, baby);
  pet::petSprite = baby;
  pet::setIsEgg(false);
  pet::resetPetToIdle();
  build->canWalk = true;
}

// The 251st frame: an egg still standing as an egg plays "hatching" once.
// True while `run` is still the build's latest hatching countdown.
bool hatchRunCurrent(const std::shared_ptr<pet::PetScreenBuild>& build, std::uint64_t run) {
  return build && build->standing() && build->part<HatchState>().run == run;
}

void hatchStep(const std::shared_ptr<pet::PetScreenBuild>& build, std::uint64_t run) {
  if (!pet::getIsEgg()) return;
  build->canWalk = false;  // the idle walk stops here
  if (!petOnScreen()) return;
  auto egg = pet::petSprite;
  std::weak_ptr<pet::PetScreenBuild> weak = build;
  auto listener = std::make_shared<engine::ListenerId>(0);
  *listener = egg->addSpriteListener([weak, listener, run, egg = std::weak_ptr<engine::Sprite>(egg)](
                                         const engine::SpriteEvent& event) {
    if (event.phase != engine::SpritePhase::Ended) return;
    if (auto sprite = egg.lock()) sprite->removeListener(*listener);
    auto b = weak.lock();
    if (!hatchRunCurrent(b, run)) return;
    hatchEgg();
    b->after(kBabySpriteDelayMs, [weak, run] {
      if (auto b = weak.lock(); hatchRunCurrent(b, run)) showBaby(b);
    });
  });
  egg->setSequence("hatching");
  egg->play();
}

}  // namespace

GrowthState& growth() { return pet::build().part<GrowthState>(); }

void setIfLevelUp(bool value) { growth().leveledUp = value; }
bool getIfLevelUp() { return growth().leveledUp; }

void resetGrowthForBuild() {
  GrowthState& state = growth();
  state = GrowthState{};
  state.extraScreenHeight = measureExtraScreenHeight();
}

float measureExtraScreenHeight() { return engine::display::actualContentHeight() - kExtraHeightBase; }

void saveHomePositions() {
  GrowthState& state = growth();
  if (const auto& background = pet::build().backgroundImage) {
    state.homeBackgroundX = background->x;
    state.homeBackgroundY = background->y;
  }
  if (pet::actionButtonGroup) {
    state.homeButtonsX = pet::actionButtonGroup->x;
    state.homeButtonsY = pet::actionButtonGroup->y;
  }
  if (pet::petSprite) {
    state.homePetX = pet::petSprite->x;
    state.homePetY = pet::petSprite->y;
  }
}

void growthBuildSteps() {
  recomputeStats();
  startHatchingIfEgg();
  resetGrowthForBuild();
  applyAwayStepAtBuild();
  installAwaySystemListener();
  saveHomePositions();
  isVOXAVOLVING = false;
}

save::Value numberValue(double value) {
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9e15) {
    return static_cast<std::int64_t>(value);
  }
  return value;
}

double currentSlotNumber(const save::SlotKeyTable& keys, double fallback) {
  const save::Value value = save::getSaveArray(keys[save::currentSlot()]);
  if (!value.is_number()) return fallback;
  const double number = value.get<double>();
  return std::isfinite(number) ? number : fallback;
}

void setCurrentSlotNumber(const save::SlotKeyTable& keys, double value) {
  save::setSaveArray(keys[save::currentSlot()], numberValue(value));
}

int currentLevel() { return save::currentSlotInt(save::levelKeys, 1); }

void recomputeStats() {
  const species::StatBlock stats = species::statsAtLevel(save::currentSpecies(), currentLevel());
  save::setSaveArray("speed", numberValue(stats.speed));
  save::setSaveArray("power", numberValue(stats.power));
  save::setSaveArray("defence", numberValue(stats.defence));
  save::setSaveArray("HP", numberValue(stats.HP));
}

std::optional<std::string> babyOf(std::string_view eggKey) {
  for (const auto& [egg, baby] : kBabyOfEgg)
    if (egg == eggKey) return std::string(baby);
  return std::nullopt;
}

void hatchEgg() {
  const std::optional<std::string> baby = babyOf(save::currentSpecies());
  if (!baby) return;
  const int slot = save::currentSlot();
  // The level is written back with its own value, as the hatch always has.
  const save::Value level = save::getSaveArray(save::levelKeys[slot]);
  if (!level.is_null()) save::setSaveArray(save::levelKeys[slot], level);
  save::setSaveArray(save::speciesKeys[slot], *baby);
  recomputeStats();
}

void startHatchingIfEgg() {
  save::setNewSaveArray(save::healthIndexBySlot[save::currentSlot()], save::kFullHealth);
  if (!pet::getIsEgg()) return;
  auto build = pet::currentBuild;
  HatchState& state = build->part<HatchState>();
  if (state.countdown) build->removeEnterFrameListener(state.countdown);
  const std::uint64_t run = ++state.run;
  std::weak_ptr<pet::PetScreenBuild> weak = build;
  auto frames = std::make_shared<int>(0);
  auto id = std::make_shared<engine::ListenerId>(0);
  *id = build->addEnterFrameListener([weak, frames, id, run](const engine::FrameEvent&) {
    if (++*frames <= kHatchWaitFrames) return;
    auto b = weak.lock();
    if (!b) return;
    b->removeEnterFrameListener(*id);
    if (b->part<HatchState>().countdown == *id) b->part<HatchState>().countdown = 0;
    if (hatchRunCurrent(b, run)) hatchStep(b, run);
  });
  state.countdown = *id;
}

}  // namespace battle
