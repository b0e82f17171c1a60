#include "pet/pet_screen.h"

#include "battle/games_service.h"
#include "battle/growth.h"
#include "engine/display/display.h"
#include "engine/native/native.h"
#include "pet/action_buttons.h"
#include "pet/build_hooks.h"
#include "pet/invite_toast.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen_state.h"
#include "pet/themes.h"
#include "save/save.h"
#include "species/catalogue.h"
#include "species/next_forms.h"
#include "species/sprite_builders.h"

namespace pet {
namespace {

constexpr const char* kAndroid = "Android";

void resolveThemes(PetScreenBuild& b) {
  b.savedBackground = getBackground();
  if (b.savedBackground == "nothing") setBackground(kDefaultBackground);
  b.startupButtonTheme = buttonThemeOrDefault();
  b.backgroundImage = newBackgroundImage();
}

void runHook(const BuildStep& step, const std::shared_ptr<PetScreenBuild>& b) {
  if (step) step(b);
}

template <class T>
void removeHeld(std::shared_ptr<T>& object) {
  engine::display::removeAndReset(object);
}

}  // namespace

void startGame() {
  auto b = beginNewBuild();

  // The games service is set up and signs in again on every build.
  battle::gamesService.init();
  b->featureLevel = kFeatureLevel;

  resolveThemes(*b);
  species::buildCatalogueForPetScreen();
  makeActionButtons(*b);

  species::validateSlotSpecies();
  species::showDNAAlert = false;
  makePetSprite();
  b->isEgg = isEggKey(save::currentSpecies());

  // Stats, hatching, the away step (once per absence) with its listener
  // (once per run), the battles' state and the home positions.
  battle::growthBuildSteps();

  installInviteToast(b);
  b->previousSaveSlot = save::currentSlot();
  b->stayX = b->medicalButtonTouch->x;
  b->stayY = b->medicalButtonTouch->y;
  b->stayX2 = b->foodButtonTouch->x;
  b->stayY2 = b->foodButtonTouch->y;

  const auto& hooks = buildHooks();
  runHook(hooks.attachStatsButton, b);
  runHook(hooks.attachFoodButton, b);
  drawPoops();
  armCareTick(hooks.careTickInterval ? hooks.careTickInterval() : kCareTickIntervalMs);
  runHook(hooks.attachCleanAndMedicalButtons, b);
  b->platformName = kAndroid;
  runHook(hooks.attachBattleButton, b);
}

void teardownGameScreen() {
  auto b = currentBuild;
  PetScreenBuild& s = *b;

  species::dropPortraitTables();
  s.savedBackground.clear();
  s.startupButtonTheme = 0;
  removeHeld(s.backgroundImage);
  // (The battles' opponent species is cleared here once the battles exist.)
  removePoops();

  engine::transition::cancel(s.cleaningSweepMove);
  s.cleaningSweepMove = {};
  removeHeld(s.cleaningSweep);

  engine::transition::cancel(s.foodMenuParts.tran1);
  engine::transition::cancel(s.foodMenuParts.tran2);
  s.foodMenuParts.tran1 = s.foodMenuParts.tran2 = {};
  removeHeld(s.foodMenuImage);
  removeHeld(s.foodSprite);
  removeHeld(s.foodMenuParts.pizza);
  removeHeld(s.foodMenuParts.apple);
  removeHeld(s.foodMenuGroup);

  removeHeld(petSprite);

  removeHeld(themeOverlayStats);
  removeHeld(themeOverlayFood);
  removeHeld(themeOverlayClean);
  removeHeld(themeOverlayMedical);
  removeHeld(themeOverlayBattle);
  removeHeld(actionButtonGroup);

  engine::timer::cancel(careTickTimer);
  careTickTimer = {};

  removeHeld(s.statsPanelFrame);
  removeHeld(s.speciesNameText);
  removeHeld(s.levelText);
  removeHeld(s.speedText);
  removeHeld(s.powerText);
  removeHeld(s.defenceText);
  removeHeld(s.hpText);
  removeHeld(s.statsPanel);
  removeHeld(s.settingsGear);

  // Everything else the build started: the walk's half-steps, the stats
  // panel's slides, a pending dropping step, the toast, per-frame checks.
  engine::transition::cancel(s.statsSlideIn);
  engine::transition::cancel(s.statsSlideOut);
  s.statsSlideIn = s.statsSlideOut = {};
  s.releaseOwned();
}

void showMessage(const std::string& text) {
  engine::native::showAlert(kMessageTitle, text, {kMessageButton});
}

}  // namespace pet
