#include "pet/pet_actor.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/display/display.h"
#include "engine/platform/platform.h"
#include "engine/scene/sequence.h"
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

bool petOnScreen() { return petSprite && !petSprite->isRemoved(); }

void stepOn(PetScreenBuild& b);

// One step's two half-steps, 500 ms apart: frame 2 and half a step on; then
// the turn test at the bound and the other half. Walking left the pet moves
// before the next step begins; walking right only after it, so the next step
// tests the pet where it stood.
void startStep(PetScreenBuild& b, bool right) {
  const float half = right ? kHalfStep : -kHalfStep;
  b.walk.sequence()
      .wait(kHalfStepMs)
      .call([&b, half] {
        if (!petOnScreen() || walkBlocked(b)) return;
        showWalkingFrame(*petSprite, 2);
        petSprite->x += half;
      })
      .wait(kHalfStepMs)
      .call([&b, right, half] {
        if (!petOnScreen()) return;
        if (right ? petSprite->x >= kWalkRightBound : petSprite->x <= kWalkLeftBound) b.walkingRight = !right;
        if (walkBlocked(b)) return;  // the walk ends where the pet stands
        if (!right) petSprite->x += half;
        stepOn(b);
        if (right) petSprite->x += half;
      })
      .start();
}

// One step, in the walk scope of the build (nothing once it has closed).
void stepOn(PetScreenBuild& b) {
  if (!b.walk.isOpen() || !petOnScreen()) return;
  auto& pet = *petSprite;
  b.walkSteps += 1;
  const float x = pet.x;
  const bool inCentreBand = x > kCentreBandLow && x < kCentreBandHigh;
  const bool blocked = walkBlocked(b);

  if (blocked) {
    standAndPlay(pet);
    pet.x = kPetHomeX;
    return;
  }
  const bool goesLeft = b.walkingRight == false && x >= kWalkLeftBound;
  const bool goesRight = b.walkingRight == true && x < kWalkRightBound;
  // walkingRight unset, or the pet beyond the bound of its direction: no walk.
  if (!goesLeft && !goesRight) return;
  if (inCentreBand && b.walkSteps >= b.walkStepLimit) {
    // The walk ends: walking left the pet is put back at home as drawn;
    // walking right it stops where it stands.
    standAndPlay(pet);
    if (goesLeft) {
      pet.x = kPetHomeX;
      pet.y = petHomeY();
      faceAsDrawn(pet);
    }
    b.walkSteps = 0;
    return;
  }
  showWalkingFrame(pet, 1);
  if (goesLeft) {
    faceAsDrawn(pet);
  } else {
    faceMirrored(pet);
  }
  startStep(b, goesRight);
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

void walkStep() {
  PetScreenBuild& b = build();
  if (!b.walk.isOpen()) b.walk = b.scope().child();
  stepOn(b);
}

void resetPetToIdle() {
  PetScreenBuild& b = build();
  // Any walk still under way stops here, so at most one chain of steps runs.
  b.walk.close();
  b.walk = b.scope().child();
  if (petOnScreen()) {
    petSprite->setSequence("standing");
    petSprite->x = kPetHomeX;
    petSprite->y = petHomeY();
    petSprite->play();
  }
  b.menuOpen = false;
  const auto key = save::currentSpecies();
  const bool still = std::find(kStillSpecies.begin(), kStillSpecies.end(), key) != kStillSpecies.end();
  if (getIsEgg() || b.isSick || b.isHurt || still) return;
  if (engine::platform::randomInt(1, 100) >= 50) {
    b.canWalk = true;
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
