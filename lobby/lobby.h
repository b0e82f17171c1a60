#pragma once
// The online lobby "VOXA-ONLINE" as the battle menu's entry: six blue panels
// laid over the pet screen, which stays under them as it was (busy, its
// buttons idle), and the lobby's screens on top. The lobby leaves the care
// tick alone; its close clears isBusy and gives the battle button back.
//
// Its screens: the menu (lobby_menu), the user-name screen (user_name_screen),
// the group chat, a private conversation and the inbox (chat_screens), the
// players online with a player's menu and the battle invitation
// (players_list).
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/scope.h"

namespace lobby {

// Puts openLobby into the battle menu's table and makes the pet screen the
// lobby's host. launchApp runs it once per run.
void installLobbyEntry();

// Where the lobby stands and what its close gives back to.
struct LobbyHost {
  // The scope the lobby opens in (the pet screen's), so that a teardown of
  // the pet screen closes it too. Unset: it stands on its own.
  std::function<engine::Scope()> scope{};
  // Runs after the panels are gone (the pet screen's release). Unset: nothing.
  std::function<void()> handBack{};
};
void setLobbyHost(LobbyHost host);

// Lays the six panels over the screen and shows the menu.
void openLobby();
// Removes the panels with whatever lobby screen is still up, then hands the
// pet screen back: isBusy cleared, onBattleButtonTouch on the battle button.
void closeLobby();
bool lobbyIsOpen();

// The players list's last vertical content position in this opening (none
// until the list has been shown).
std::optional<float>& listScrollY();

}  // namespace lobby
