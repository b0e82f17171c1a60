#pragma once
// The game fixture: a harness (one fresh engine per test) on which the game
// starts from nothing, as a new run does. Every game test derives from it,
// so the resets of the game's run-wide state stand in one place:
//   set-up    fresh save stores in the harness's documents folder, the
//             recording notification service, the sheet modules, the games
//             service's record, no build hooks, no pet screen, the settings
//             entry unset, no world visit, and every mode's own entry in
//             (the world, the runner, the chart, the lobby, the offline and
//             the online battle);
//   teardown  the same resets, then the stores closed and sound on again.
// What launchApp installs for the whole run is installed on request:
// installCareScreens (the care screens, the stats panel and the battle menu
// on every build) and installSettings (the settings behind the gear, with
// the English strings and the beep).
#include <memory>

#include "services/notifications/recording_notifications.h"
#include "tests/support/harness.h"

namespace test {

// The resets alone, for a test that runs the game more than once.
void resetGame();

class GameTest : public HarnessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // As launchApp installs them.
  static void installCareScreens();
  static void installSettings();

  // The pet screen standing on slot 1 (embrik, level 12, hunger and
  // happiness 4), as the battle menu leaves it for a mode.
  void standPetScreen();

  std::shared_ptr<services::notifications::RecordingNotifications> notifications_ =
      std::make_shared<services::notifications::RecordingNotifications>();
};

}  // namespace test
