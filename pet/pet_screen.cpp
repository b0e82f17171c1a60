#include "pet/pet_screen.h"

#include "battle/battle_flags.h"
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

void runHook(const BuildStep& step, PetScreenBuild& b) {
  if (step) step(b);
}

// The close of a build: what the build drew, and the run-wide values that
// name what it drew, go. Timers, transitions, listeners and the screens on
// the pet screen (child scopes) have gone before this runs.
void removeWhatTheBuildDrew(PetScreenBuild& b) {
  species::dropPortraitTables();
  b.savedBackground.clear();
  b.startupButtonTheme = 0;
  engine::display::removeAndReset(b.backgroundImage);
  removePoops();
  engine::display::removeAndReset(petSprite);
  for (auto* overlay : {&themeOverlayStats, &themeOverlayFood, &themeOverlayClean, &themeOverlayMedical,
                        &themeOverlayBattle})
    engine::display::removeAndReset(*overlay);
  engine::display::removeAndReset(actionButtonGroup);
  careTickTimer = {};
  battle::setOppZindleName(std::nullopt);
}

}  // namespace

void startGame() {
  PetScreenBuild& b = beginNewBuild();
  b.scope().onClose([&b] { removeWhatTheBuildDrew(b); });

  // The games service is set up and signs in again on every build.
  battle::gamesService.init();
  b.featureLevel = kFeatureLevel;

  resolveThemes(b);
  species::buildCatalogueForPetScreen();
  makeActionButtons(b);

  species::validateSlotSpecies();
  species::showDNAAlert = false;
  makePetSprite();
  b.isEgg = isEggKey(save::currentSpecies());

  // Stats, hatching, the away step (once per absence) with its listener
  // (once per run), the battles' state and the home positions.
  battle::growthBuildSteps();

  installInviteToast();
  b.previousSaveSlot = save::currentSlot();
  b.stayX = b.medicalButtonTouch->x;
  b.stayY = b.medicalButtonTouch->y;
  b.stayX2 = b.foodButtonTouch->x;
  b.stayY2 = b.foodButtonTouch->y;

  const auto& hooks = buildHooks();
  runHook(hooks.openScreens, b);
  runHook(hooks.attachStatsButton, b);
  runHook(hooks.attachFoodButton, b);
  drawPoops();
  armCareTick(hooks.careTickInterval ? hooks.careTickInterval() : kCareTickIntervalMs);
  runHook(hooks.attachCleanAndMedicalButtons, b);
  b.platformName = kAndroid;
  runHook(hooks.attachBattleButton, b);
}

void teardownGameScreen() { build().scope().close(); }

void showMessage(const std::string& text) {
  engine::native::showAlert(kMessageTitle, text, {kMessageButton});
}

}  // namespace pet
