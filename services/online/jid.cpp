/*
 * Takes XMPP addresses apart, shortens and escapes text, and parses the server setting. The
 * functions share no state and return copies, so a result outlives the view it was cut from. A
 * missing resource or local part comes back as an empty string, which callers test for instead of
 * an error.
 */
#include "services/online/jid.h"

#include <charconv>

namespace services::online {

std::string bareJid(std::string_view jid) { return std::string(jid.substr(0, jid.find('/'))); }

std::string resourceOf(std::string_view jid) {
  const auto slash = jid.find('/');
  return slash == std::string_view::npos ? std::string() : std::string(jid.substr(slash + 1));
}

std::string localOf(std::string_view jid) {
  // The resource goes first because it may hold an '@' itself: "host/a@b" has no local part and
  // must give an empty string, not "host/a".
  const auto bare = jid.substr(0, jid.find('/'));
  const auto at = bare.find('@');
  return at == std::string_view::npos ? std::string() : std::string(bare.substr(0, at));
}

std::string cutUtf8(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // With maxBytes 4, "abc" plus a three-byte character starts on that character's second byte,
  // steps back to 3 and returns "abc".
  std::size_t end = maxBytes;
  // Step back over continuation bytes (10xxxxxx) to the start of a sequence.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

std::string xmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Control characters other than tab and line breaks are not XML.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
        out += c;
    }
  }
  return out;
}

bool parseServerAddress(std::string_view text, ServerAddress& out) {
  if (text.empty()) return false;
  std::string_view host = text;
  unsigned port = 5222;
  const auto colon = text.rfind(':');
  // Several colons mean a bare IPv6 address such as "::1", which is kept whole as the host with
  // the default port.
  if (colon != std::string_view::npos && text.find(':') == colon) {  // one colon: host:port
    host = text.substr(0, colon);
    const auto digits = text.substr(colon + 1);
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // The number must run to the end of the text: "host:", "host:52x" and "host:70000" all fail
    // here, before `out` is touched.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || port == 0 || port > 65535) return false;
  }
  if (host.empty()) return false;
  out.host = std::string(host);
  out.port = static_cast<unsigned short>(port);
  return true;
}

bool isLoopbackHost(std::string_view host) {
  return host == "localhost" || host == "::1" || host.starts_with("127.");
}

}  // namespace services::online
