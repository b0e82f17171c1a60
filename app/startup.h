#pragma once
// Start-up: the load steps, once per launch, in this fixed order, and then
// the boot screen.
//
//   1  status bar hidden
//   2  idle timer off (the screen stays on)
//   3  random generator seeded from the clock (whole seconds)
//   4  JSON and the widget kit (built in; nothing to load)
//   5  sprite-sheet modules; platformNameAtLoad; the local-notification service
//   6  the fixed settings; randomNumber and gamesService on the online server
//      (nothing requested)
//   7  cloudClient with its key and secret, cloudClientLoop polling every frame,
//      the lobby's connection on the online server; a connection under the
//      saved user name is scheduled for the first frame
//   8  soundOn := true
//   9  the three save stores opened and written back; sixteen-slot migration
//   10 soundOn := the stored "sound"
//   11 beepSound loaded
//   12 currentStrings picked from the stored language code
//   13 the key tables (constant data, nothing to build)
//   14 the boot screen
namespace app {

// The online account's credentials, in the documents folder (mode 0600).
inline constexpr const char* kOnlineAccountFile = "onlineAccount.json";
// The lobby accounts' passwords, one per user name, in the documents folder
// (mode 0600).
inline constexpr const char* kLobbyAccountsFile = "lobbyAccounts.json";

// Steps 1 to 13.
void runLoadSteps();

// The game's start function: runLoadSteps, then the boot screen.
void startApp();

}  // namespace app
