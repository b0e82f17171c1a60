#pragma once
// The pet screen's values, in their two lifetimes.
//
// Run-wide values live in the one PetScreen of the run: the pet sprite, the
// button group, the theme overlays and the care tick's handle. The game
// reaches them by the names it gives them (petSprite, actionButtonGroup,
// themeOverlayStats ... careTickTimer), references to those members. A
// rebuild overwrites them.
//
// Per-build values live in one PetScreenBuild, made anew by every startGame
// (build()). A build owns a scope (engine/scene/scope.h): whatever the build,
// and every screen that hangs on it, starts (timers, transitions, per-frame
// and touch listeners, display objects) is started through that scope or one
// of its children, and teardownGameScreen is the close of that scope. A
// callback armed through it never runs once the build has been torn down, so
// a dropping step or a half-step of the walk that was pending when the world
// opened can never act on the next pet screen, and no callback needs a guard:
//
//   pet::screenScope().after(2000, [] { pet::build().canWalk = false; });
//
// A panel opened on the pet screen (the stats panel, the food menu, the
// settings) takes a child scope, screenScope().child(), which closes with the
// panel or with the build.
//
// The build is a scope without a root group of its own: its objects stand on
// the stage itself, in the order the screen draws them, because the screens
// over it reach behind it (the settings' lists wait behind the pet screen,
// the background goes to the very back of everything). The screens on the pet screen keep their own state
// in their own folders; the build holds only what the Parts give the pet
// screen itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/display.h"
#include "engine/scene/scope.h"
#include "engine/time/timer.h"
#include "save/slot_keys.h"

namespace pet {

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

inline constexpr int kFeatureLevel = 5;
inline constexpr int kWalkStepLimit = 60;

// ---------------------------------------------------------------------------
// Per-build values
// ---------------------------------------------------------------------------

class PetScreenBuild {
 public:
  PetScreenBuild() = default;
  ~PetScreenBuild() { scope_.close(); }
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
  // The walk under way: its steps run in this child of the build's scope,
  // which resetPetToIdle closes, so two chains of steps never run together.
  engine::Scope walk{};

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

  // The build's scope: open from startGame to teardownGameScreen.
  const engine::Scope& scope() const { return scope_; }
  // False before the build's first step and once teardownGameScreen has run.
  bool standing() const { return scope_.isOpen(); }

 private:
  friend PetScreenBuild& beginNewBuild();
  engine::Scope scope_{};
};

// ---------------------------------------------------------------------------
// The pet screen of the run
// ---------------------------------------------------------------------------

struct PetScreen {
  // The current pet's sprite (null while no pet screen stands).
  std::shared_ptr<engine::Sprite> petSprite{};
  // The display group that holds the five action buttons.
  engine::GroupPtr actionButtonGroup{};
  // Button pictures of a newly chosen colour set, drawn over the buttons;
  // unset until the button-colour picker makes them.
  std::shared_ptr<engine::Image> themeOverlayStats{};
  std::shared_ptr<engine::Image> themeOverlayFood{};
  std::shared_ptr<engine::Image> themeOverlayClean{};
  std::shared_ptr<engine::Image> themeOverlayMedical{};
  std::shared_ptr<engine::Image> themeOverlayBattle{};
  // The care tick's timer; unset until a build arms it, and between a tick
  // and its dropping step. Pause and resume it only while it is set.
  engine::timer::Handle careTickTimer{};
  // The build in force; never null (before the first build it holds a build
  // with every value at its build value, on which nothing stands).
  std::unique_ptr<PetScreenBuild> build = std::make_unique<PetScreenBuild>();
};

PetScreen& petScreen();

// The run-wide values by their own names.
extern std::shared_ptr<engine::Sprite>& petSprite;
extern engine::GroupPtr& actionButtonGroup;
extern std::shared_ptr<engine::Image>& themeOverlayStats;
extern std::shared_ptr<engine::Image>& themeOverlayFood;
extern std::shared_ptr<engine::Image>& themeOverlayClean;
extern std::shared_ptr<engine::Image>& themeOverlayMedical;
extern std::shared_ptr<engine::Image>& themeOverlayBattle;
extern engine::timer::Handle& careTickTimer;

// The build in force, and its scope.
inline PetScreenBuild& build() { return *petScreen().build; }
inline const engine::Scope& screenScope() { return build().scope(); }

// Pause / resume careTickTimer when it is set (a fired-out or unknown handle
// changes nothing).
void pauseCareTick();
void resumeCareTick();

// Closes the build in force (its scope) and makes a fresh one, open, as the
// build in force. startGame calls it first.
PetScreenBuild& beginNewBuild();

// Closes the build in force and drops every pet-screen value (a new run, or
// the engine going away). Run-wide values are unset, the build in force is a
// fresh one on which nothing stands.
void resetPetScreenState();

}  // namespace pet
