#pragma once
// PrivateChatMessage: everything lobby users exchange travels as one JSON
// object per private chat message. The receiver acts on these keys in this
// order, every one that is present, and ignores any other key:
//
//   1 gamesUserID       text: the sender's games-service player id
//   2 getGamesPlayerID  present: asks for our games-service player id
//                       (gamesUser, gamesUser2: names, console only)
//   3 declineInvite     text: the sender declined our invitation
//   4 dev               {text, time?}: a notice (from the operator only)
//   5 uninvite          any value: the sender withdrew an invitation
//   6 invite            any value: an invitation id, stored as received
//   7 chat              text: a group-chat line
//   8 privateChat       {<recipient>: text, user, name, sender, message}
//
// Decoding reads keys by name, so a sender's key order does not matter, and
// a value of the wrong kind drops only its own key. Writing never throws:
// bytes that are not UTF-8 are written as U+FFFD.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lobby {

// The body of a private message, as its writer puts it in. `user`, `name`
// and `sender` are the writer's claims: the receiver files by the sender the
// server stamped and shows them only as text.
struct PrivateChatBody {
  std::string user;     // the recipient's user name
  std::string name;     // the recipient's name directly followed by the writer's
  std::string sender;   // the writer's user name
  std::string message;  // the writer's name, ": " and the text
};

struct DevMessage {
  std::string text;
  std::optional<double> time;  // ms added to the banner's showing time, as sent
};

// One decoded message: each key that was present with a value of its kind.
struct PrivateChatMessage {
  std::optional<std::string> gamesUserID;
  bool getGamesPlayerID = false;
  std::optional<std::string> gamesUser, gamesUser2;  // text values only
  std::optional<std::string> declineInvite;
  std::optional<DevMessage> dev;
  bool uninvite = false;
  std::optional<nlohmann::json> invite;
  std::optional<std::string> chat;
  std::optional<PrivateChatBody> privateChat;
};

// No value for a text that is not one JSON object (or is over 4 KiB).
std::optional<PrivateChatMessage> decodePrivateChatMessage(std::string_view text);

// JSON text of a value, invalid UTF-8 replaced, never throwing.
std::string writeJson(const nlohmann::json& value);

// The messages the game sends (each a JSON text):
// {chat = text}
std::string groupChatMessage(const std::string& text);
// {privateChat = {<partner>: text, user = partner, name = partner + own,
// sender = own, message = own + ": " + text}}. The key named after the
// partner is written first and the fixed fields after it, so a partner
// called "user", "name", "sender" or "message" cannot overwrite them.
std::string privateChatMessage(const std::string& partner, const std::string& ownName, const std::string& text);
// {getGamesPlayerID = true, gamesUser = own, gamesUser2 = invitee}
std::string playerIdRequest(const std::string& ownName, const std::string& invitee);
// {gamesUserID = id}
std::string playerIdReply(const std::string& playerId);

}  // namespace lobby
