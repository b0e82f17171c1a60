// libFuzzer target for the lobby's private chat messages as the receiver
// decodes them: any bytes decode or are refused without a throw, and what
// the game writes from the decoded fields decodes back to the same fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lobby/lobby_text.h"
#include "lobby/private_chat_message.h"
#include "services/cloud/lobby_transport.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  lobby::isCleanText(text);
  // Every byte string is a user name with an account, and back.
  check(services::cloud::userNameOf(services::cloud::accountOf(text)) == std::string(text) || text.empty());
  services::cloud::userNameOf(text);

  const auto message = lobby::decodePrivateChatMessage(text);
  if (!message) return 0;
  if (message->privateChat) {
    const auto& body = *message->privateChat;
    const std::string typed = body.message;
    const std::string again = lobby::privateChatMessage(body.user, body.sender, typed);
    if (again.size() <= services::cloud::kMaxMessageBytes) {
      const auto decoded = lobby::decodePrivateChatMessage(again);
      check(decoded && decoded->privateChat);
      check(decoded->privateChat->user == body.user);
      check(decoded->privateChat->sender == body.sender);
      check(decoded->privateChat->name == body.user + body.sender);
      check(decoded->privateChat->message == body.sender + ": " + typed);
    }
  }
  if (message->chat) {
    const auto decoded = lobby::decodePrivateChatMessage(lobby::groupChatMessage(*message->chat));
    check(decoded && decoded->chat == message->chat);
  }
  if (message->invite) lobby::writeJson(*message->invite);
  return 0;
}
