#include "pet/pet_screen_state.h"

#include "engine/core/engine_context.h"
#include "engine/core/hooks.h"

namespace pet {
namespace {

PetScreen thePetScreen;
std::uint64_t buildCounter = 0;
std::uint64_t hookedEngine = 0;  // the engine whose teardown resets this state

// The values hold display objects and handles of one engine; when that
// engine goes, they must go with it (a test makes a fresh engine each time).
void resetWhenEngineEnds() {
  if (!engine::EngineContext::exists()) return;
  const auto serial = engine::hooks::contextSerial();
  if (serial == hookedEngine) return;
  hookedEngine = serial;
  engine::hooks::addTeardownHook([] {
    resetPetScreenState();
    hookedEngine = 0;
  });
}

}  // namespace

PetScreen& petScreen() { return thePetScreen; }

std::shared_ptr<engine::Sprite>& petSprite = thePetScreen.petSprite;
engine::GroupPtr& actionButtonGroup = thePetScreen.actionButtonGroup;
std::shared_ptr<engine::Image>& themeOverlayStats = thePetScreen.themeOverlayStats;
std::shared_ptr<engine::Image>& themeOverlayFood = thePetScreen.themeOverlayFood;
std::shared_ptr<engine::Image>& themeOverlayClean = thePetScreen.themeOverlayClean;
std::shared_ptr<engine::Image>& themeOverlayMedical = thePetScreen.themeOverlayMedical;
std::shared_ptr<engine::Image>& themeOverlayBattle = thePetScreen.themeOverlayBattle;
engine::timer::Handle& careTickTimer = thePetScreen.careTickTimer;

void pauseCareTick() {
  if (careTickTimer) engine::timer::pause(careTickTimer);
}

void resumeCareTick() {
  if (careTickTimer) engine::timer::resume(careTickTimer);
}

PetScreenBuild& beginNewBuild() {
  resetWhenEngineEnds();
  // The old build closes while it is still the build in force, so what its
  // close runs acts on it; the new one is made first, so the two never share
  // an address.
  auto next = std::make_unique<PetScreenBuild>();
  thePetScreen.build->scope().close();
  next->serial = ++buildCounter;
  next->scope_ = engine::Scope::open();
  thePetScreen.build = std::move(next);
  return *thePetScreen.build;
}

void resetPetScreenState() {
  thePetScreen.build->scope().close();
  thePetScreen = PetScreen{};
}

}  // namespace pet
