#include "app/launch.h"

#include "app/boot_screen.h"
#include "app/first_run.h"
#include "battle/fight/offline_battle.h"
#include "battle/online/online_start.h"
#include "care/care_hooks.h"
#include "care/settings_menu.h"
#include "chart/chart_entry.h"
#include "engine/core/engine_context.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/time/timer.h"
#include "lobby/lobby.h"
#include "pet/pet_screen.h"
#include "pet/pet_screen_state.h"
#include "runner/dash_entry.h"
#include "save/typed_readers.h"
#include "world/world_shell.h"

namespace app {
namespace {

// The engine whose run has the key listener.
std::uint64_t keyListenerEngine = 0;

}  // namespace

bool onKeyEvent(const engine::KeyEvent& event) {
  engine::print("Key '" + event.keyName + "' was pressed " + event.phaseName());
  return event.keyName == "back" && engine::platform::platformName() == "Android";
}

void installKeyListener() {
  const auto serial = engine::hooks::contextSerial();
  if (keyListenerEngine == serial) return;
  keyListenerEngine = serial;
  engine::runtime::addKeyListener(onKeyEvent);
}

void launchApp() {
  // Steps 1 and 2: the key tables (save/slot_keys.h) and the theme tables
  // (pet/themes.h) are constant data, complete from the start.
  installKeyListener();
  // Step 4: gameFont is a constant; the run-wide values start unset.
  pet::resetPetScreenState();
  // The care screens, the battle menu and the settings hang on every build.
  care::installCareHooks();
  care::installSettingsMenu();
  // The modes put their entries into the battle menu's table.
  world::installWorldEntry();
  chart::installChartEntry();
  battle::installOfflineBattleEntry();
  battle::installOnlineBattleEntry();
  runner::installDashEntry();
  lobby::installLobbyEntry();
  runStartupBranch();
}

void runStartupBranch() {
  if (save::currentSpecies() == "nothing") {
    engine::timer::after(kFirstRunDelayMs, startFirstRun);
    return;
  }
  // A species the catalogue does not know is mended by the build.
  removeBootBackground();
  pet::startGame();
}

}  // namespace app
