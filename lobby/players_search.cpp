/*
 * Narrows the online names to the rows the players list shows, keeping their order and any
 * duplicates.
 */
#include "lobby/players_search.h"

#include <algorithm>

namespace lobby {
namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The size test must come first: std::equal would read past the end of a name shorter than the
// prefix.
bool beginsWith(const std::string& name, const std::string& prefix) {
  if (name.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), name.begin(),
                    [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

}  // namespace

std::vector<std::string> listedPlayers(const std::vector<std::string>& online, const std::string& self,
                                       const std::optional<std::string>& search) {
  // The cap counts entries examined, not kept: if this player is once among the first 1000, 999
  // names are listed.
  const std::size_t examined = search ? online.size() : std::min(online.size(), kListedEntriesWithoutSearch);
  std::vector<std::string> listed;
  for (std::size_t i = 0; i < examined; ++i) {
    const std::string& name = online[i];
    if (name == self) continue;
    if (search && !beginsWith(name, *search)) continue;
    listed.push_back(name);
  }
  return listed;
}

}  // namespace lobby
