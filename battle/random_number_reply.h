#pragma once
// The random-number service's reply read as the number, apart from the
// fetch so that it can be checked (and fuzzed) alone.
#include <cstdint>
#include <optional>
#include <string_view>

namespace battle {

// No value unless the status is 2xx and the body is ten figures 1 to 6 once
// white space is removed.
std::optional<std::int64_t> readRandomNumberReply(long status, std::string_view body);

}  // namespace battle
