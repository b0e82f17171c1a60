#include "app/startup.h"

#include "app/boot_screen.h"
#include "app/fixed_settings.h"
#include "app/sound_setting.h"
#include "battle/games_service.h"
#include "battle/online_games_system.h"
#include "battle/random_number.h"
#include "engine/platform/platform.h"
#include "lobby/cloud_client.h"
#include "lobby/lobby_state.h"
#include "save/save_stores.h"
#include "services/notifications/local_notifications.h"
#include "species/sheet_registry.h"
#include "text/localisation.h"

namespace app {

void runLoadSteps() {
  engine::platform::setStatusBarHidden(true);
  engine::platform::setIdleTimer(false);
  engine::platform::seedRandom(static_cast<std::uint64_t>(engine::platform::wallSeconds()));

  species::loadSheetModules();
  readPlatformNameAtLoad();
  services::notifications::localNotifications();

  // The services take their hosts, key and secret from the fixed settings.
  loadFixedSettingsForUser();
  battle::setUpRandomNumber(fixedSettings().randomNumberHost);
  battle::setUpGamesService(battle::makeOnlineGamesService(
      {.server = fixedSettings().onlineServer,
       .accountFile = engine::platform::documentsDirectory() / kOnlineAccountFile,
       .trustedCertificate = fixedSettings().onlineServerCertificate,
       .nickname = fixedSettings().onlineNickname}));
  lobby::setUpCloudClient(fixedSettings().API_KEY, fixedSettings().SECRET_KEY);
  // Filled field by field: GCC 12 takes the nested designated initialisers
  // for reads of uninitialised strings in the release build.
  lobby::LobbyConnectionConfig lobbyConnection;
  lobbyConnection.transport.server = fixedSettings().onlineServer;
  lobbyConnection.transport.trustedCertificate = fixedSettings().onlineServerCertificate;
  lobbyConnection.accountFile = engine::platform::documentsDirectory() / kLobbyAccountsFile;
  lobbyConnection.operatorName = fixedSettings().lobbyOperatorName;
  lobby::setUpLobbyConnection(std::move(lobbyConnection));
  // Connects under the saved user name from the first frames on (the saves
  // are read below, before the loop first runs).
  lobby::startUpConnectCloudClient();

  soundOn = true;
  save::loadStores(engine::platform::documentsDirectory());
  copySoundSetting();
  loadBeepSound();
  text::applyLanguage();
}

void startApp() {
  runLoadSteps();
  runBootScreen();
}

}  // namespace app
