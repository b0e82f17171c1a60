// User name <-> account node: kept apart from the connection so the fuzz
// targets can link it alone.
#include "services/cloud/lobby_transport.h"

namespace services::cloud {

std::string accountOf(std::string_view userName) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "u";
  for (const char c : userName) {
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}

std::optional<std::string> userNameOf(std::string_view node) {
  if (node.size() < 3 || node[0] != 'u' || node.size() % 2 == 0) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string name;
  for (std::size_t i = 1; i < node.size(); i += 2) {
    const int hi = digit(node[i]), lo = digit(node[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    name += static_cast<char>(hi * 16 + lo);
  }
  return name;
}

}  // namespace services::cloud
