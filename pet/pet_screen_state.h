#pragma once
// The pet screen's values, in their two lifetimes.
//
// Run-wide values live for the whole run (one engine): the pet sprite, the
// button group, the theme overlays, the care tick's handle and the font. A
// rebuild overwrites them, so teardownGameScreen removes or cancels what they
// held first.
//
// Per-build values live in one PetScreenBuild, made anew by every startGame
// and published as `currentBuild`. Whatever a build sets up works on that
// build's values: its timers, transitions and per-frame listeners are started
// through the build (after, transitionTo, addEnterFrameListener), which keeps
// their handles and cancels them all at teardown; their callbacks hold the
// build only weakly and do nothing once it has been torn down. So a dropping
// step or a half-step of the walk that was pending when the world opened can
// never act on the next pet screen.
//
//   auto build = pet::currentBuild;            // the build in force
//   build->after(2000, [weak = std::weak_ptr(build)] {
//     auto b = weak.lock();                    // still alive here
//     b->canWalk = false;
//   });
//
// Screens that keep state of their own per build (care, settings, battles)
// use build->part<TheirState>(): one default-made value of that type per
// build, gone with the build.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/anim/transition.h"
#include "engine/display/display.h"
#include "engine/input/events.h"
#include "engine/time/timer.h"
#include "save/slot_keys.h"

namespace pet {

// ---------------------------------------------------------------------------
// Run-wide values
// ---------------------------------------------------------------------------

// The game's pixel font; passed to nearly every text.
inline const engine::Font gameFont = engine::Font::pixel();

// The per-slot key tables (constant data, complete for slots 1 to 16).
using save::appleCountKeys;
using save::expKeys;
using save::happinessKeys;
using save::healthIndexBySlot;
using save::hungerKeys;
using save::levelKeys;
using save::pizzaCountKeys;
using save::poopKeys;
using save::sickKeys;
using save::speciesKeys;

// The current pet's sprite on the pet screen (null while no pet screen stands).
extern std::shared_ptr<engine::Sprite> petSprite;
// The display group that holds the five action buttons.
extern engine::GroupPtr actionButtonGroup;
// Button pictures of a newly chosen colour set, drawn over the buttons; unset
// until the button-colour picker makes them.
extern std::shared_ptr<engine::Image> themeOverlayStats;
extern std::shared_ptr<engine::Image> themeOverlayFood;
extern std::shared_ptr<engine::Image> themeOverlayClean;
extern std::shared_ptr<engine::Image> themeOverlayMedical;
extern std::shared_ptr<engine::Image> themeOverlayBattle;
// The care tick's timer; unset until a build arms it, and between a tick and
// its dropping step. Pause and resume it only while it is set.
extern engine::timer::Handle careTickTimer;

// Pause / resume careTickTimer when it is set (a fired-out or unknown handle
// changes nothing).
void pauseCareTick();
void resumeCareTick();

// ---------------------------------------------------------------------------
// Per-build values
// ---------------------------------------------------------------------------

inline constexpr int kFeatureLevel = 5;
inline constexpr int kWalkStepLimit = 60;

// The food menu's two food images and its slides.
struct FoodMenuParts {
  std::shared_ptr<engine::Image> apple{};
  std::shared_ptr<engine::Image> pizza{};
  engine::transition::Handle tran1{};  // slide-in
  engine::transition::Handle tran2{};  // slide-out
};

class PetScreenBuild : public std::enable_shared_from_this<PetScreenBuild> {
 public:
  PetScreenBuild();
  ~PetScreenBuild();
  PetScreenBuild(const PetScreenBuild&) = delete;
  PetScreenBuild& operator=(const PetScreenBuild&) = delete;

  // Counts builds over the run: 1 for the first.
  std::uint64_t serial = 0;

  // --- mode flags (they gate the buttons, the care tick and the idle walk)
  bool statsOpen = false;
  bool foodMenuOpen = false;
  bool isCleaning = false;
  bool isHealing = false;
  bool isEating = false;
  bool menuOpen = false;
  bool isBusy = false;
  bool isHurt = false;
  bool isSick = false;
  bool isEgg = false;  // from the stored species at build
  bool canWalk = true;
  // The sliding states that the stats and food buttons also gate on.
  bool statsSliding = false;
  bool foodMenuSliding = false;

