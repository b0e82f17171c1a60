#pragma once
// XMPP addresses as the online layer uses them: "local@domain/resource".
#include <string>
#include <string_view>

namespace services::online {

// "local@domain" of any address (the address itself when it has no resource).
std::string bareJid(std::string_view jid);
// The part after the first '/', or empty.
std::string resourceOf(std::string_view jid);
// The part before '@', or empty when there is none.
std::string localOf(std::string_view jid);

// Text cut to at most maxBytes without splitting a UTF-8 sequence.
std::string cutUtf8(std::string_view text, std::size_t maxBytes);

// Escapes text for an XML attribute or element body.
std::string xmlEscape(std::string_view text);

// "host:port" as the onlineServer setting writes it; no port means 5222.
struct ServerAddress {
  std::string host;
  unsigned short port = 5222;
};
bool parseServerAddress(std::string_view text, ServerAddress& out);
// 127.0.0.0/8, ::1 and "localhost": the only hosts a plain connection may use.
bool isLoopbackHost(std::string_view host);

}  // namespace services::online
