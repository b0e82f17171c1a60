#pragma once
// The games service's own screens, drawn with the engine above every other
// screen: the player picker, the invitation inbox and the leaderboard. Each
// is one engine::Scope; closing it (the screen's own button does) removes it.
// They know nothing of the game: they show what they are given and report
// what the player chose.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scope.h"
#include "services/online/client.h"

namespace services::online {

inline constexpr const char* kPickerName = "playerPicker";
inline constexpr const char* kInboxName = "invitationInbox";
inline constexpr const char* kLeaderboardName = "leaderboardScreen";

struct PickerChoice {
  enum class Kind { Player, Automatch, Back } kind = Kind::Back;
  std::string playerId;
};
// Lists the players `players()` gives (looked at every frame, so who comes
// and goes shows), an "Automatch" row and a "Back" button; a choice closes it.
engine::Scope openPlayerPicker(std::function<std::vector<OnlinePlayer>()> players,
                               std::function<void(const PickerChoice&)> chosen);

struct InboxEntry {
  std::string id;
  std::string senderName;
};
// Lists the pending invitations with their senders and a "Close" button.
// It joins nothing.
engine::Scope openInvitationInbox(const std::vector<InboxEntry>& invitations, std::function<void()> closed);

// The leaderboard: "Loading..." until setRows or setFailed, and a "Close" button.
struct LeaderboardScreen {
  engine::Scope scope;
  std::function<void(const std::vector<BoardEntry>& rows)> setRows;
  std::function<void(const std::string& why)> setFailed;
};
LeaderboardScreen openLeaderboard(std::function<void()> closed);

}  // namespace services::online
