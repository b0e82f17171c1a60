#pragma once
// Which online names the players list shows: never this player's own, and
// without a search only the first 1000 entries are looked at; a search (an
// empty one too) looks at all of them and keeps those that begin with it,
// ASCII letters compared without regard to case, every other character as
// it stands.
#include <optional>
#include <string>
#include <vector>

namespace lobby {

inline constexpr std::size_t kListedEntriesWithoutSearch = 1000;

std::vector<std::string> listedPlayers(const std::vector<std::string>& online, const std::string& self,
                                       const std::optional<std::string>& search);

}  // namespace lobby
