/*
 * Turns a received JSON text into a PrivateChatMessage and builds the JSON texts the game sends.
 * Decoding checks each key by itself through textAt, bodyOf and devOf, which give no value instead
 * of failing the whole message. Everything sent ends in writeJson, so escaping and UTF-8
 * replacement are the same for all.
 */
#include "lobby/private_chat_message.h"

#include "services/cloud/lobby_transport.h"

namespace lobby {
namespace {

using nlohmann::json;

std::optional<std::string> textAt(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// All or nothing for sender, name and message: if one is absent or not text, the body is dropped.
std::optional<PrivateChatBody> bodyOf(const json& value) {
  if (!value.is_object()) return std::nullopt;
  auto sender = textAt(value, "sender");
  auto name = textAt(value, "name");
  auto message = textAt(value, "message");
  if (!sender || !name || !message) return std::nullopt;
  // `user` is only read for the player's own copies; a missing one reads
  // as empty.
  return PrivateChatBody{.user = textAt(value, "user").value_or(""),
                         .name = std::move(*name),
                         .sender = std::move(*sender),
                         .message = std::move(*message)};
}

std::optional<DevMessage> devOf(const json& value) {
  if (!value.is_object()) return std::nullopt;
  auto text = textAt(value, "text");
  if (!text) return std::nullopt;
  DevMessage dev{.text = std::move(*text)};
  const auto time = value.find("time");
  // A time that is not a number is left out and the notice is kept.
  if (time != value.end() && time->is_number()) dev.time = time->get<double>();
  return dev;
}

}  // namespace

std::optional<PrivateChatMessage> decodePrivateChatMessage(std::string_view text) {
  // Checked before parsing, so an oversized text costs no parse.
  if (text.size() > services::cloud::kMaxMessageBytes) return std::nullopt;
  // With exceptions off, a syntax error yields a discarded value, which is not an object and so
  // fails the next test.
  const json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  PrivateChatMessage m;
  m.gamesUserID = textAt(doc, "gamesUserID");
  // Presence alone counts, here and for uninvite: even a value of false or null sets the flag.
  m.getGamesPlayerID = doc.contains("getGamesPlayerID");
  m.gamesUser = textAt(doc, "gamesUser");
  m.gamesUser2 = textAt(doc, "gamesUser2");
  m.declineInvite = textAt(doc, "declineInvite");
  if (doc.contains("dev")) m.dev = devOf(doc["dev"]);
  m.uninvite = doc.contains("uninvite");
  if (doc.contains("invite")) m.invite = doc["invite"];
  m.chat = textAt(doc, "chat");
  if (doc.contains("privateChat")) m.privateChat = bodyOf(doc["privateChat"]);
  return m;
}

std::string writeJson(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string groupChatMessage(const std::string& text) { return writeJson({{"chat", text}}); }

std::string privateChatMessage(const std::string& partner, const std::string& ownName, const std::string& text) {
  json body = json::object();
  body[partner] = text;  // first: the fixed fields below win over a partner named like one
  body["user"] = partner;
  // For partner "Ann", own name "Bob" and text "hi", name is "AnnBob" and message is "Bob: hi".
  body["name"] = partner + ownName;
  body["sender"] = ownName;
  body["message"] = ownName + ": " + text;
  return writeJson({{"privateChat", body}});
}

std::string playerIdRequest(const std::string& ownName, const std::string& invitee) {
  return writeJson({{"getGamesPlayerID", true}, {"gamesUser", ownName}, {"gamesUser2", invitee}});
}

std::string playerIdReply(const std::string& playerId) { return writeJson({{"gamesUserID", playerId}}); }

}  // namespace lobby
