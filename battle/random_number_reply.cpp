/*
 * Reads the body in one pass without a stripped copy, building the value figure by figure and
 * giving up at the first bad character or eleventh figure.
 */
#include "battle/random_number_reply.h"

#include <cctype>

namespace battle {

std::optional<std::int64_t> readRandomNumberReply(long status, std::string_view body) {
  if (status < 200 || status > 299) return std::nullopt;
  std::int64_t value = 0;
  int figures = 0;
  for (char c : body) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (c < '1' || c > '6' || ++figures > 10) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (figures != 10) return std::nullopt;
  return value;
}

}  // namespace battle
