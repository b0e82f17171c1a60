/*
 * Keeps the current slot's stats in step with its species and level, and turns an egg into its
 * baby on the pet screen. growthBuildSteps arms a frame countdown; the countdown plays the egg's
 * animation, hatchEgg then changes the save, and showBaby swaps the sprite after a further delay.
 * That chain waits in one child scope of the pet screen, so closing the scope cancels whatever
 * part is still to come.
 */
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
  // The new sprite goes in at the old one's index while the old one is still there, so it takes
  // over that place and the old one moves up by one before its removal. Without an old sprite or a
  // parent nothing is inserted.
  if (auto parent = old ? old->parent() : nullptr) {
    const auto& children = parent->children();
    const auto at = std::find(children.begin(), children.end(), old);
    parent->insert(static_cast<std::size_t>(at - children.begin()), replacement);
  }
  engine::display::remove(old);
}

// 500 ms after the egg's "hatching" ended: the baby at home, standing, free
// to walk.
void showBaby() {
  // hatchEgg has already stored the baby's key, so scale, height and sprite here are the baby's,
  // not the egg's.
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
  pet::build().canWalk = true;
}

// The 251st frame: an egg still standing as an egg plays "hatching" once;
// when it ends the baby is stored, and shown 500 ms later. Both wait in the
// countdown's scope, which a teardown or a newer countdown closes.
void hatchStep() {
  if (!pet::getIsEgg()) return;
  pet::build().canWalk = false;  // the idle walk stops here
  if (!petOnScreen()) return;
  auto egg = pet::petSprite;
  // The id exists only once onSprite has returned, yet the listener has to remove itself, so both
  // reach it through a shared pointer.
  auto listener = std::make_shared<engine::ListenerId>(0);
  *listener = hatchState().countdown.onSprite(egg, [listener](const engine::SpriteEvent& event) {
    if (event.phase != engine::SpritePhase::Ended) return;
    const engine::Scope& countdown = hatchState().countdown;
    // Removed first, so that a further Ended event cannot hatch again or schedule a second baby.
    countdown.removeListener(*listener);
    hatchEgg();
    countdown.after(kBabySpriteDelayMs, showBaby);
  });
  egg->setSequence("hatching");
  egg->play();
}

}  // namespace

GrowthState& growth() {
  static GrowthState state;
  return state;
}

HatchState& hatchState() {
  static HatchState state;
  return state;
}

void setIfLevelUp(bool value) { growth().leveledUp = value; }
bool getIfLevelUp() { return growth().leveledUp; }

void resetGrowthForBuild() {
  GrowthState& state = growth();
  state = GrowthState{};
  state.extraScreenHeight = measureExtraScreenHeight();
  // The battle's backdrop is an object of this pet screen's; it goes with it.
  pet::screenScope().onClose([] { growth().battleBackdrop = {}; });
}

// Negative when the visible area is shorter than the base: 1000 units give -60, 1200 give 140.
float measureExtraScreenHeight() { return engine::display::actualContentHeight() - kExtraHeightBase; }

// A part that does not exist leaves its stored position as it was, which is 0 just after
// resetGrowthForBuild.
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

// resetGrowthForBuild replaces the whole GrowthState, so saveHomePositions must come after it; the
// other way round the home positions would fall back to 0.
void growthBuildSteps() {
  recomputeStats();
  startHatchingIfEgg();
  resetGrowthForBuild();
  applyAwayStepAtBuild();
  installAwaySystemListener();
  saveHomePositions();
  isVOXAVOLVING = false;
}

// 12.0 becomes the integer 12, while 12.5 stays a fraction. The limit lies below 2^53 (about
// 9.007e15), up to which a double holds whole numbers exactly, so the cast loses nothing; larger
// values, infinities and NaN stay doubles.
save::Value numberValue(double value) {
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9e15) {
    return static_cast<std::int64_t>(value);
  }
  return value;
}

// A stored value that is not a number, or not a finite one, also gives the fallback.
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

// The baby's key is stored before recomputeStats, which reads the species back from the save;
// earlier, it would store the egg's stats.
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
  // Stands before the egg test, so health is refilled for hatched pets too.
  save::setNewSaveArray(save::healthIndexBySlot[save::currentSlot()], save::kFullHealth);
  if (!pet::getIsEgg()) return;
  HatchState& state = hatchState();
  // Closing the old scope drops a count or a baby wait still under way, so two chains never run
  // side by side.
  state.countdown.close();
  state.countdown = pet::screenScope().child();
  auto frames = std::make_shared<int>(0);
  auto id = std::make_shared<engine::ListenerId>(0);
  *id = state.countdown.onEnterFrame([frames, id](const engine::FrameEvent&) {
    // The counter rises before the test: 250 still returns, 251 goes on. The listener then goes,
    // so hatchStep runs once per countdown.
    if (++*frames <= kHatchWaitFrames) return;
    hatchState().countdown.removeListener(*id);
    hatchStep();
  });
}

}  // namespace battle
