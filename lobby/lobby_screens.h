#pragma once
// The lobby's screens, each shown on the panels in place of the one before
// (lobby_kit.h). Names as the lobby's flows use them.
#include <optional>
#include <string>

namespace lobby {

// The menu; with a name, its user-name line shows that name.
void showButtons(const std::optional<std::string>& newUserName = std::nullopt);
// The erase confirmation of the menu's "Erase Username".
void showEraseConfirmation();
// The user-name screen, with a message on its message line.
void getUserName(const std::optional<std::string>& message = std::nullopt);

// The group chat, a private conversation (opened from the inbox's row
// `inboxIndex`, or from a player's menu without one) and the inbox.
void showGroupChat();
void showPrivateChat(const std::string& partner, std::optional<int> inboxIndex = std::nullopt);
void showMessages();

// The players online, with a scroll position and a search text to start
// from; a player's menu; the battle invitation's confirmation.
void onlineInvitePrivateMessaging(std::optional<float> scrollY = std::nullopt,
                                  std::optional<std::string> search = std::nullopt);
void messageInvite(const std::string& userName);
void confirmBattleInvite(const std::string& userName);

// The disconnect that comes before a new connection, as a rename and an
// erase run it: disconnect now, delete the room 150 ms later and connect
// again 450 ms later. It runs on even when the lobby closes meanwhile.
void reconnectUnderNewName();

// The screens' names (the group shown on the panels carries it).
inline constexpr const char* kMenuScreen = "lobbyMenu";
inline constexpr const char* kEraseScreen = "eraseConfirmation";
inline constexpr const char* kUserNameScreen = "userNameScreen";
inline constexpr const char* kConfirmNameScreen = "confirmUserName";
inline constexpr const char* kNameWaitScreen = "userNameWait";
inline constexpr const char* kGroupChatScreen = "groupChat";
inline constexpr const char* kPrivateChatScreen = "privateChat";
inline constexpr const char* kInboxScreen = "inbox";
inline constexpr const char* kPlayersScreen = "playersList";
inline constexpr const char* kPlayerMenuScreen = "playerMenu";
inline constexpr const char* kConfirmInviteScreen = "confirmBattleInvite";

inline constexpr double kDeleteRoomDelayMs = 150;
inline constexpr double kReconnectDelayMs = 450;

}  // namespace lobby
