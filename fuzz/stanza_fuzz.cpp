// libFuzzer target for the online layer's stanza reading: any bytes parsed as
// one stanza, then read as the client reads what the server sends (in a
// match, with a known participant), and as a leaderboard reply. It must give
// a reading or a refusal, never a crash or a read out of bounds.
#include <strophe.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "services/online/stanza_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static xmpp_ctx_t* ctx = [] {
    xmpp_initialize();
    return xmpp_ctx_new(nullptr, nullptr);
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);  // NUL-terminated copy
  xmpp_stanza_t* stanza = xmpp_stanza_new_from_string(ctx, text.c_str());
  if (!stanza) return 0;
  const services::online::ReaderView view{.ownJid = "me@localhost",
                                          .domain = "localhost",
                                          .playersRoom = "everyone@players.localhost",
                                          .currentRoom = "match@rooms.localhost",
                                          .ownOccupant = "match@rooms.localhost/me",
                                          .participant = "match@rooms.localhost/peer"};
  const auto in = services::online::readStanza(stanza, view);
  std::size_t n = in.text.size() + in.name.size() + in.room.size() + in.reason.size();
  for (const auto& row : services::online::readBoardItems(stanza, 10)) n += row.name.size();
  (void)n;
  xmpp_stanza_release(stanza);
  return 0;
}
