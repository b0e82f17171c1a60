#include "pet/pet_screen_state.h"

#include <algorithm>

#include "engine/core/engine_context.h"
#include "engine/core/hooks.h"

namespace pet {

std::shared_ptr<engine::Sprite> petSprite;
engine::GroupPtr actionButtonGroup;
std::shared_ptr<engine::Image> themeOverlayStats;
std::shared_ptr<engine::Image> themeOverlayFood;
std::shared_ptr<engine::Image> themeOverlayClean;
std::shared_ptr<engine::Image> themeOverlayMedical;
std::shared_ptr<engine::Image> themeOverlayBattle;
engine::timer::Handle careTickTimer;

std::shared_ptr<PetScreenBuild> currentBuild = std::make_shared<PetScreenBuild>();

namespace {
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

void pauseCareTick() {
  if (careTickTimer) engine::timer::pause(careTickTimer);
}

void resumeCareTick() {
  if (careTickTimer) engine::timer::resume(careTickTimer);
}

PetScreenBuild::PetScreenBuild() = default;
PetScreenBuild::~PetScreenBuild() = default;

void PetScreenBuild::prune() {
  std::erase_if(timers_, [](const engine::timer::Handle& h) { return !engine::timer::isActive(h); });
  std::erase_if(transitions_, [](const engine::transition::Handle& h) { return !engine::transition::isActive(h); });
}

engine::timer::Handle PetScreenBuild::after(double ms, std::function<void()> fn, int iterations) {
  if (tornDown_) return {};
  prune();
  std::weak_ptr<PetScreenBuild> weak = weak_from_this();
  auto handle = engine::timer::after(
      ms,
      [weak, fn = std::move(fn)] {
        auto self = weak.lock();
        if (self && !self->tornDown_ && fn) fn();
      },
      iterations);
  timers_.push_back(handle);
  return handle;
}

engine::transition::Handle PetScreenBuild::transitionTo(const engine::ObjectPtr& object,
                                                        engine::transition::Params params) {
  if (tornDown_ || !object) return {};
  prune();
  if (params.onComplete) {
    std::weak_ptr<PetScreenBuild> weak = weak_from_this();
    params.onComplete = [weak, fn = std::move(params.onComplete)] {
      auto self = weak.lock();
      if (self && !self->tornDown_) fn();
    };
  }
  auto handle = engine::transition::to(object, std::move(params));
  transitions_.push_back(handle);
  return handle;
}

engine::ListenerId PetScreenBuild::addEnterFrameListener(engine::FrameListener fn) {
  if (tornDown_) return 0;
  std::weak_ptr<PetScreenBuild> weak = weak_from_this();
  auto id = engine::runtime::addEnterFrameListener([weak, fn = std::move(fn)](const engine::FrameEvent& e) {
    auto self = weak.lock();
    if (self && !self->tornDown_ && fn) fn(e);
  });
  frameListeners_.push_back(id);
  return id;
}

void PetScreenBuild::removeEnterFrameListener(engine::ListenerId id) {
  if (!id) return;
  engine::runtime::removeListener(id);
  std::erase(frameListeners_, id);
}

void PetScreenBuild::onTeardown(std::function<void()> fn) {
  if (fn) teardownFns_.push_back(std::move(fn));
}

std::size_t PetScreenBuild::ownedTimerCount() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const auto& h) { return engine::timer::isActive(h); }));
}

std::size_t PetScreenBuild::ownedTransitionCount() const {
  return static_cast<std::size_t>(std::count_if(transitions_.begin(), transitions_.end(),
                                                [](const auto& h) { return engine::transition::isActive(h); }));
}

void PetScreenBuild::releaseOwned() {
  tornDown_ = true;
  for (auto h : timers_) engine::timer::cancel(h);
  timers_.clear();
  for (auto h : transitions_) engine::transition::cancel(h);
  transitions_.clear();
  for (auto id : frameListeners_) engine::runtime::removeListener(id);
  frameListeners_.clear();
  auto fns = std::move(teardownFns_);
  teardownFns_.clear();
  for (auto it = fns.rbegin(); it != fns.rend(); ++it) (*it)();
}

std::shared_ptr<PetScreenBuild> beginNewBuild() {
  resetWhenEngineEnds();
  auto next = std::make_shared<PetScreenBuild>();
  next->serial = ++buildCounter;
  currentBuild = next;
  return next;
}

void resetPetScreenState() {
  petSprite.reset();
  actionButtonGroup.reset();
  themeOverlayStats.reset();
  themeOverlayFood.reset();
  themeOverlayClean.reset();
  themeOverlayMedical.reset();
  themeOverlayBattle.reset();
  careTickTimer = {};
  currentBuild = std::make_shared<PetScreenBuild>();
}

}  // namespace pet
