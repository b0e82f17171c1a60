/*
 * Brings the game's global state to a known start around each test. SetUp opens the stores and
 * loads the sheets before resetGame runs, and TearDown runs resetGame again before closing the
 * stores. The install helpers and standPetScreen build on that state, so they belong after SetUp.
 */
#include "tests/support/game_fixture.h"

#include "app/sound_setting.h"
#include "battle/fight/offline_battle.h"
#include "battle/games_service.h"
#include "battle/online/online_start.h"
#include "care/care_hooks.h"
#include "care/mode_entries.h"
#include "care/settings_entry.h"
#include "care/settings_menu.h"
#include "chart/chart_entry.h"
#include "lobby/lobby.h"
#include "pet/build_hooks.h"
#include "pet/pet_screen.h"
#include "pet/pet_screen_state.h"
#include "runner/dash_entry.h"
#include "save/save.h"
#include "save/slot_keys.h"
#include "species/sheet_registry.h"
#include "text/localisation.h"
#include "world/visit_state.h"
#include "world/world_shell.h"

namespace test {

void resetGame() {
  // A standing visit is torn down first, while worldRun still holds its state.
  if (world::visit()) world::teardownWorld();
  world::worldRun() = {};
  pet::buildHooks() = {};
  pet::resetPetScreenState();
  care::settingsEntry = nullptr;
  // Emptied before the installers below run; clearing it afterwards would drop the entries they
  // add.
  care::modeEntries() = {};
  lobby::closeLobby();
  world::installWorldEntry();
  chart::installChartEntry();
  battle::installOfflineBattleEntry();
  battle::installOnlineBattleEntry();
  runner::installDashEntry();
  lobby::installLobbyEntry();
  app::soundOn = true;
}

void GameTest::SetUp() {
  services::notifications::setLocalNotifications(notifications_);
  save::loadStores(documents());
  species::loadSheetModules();
  battle::setUpGamesService();
  resetGame();
}

void GameTest::TearDown() {
  resetGame();
  save::resetStores();
  // Detaches this test's recorder so the next test does not inherit it.
  services::notifications::setLocalNotifications(nullptr);
}

void GameTest::installCareScreens() { care::installCareHooks(); }

void GameTest::standPetScreen() {
  // The stored slot number must match the index 1 used below, because startGame works from the
  // current slot.
  save::setSaveArray("save", 1);
  save::setSaveArray(save::speciesKeys[1], "embrik");
  save::setSaveArray(save::levelKeys[1], 12);
  save::setSaveArray(save::hungerKeys[1], 4);
  save::setSaveArray(save::happinessKeys[1], 4);
  pet::startGame();
  advanceFrames(1);
}

void GameTest::installSettings() {
  text::applyLanguage();
  app::loadBeepSound();
  care::installCareHooks();
  // A later resetGame sets settingsEntry back to null, so a test that resets midway must call this
  // again.
  care::installSettingsMenu();
}

}  // namespace test
