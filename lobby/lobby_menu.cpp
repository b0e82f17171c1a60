// The lobby menu, the erase confirmation, and the lobby as the battle menu's
// entry.
#include "care/battle_menu.h"
#include "care/mode_entries.h"
#include "engine/core/log.h"
#include "engine/time/timer.h"
#include "lobby/cloud_client.h"
#include "lobby/lobby.h"
#include "lobby/lobby_kit.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_state.h"
#include "pet/pet_screen_state.h"
#include "save/save_stores.h"

namespace lobby {
namespace {

// General entry 6: the menu has been shown once.
constexpr int kLobbyMenuShownEntry = 6;
// General entry 7: the accepted user name.
constexpr int kSavedUserNameEntry = 7;
constexpr double kMenuShownWriteMs = 500;

}  // namespace

void installLobbyEntry() {
  care::modeEntries().openLobby = [] { openLobby(); };
  // The scope is asked for at each opening, not once here, so the lobby always attaches to the pet
  // screen's scope of that moment.
  setLobbyHost({.scope = [] { return pet::screenScope(); },
                .handBack = [] {
                  pet::build().isBusy = false;
                  care::attachBattleButtonTouch();
                }});
}

// Without a name the line shows USER_NAME, which onConnectResult sets only once a connection is
// up; passing a name shows it without waiting for that.
void showButtons(const std::optional<std::string>& newUserName) {
  LobbyScreen s = openLobbyScreen(kMenuScreen);
  if (!s.group) return;
  const LobbyGeometry& g = geometry();
  // At a width of 640 each entry is 590 wide whatever its text, and 20 higher than the text. The
  // negative outlineDy lifts the outline 3 above the text's centre.
  const ButtonSize entry{.widthMargin = 0, .heightMargin = 20, .fixedWidth = g.PW + 25, .outlineDy = -3};
  outlineButton(s, "VOXA-TAMERS ONLINE", g.Px, g.Py - 110, 32, entry, [] { onlineInvitePrivateMessaging(); });
  outlineButton(s, "VOXA-GROUPCHAT", g.Px, g.Py - 10, 32, entry, [] { showGroupChat(); });
  outlineButton(s, "VOXA-MESSAGES", g.Px, g.Py + 90, 32, entry, [] { showMessages(); });
  lobbyText(s, "VOXA-ONLINE", g.Px, g.Py - 270, 36);
  lobbyText(s, "Username: " + newUserName.value_or(lobbyState().USER_NAME), g.Px, g.Py - 240, 24);
  outlineButton(s, "Erase Username", g.Px + g.PW * 0.5f - 65, g.Py + 280, 12, {}, [] { showEraseConfirmation(); });
  blueButton(s, "Back", g.Px, g.Py + 345, 36, [] { closeLobby(); });
  // The timer belongs to this screen, so a menu left within 500 ms is not recorded. The entry is
  // compared first to avoid writing it again on later visits.
  s.scope.after(kMenuShownWriteMs, [] {
    if (save::getNewNewSaveArray(kLobbyMenuShownEntry) != save::Value(true)) {
      save::setNewNewSaveArray(kLobbyMenuShownEntry, true);
    }
  });
}

void showEraseConfirmation() {
  LobbyScreen s = openLobbyScreen(kEraseScreen);
  if (!s.group) return;
  const LobbyGeometry& g = geometry();
  lobbyText(s, lobbyState().USER_NAME, g.Px, g.Py - 200, 36);
  lobbyText(s, "Erase Username?", g.Px, g.H * 0.2f, 36);
  lobbyText(s, "All Messages and Invites Will Be Erased.", g.Px, g.H * 0.3f, 14);
  // Scaled by 1.6 each box is 128 x 64, which leaves a gap of 72 between YES and NO.
  const ButtonSize pair{.fixedWidth = 80, .fixedHeight = 40};
  const float y = g.H * 0.25f + 200;
  // The lists and any claim go first, then the saved name, then the connection. When
  // connectCloudClient runs 450 ms later it finds no name and stays offline, unless the player has
  // claimed a new one by then.
  scaleButton(outlineButton(s, "YES", g.Px - 100, y, 18, pair,
                            [] {
                              eraseLobbyLists();
                              save::setNewNewSaveArray(kSavedUserNameEntry, save::Value());
                              reconnectUnderNewName();
                              getUserName();
                            }),
              1.6f);
  scaleButton(outlineButton(s, "NO", g.Px + 100, y, 18, pair, [] { showButtons(); }), 1.6f);
}

void reconnectUnderNewName() {
  cloudClient.disconnect();
  // Run-wide timers, not the screen's: the new connection must be made even
  // when the player leaves the lobby within these 450 ms.
  engine::timer::after(kDeleteRoomDelayMs, [] {
    // ROOM_ID is read when the timer fires, not when it is set, and is then emptied so that the
    // same room is not asked for twice.
    cloudClient.deleteRoom(lobbyState().ROOM_ID);
    lobbyState().ROOM_ID = "";
  });
  // connectCloudClient picks the name when it runs, so a claim or an erase made during the delay
  // still counts.
  engine::timer::after(kReconnectDelayMs, [] { connectCloudClient(); });
}

}  // namespace lobby
