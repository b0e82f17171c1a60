#include "pet/pet_actor.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/display/display.h"
#include "engine/platform/platform.h"
#include "save/save.h"
#include "species/catalogue.h"
#include "species/sprite_builders.h"

namespace pet {
namespace {

constexpr std::array<std::string_view, 6> kEggKeys{"nibboEgg",  "jellopEgg", "driftleEgg",
                                                   "blobbitEgg", "seedleEgg", "umbnibboEgg"};
// These two never start walking from resetPetToIdle.
constexpr std::array<std::string_view, 2> kStillSpecies{"lycandor", "halovant"};
// More droppings than this are not drawn (they would stand far above the
// screen anyway); it keeps a damaged count from flooding the display.
constexpr int kMostDroppingsDrawn = 20;
constexpr float kFallbackHomeY = 576;

void faceAsDrawn(engine::Sprite& s) { s.xScale = std::fabs(s.xScale); }
void faceMirrored(engine::Sprite& s) { s.xScale = -std::fabs(s.xScale); }

void standAndPlay(engine::Sprite& s) {
  s.setSequence("standing");
  s.play();
}

void showWalkingFrame(engine::Sprite& s, int frame) {
  if (s.sequence() != "walking") s.setSequence("walking");
  s.setFrame(frame);
  s.pause();
}

void cancelWalkTimers(PetScreenBuild& b) {
  engine::timer::cancel(b.walkHalfStep1);
  engine::timer::cancel(b.walkHalfStep2);
  b.walkHalfStep1 = {};
  b.walkHalfStep2 = {};
}

// True while the half-step belongs to the walk in force on a standing build.
bool chainCurrent(const std::shared_ptr<PetScreenBuild>& b, std::uint64_t chain) {
  return b && b->standing() && b->walkChain == chain && petSprite && !petSprite->isRemoved();
}

void stepOn(const std::shared_ptr<PetScreenBuild>& b, std::uint64_t chain);

// Walking left: frame 2 and x - 30; then the turn test, x - 30 and the next step.
void startLeftStep(const std::shared_ptr<PetScreenBuild>& b, std::uint64_t chain) {
  std::weak_ptr<PetScreenBuild> weak = b;
  b->walkHalfStep1 = b->after(kHalfStepMs, [weak, chain] {
    auto build = weak.lock();
    if (!chainCurrent(build, chain)) return;
    build->walkHalfStep1 = {};
    if (!walkBlocked(*build)) {
      showWalkingFrame(*petSprite, 2);
      petSprite->x -= kHalfStep;
    }
    build->walkHalfStep2 = build->after(kHalfStepMs, [weak, chain] {
      auto build = weak.lock();
      if (!chainCurrent(build, chain)) return;
      build->walkHalfStep2 = {};
      if (petSprite->x <= kWalkLeftBound) build->walkingRight = true;
      if (walkBlocked(*build)) return;  // the walk ends where the pet stands
      petSprite->x -= kHalfStep;
      stepOn(build, chain);
    });
  });
}

// Walking right: frame 2 and x + 30; then the turn test, the next step, and
// only then x + 30 (so the next step tests the pet where it stood).
void startRightStep(const std::shared_ptr<PetScreenBuild>& b, std::uint64_t chain) {
  std::weak_ptr<PetScreenBuild> weak = b;
  b->walkHalfStep1 = b->after(kHalfStepMs, [weak, chain] {
    auto build = weak.lock();
    if (!chainCurrent(build, chain)) return;
    build->walkHalfStep1 = {};
    if (!walkBlocked(*build)) {
      showWalkingFrame(*petSprite, 2);
      petSprite->x += kHalfStep;
    }
    build->walkHalfStep2 = build->after(kHalfStepMs, [weak, chain] {
      auto build = weak.lock();
      if (!chainCurrent(build, chain)) return;
      build->walkHalfStep2 = {};
      if (petSprite->x >= kWalkRightBound) build->walkingRight = false;
      if (walkBlocked(*build)) return;
      stepOn(build, chain);
      if (petSprite) petSprite->x += kHalfStep;
    });
  });
}

void stepOn(const std::shared_ptr<PetScreenBuild>& b, std::uint64_t chain) {
  if (!chainCurrent(b, chain)) return;
  auto& pet = *petSprite;
  b->walkSteps += 1;
  const float x = pet.x;
  const bool inCentreBand = x > kCentreBandLow && x < kCentreBandHigh;
  const bool blocked = walkBlocked(*b);

  if (b->walkingRight == false && x >= kWalkLeftBound && !blocked) {
    if (inCentreBand && b->walkSteps >= b->walkStepLimit) {
      standAndPlay(pet);
      pet.x = kPetHomeX;
      pet.y = petHomeY();
      faceAsDrawn(pet);
      b->walkSteps = 0;
      return;
    }
    showWalkingFrame(pet, 1);
    faceAsDrawn(pet);
    startLeftStep(b, chain);
    return;
  }
  if (blocked) {
    standAndPlay(pet);
    pet.x = kPetHomeX;
    return;
  }
  if (b->walkingRight == true && x < kWalkRightBound) {
    if (inCentreBand && b->walkSteps >= b->walkStepLimit) {
      standAndPlay(pet);
      b->walkSteps = 0;
      return;
    }
    showWalkingFrame(pet, 1);
    faceMirrored(pet);
    startRightStep(b, chain);
  }
  // walkingRight unset, or the pet beyond the bound of its direction: no walk.
}

}  // namespace

bool isEggKey(std::string_view speciesKey) {
  return std::find(kEggKeys.begin(), kEggKeys.end(), speciesKey) != kEggKeys.end();
}

float homeYFor(std::string_view speciesKey) {
  return static_cast<float>(species::petYFor(speciesKey).value_or(kFallbackHomeY));
}

float scaleForSpecies(std::string_view speciesKey) {
  return static_cast<float>(species::scaleFor(speciesKey).value_or(1.0));
}

float petHomeY() { return homeYFor(save::currentSpecies()); }

void makePetSprite() {
  const auto key = save::currentSpecies();
  const float scale = scaleForSpecies(key);
  petSprite = species::newCurrentPetSprite(kPetHomeX, homeYFor(key), scale, scale);
  petSprite->name = "petSprite";
}

void setIsEgg(bool value) { build().isEgg = value; }
bool getIsEgg() { return build().isEgg; }

bool walkBlocked(const PetScreenBuild& b) {
  return !b.canWalk || b.walkHalted || b.foodMenuOpen || b.statsOpen || b.menuOpen || b.isEating || b.isBusy ||
         b.isSick || b.isHurt || b.isEgg;
}

void walkStep() { stepOn(currentBuild, currentBuild->walkChain); }

void resetPetToIdle() {
  auto b = currentBuild;
  // Any walk still under way stops here, so at most one chain of steps runs.
  cancelWalkTimers(*b);
  ++b->walkChain;
  if (petSprite && !petSprite->isRemoved()) {
    petSprite->setSequence("standing");
    petSprite->x = kPetHomeX;
    petSprite->y = petHomeY();
    petSprite->play();
  }
  b->menuOpen = false;
  const auto key = save::currentSpecies();
  const bool still = std::find(kStillSpecies.begin(), kStillSpecies.end(), key) != kStillSpecies.end();
  if (getIsEgg() || b->isSick || b->isHurt || still) return;
  if (engine::platform::randomInt(1, 100) >= 50) {
    b->canWalk = true;
    walkStep();
  }
}

std::shared_ptr<engine::Sprite> newPoopSprite(float x, float y) {
  static const species::SpriteOptions kNoLayout{};
  static const species::SequenceList kNoSequences{};
  const auto* layout = species::spriteOptionsRecord("poopSpriteOptions");
  const auto* sequences = species::sequenceList("poopSequenceData");
  auto sheet = engine::newImageSheet(kPoopSheet, layout ? *layout : kNoLayout);
  auto sprite = engine::display::newSprite(nullptr, sheet, sequences ? *sequences : kNoSequences);
  sprite->x = x;
  sprite->y = y;
  sprite->xScale = sprite->yScale = kPoopScale;
  sprite->name = "poop";
  sprite->setSequence("poop");
  sprite->play();
  return sprite;
}

void removePoops() {
  auto& list = build().poopSprites;
  for (auto& sprite : list) engine::display::remove(sprite);
  list.clear();
}

void drawPoops() {
  removePoops();
  const int n = std::clamp(save::currentSlotInt(poopKeys, 0), 0, kMostDroppingsDrawn);
  auto& list = build().poopSprites;
  for (int i = 1; i <= n; ++i) list.push_back(newPoopSprite(kPoopX, kPoopFirstY + kPoopSpacing - kPoopSpacing * i));
}

}  // namespace pet
