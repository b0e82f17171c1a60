#pragma once
// Run-wide battle values that screens below the battles read: whether a
// battle screen is up, and the current opponent's species.
#include <optional>
#include <string>

namespace battle {

// A battle screen is up: false at load, set by the battle entries and
// cleared by the end of a battle. The slide-in banners turn with it.
extern bool BATTLING;

// The species key of the current opponent; kept after a battle until the
// pet screen's teardown clears it.
void setOppZindleName(std::optional<std::string> name);
std::optional<std::string> getOppZindleName();

}  // namespace battle
