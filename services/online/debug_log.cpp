#include "services/online/debug_log.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace services::online {
namespace {

// Elements whose text is a secret or a SASL payload (from which a password
// can be recovered, or which is the password itself for PLAIN).
constexpr std::array<std::string_view, 5> kSecretElements = {"password", "auth", "response", "challenge", "success"};

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == ':';
}

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

bool isSecretElement(std::string_view name) {
  const auto colon = name.rfind(':');
  if (colon != std::string_view::npos) name.remove_prefix(colon + 1);  // a prefixed name: its local part
  for (std::string_view secret : kSecretElements) {
    if (sameLetters(name, secret)) return true;
  }
  return false;
}

// The index just past the '>' that ends the tag opened before `from`; a tag
// cut short ends before the next '<' (which no tag may hold) or at the
// line's end, so every '<' of the line is looked at as a tag of its own.
std::size_t endOfTag(std::string_view line, std::size_t from) {
  for (std::size_t i = from; i < line.size(); ++i) {
    if (line[i] == '>') return i + 1;
    if (line[i] == '<') return i;
  }
  return line.size();
}

}  // namespace

std::string withSecretsHidden(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t open = line.find('<', i);
    if (open == std::string_view::npos) {
      out.append(line.substr(i));
      break;
    }
    out.append(line.substr(i, open - i));
    std::size_t nameEnd = open + 1;
    while (nameEnd < line.size() && isNameChar(line[nameEnd])) ++nameEnd;
    const std::string_view name = line.substr(open + 1, nameEnd - open - 1);
    const std::size_t tagEnd = endOfTag(line, nameEnd);
    out.append(line.substr(open, tagEnd - open));
    i = tagEnd;
    const bool selfClosing = tagEnd >= 2 && line[tagEnd - 1] == '>' && line[tagEnd - 2] == '/';
    if (name.empty() || selfClosing || !isSecretElement(name)) continue;
    // The element's text runs to the next tag (its end), or to the line's
    // end when the line was cut.
    std::size_t textEnd = line.find('<', i);
    if (textEnd == std::string_view::npos) textEnd = line.size();
    if (textEnd > i) out.append(kHiddenSecret);
    i = textEnd;
  }
  return out;
}

bool debugLogOn() { return std::getenv("VOXA_XMPP_DEBUG") != nullptr; }

void writeDebugLine(const char* area, const char* line) {
  if (!debugLogOn()) return;
  const std::string shown = withSecretsHidden(line ? line : "");
  std::fprintf(stderr, "%s: %s\n", area ? area : "", shown.c_str());
}

}  // namespace services::online