  // --- the idle walk
  // false: walks (or will walk) left; true: right; unset: suspended by an
  // action (no step moves the pet).
  std::optional<bool> walkingRight = false;
  int walkSteps = 0;  // steps since the walk last ended at the centre
  static constexpr int walkStepLimit = kWalkStepLimit;
  bool walkHalted = false;
  std::optional<int> savedWalkSteps{};
  // The two half-step timers of the step under way.
  engine::timer::Handle walkHalfStep1{}, walkHalfStep2{};
  // Bumped by every walk that resetPetToIdle starts; a half-step of an older
  // chain finds it changed and stops, so two chains never run together.
  std::uint64_t walkChain = 0;

  // --- what the build draws
  std::shared_ptr<engine::Image> backgroundImage{};
  std::vector<std::shared_ptr<engine::Sprite>> poopSprites{};
  std::shared_ptr<engine::Image> statsButtonTouch{};
  std::shared_ptr<engine::Image> foodButtonTouch{};
  std::shared_ptr<engine::Image> cleanButtonTouch{};
  std::shared_ptr<engine::Image> medicalButtonTouch{};
  std::shared_ptr<engine::Image> battleButtonTouch{};

  // --- plain values of the build
  int featureLevel = kFeatureLevel;
  std::string platformName{};  // "Android" once the build has run
  int previousSaveSlot = 1;
  // Home x, y of the medical button (stayX, stayY) and of the food button
  // (stayX2, stayY2), in the button group; the refuse shake returns to them.
  float stayX = 0, stayY = 0, stayX2 = 0, stayY2 = 0;

  // --- themes (dropped by teardown)
  std::string savedBackground{};  // "bgColor" as read at the start of the build
  int startupButtonTheme = 6;     // the theme the buttons were built with

  // --- the care screens' objects, which teardown removes
  // The stats panel.
  engine::GroupPtr statsPanel{};
  engine::ObjectPtr statsPanelFrame{}, settingsGear{};
  std::shared_ptr<engine::Text> speciesNameText{}, levelText{}, speedText{}, powerText{}, defenceText{}, hpText{};
  double statsSlideTime = 100;
  bool statsShown = false;
  engine::transition::Handle statsSlideIn{}, statsSlideOut{};
  // The food menu and the food being eaten.
  engine::GroupPtr foodMenuGroup{};
  engine::ObjectPtr foodMenuImage{};
  FoodMenuParts foodMenuParts{};
  std::shared_ptr<engine::Sprite> foodSprite{};
  // The cleaning sweep.
  engine::ObjectPtr cleaningSweep{};
  engine::transition::Handle cleaningSweepMove{};

  // --- what the build owns: started through these, cancelled by teardown
  // A timer of this build; `fn` runs only while the build stands.
  engine::timer::Handle after(double ms, std::function<void()> fn, int iterations = 1);
  // A transition of this build; its onComplete runs only while the build stands.
  engine::transition::Handle transitionTo(const engine::ObjectPtr& object, engine::transition::Params params);
  // A per-frame listener of this build, removed at teardown.
  engine::ListenerId addEnterFrameListener(engine::FrameListener fn);
  void removeEnterFrameListener(engine::ListenerId id);
  // Runs at teardown, after everything above is cancelled (newest first).
  void onTeardown(std::function<void()> fn);

  // False once teardownGameScreen has run for this build.
  bool standing() const { return !tornDown_; }

  // Handles that are still pending or running (tests check for orphans).
  std::size_t ownedTimerCount() const;
  std::size_t ownedTransitionCount() const;
  std::size_t ownedFrameListenerCount() const { return frameListeners_.size(); }

  // Another screen's state for this build (made on first use).
  template <class T>
  T& part() {
    auto& slot = parts_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *std::static_pointer_cast<T>(slot);
  }

  // teardownGameScreen's last step: cancels every owned timer, transition
  // and listener and runs the teardown functions.
  void releaseOwned();

 private:
  void prune();
  bool tornDown_ = false;
  std::vector<engine::timer::Handle> timers_;
  std::vector<engine::transition::Handle> transitions_;
  std::vector<engine::ListenerId> frameListeners_;
  std::vector<std::function<void()>> teardownFns_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> parts_;
};

// The build in force; never null (before the first build it holds a build
// with every value at its build value, on which nothing stands).
extern std::shared_ptr<PetScreenBuild> currentBuild;
inline PetScreenBuild& build() { return *currentBuild; }

// Makes a fresh PetScreenBuild, publishes it as currentBuild and returns it.
// startGame calls it first.
std::shared_ptr<PetScreenBuild> beginNewBuild();

// Drops every pet-screen value without touching the display (a new run, or
// the engine going away). Run-wide values are unset, currentBuild is a fresh
// empty build.
void resetPetScreenState();

}  // namespace pet
