#pragma once
// The catalogue's key lists: the 69 valid species keys, the 63-species pool
// that computer opponents are drawn from, and the pool ranges by stage.
#include <array>
#include <string_view>

#include "battle/growth_stage.h"

namespace species {

inline constexpr std::size_t kKnownSpeciesCount = 69;
inline constexpr std::size_t kOpponentPoolCount = 63;

// The 69 keys (63 species and 6 eggs) in their stored order. Only membership
// carries meaning.
extern const std::array<std::string_view, kKnownSpeciesCount> kKnownSpeciesOrder;
// The 63 species in stage order; position n of the pool is entry n - 1.
extern const std::array<std::string_view, kOpponentPoolCount> kOpponentPoolOrder;

// True for exactly the 69 catalogue keys; compared exactly, case included.
bool isKnownSpecies(std::string_view key);
// True for the six egg keys.
bool isEggKey(std::string_view key);

// Inclusive range of pool positions (counted from 1) an opponent is drawn
// from, by the stage of the player's pet.
struct PoolRange {
  int first = 1;
  int last = 1;
  friend bool operator==(const PoolRange&, const PoolRange&) = default;
};
PoolRange offlinePoolRange(battle::Stage petStage);
PoolRange worldPoolRange(battle::Stage petStage);

}  // namespace species
