/*
 * Holds the list of known species keys, the ordered opponent pool, and the pair of pool bounds for
 * each pet stage. The known list consists of the 63 pool names plus the six egg keys, so a new
 * species or egg usually touches more than one place here. The lookups are linear scans with
 * exact, case-sensitive matches.
 */
#include "species/species_keys.h"

#include <algorithm>

namespace species {

// The size comes from kKnownSpeciesCount: a surplus name does not compile, but one too few leaves
// an empty entry at the end, and isKnownSpecies would then accept an empty key.
const std::array<std::string_view, kKnownSpeciesCount> kKnownSpeciesOrder{
    "umbublet", "umbnibboEgg", "umbnibbo", "umbrik", "umbrax", "umbrochrom", "embrik",
    "ampheel", "skyvern", "nibbo", "glintor", "eelsurge", "cornip", "fluffin",
    "beetlix", "jellop", "driftle", "wingpup", "blobbit", "doughlet", "pincerok",
    "snowkin", "bublet", "scarabor", "hornax", "lupendo", "furlin", "shadeimp",
    "nibboEgg", "jellopEgg", "driftleEgg", "blobbitEgg", "seedleEgg", "plumette", "pyrowing",
    "titanscar", "pridor", "chromax", "osseron", "sproutik", "seedle", "frondi",
    "brastok", "umbrastok", "halovant", "lycandor", "frostlupe", "zenithor", "dashkit",
    "blazekit", "rexling", "clawdrak", "cybrodrak", "paladrak", "colossab", "fangmane",
    "celestria", "shellbur", "borrik", "kittarn", "sealpup", "gryphet", "talonet",
    "narwhok", "vulpira", "foxelle", "wasprix", "larvel", "tuskhamm",
};

// The group comments count positions from 1, so seedle is 1 and zenithor is 63. Inserting or
// moving a name shifts the positions after it.
const std::array<std::string_view, kOpponentPoolCount> kOpponentPoolOrder{
    // 1-6 sprigo
    "seedle", "nibbo", "umbnibbo", "jellop", "driftle", "blobbit",
    // 7-12 budlet
    "sproutik", "cornip", "fluffin", "doughlet", "bublet", "umbublet",
    // 13-27 fledgar
    "embrik", "larvel", "foxelle", "ampheel", "rexling", "dashkit", "shellbur", "umbrik",
    "frondi", "plumette", "beetlix", "talonet", "wingpup", "sealpup", "furlin",
    // 28-46 valorim
    "hornax", "clawdrak", "umbrax", "pyrowing", "pridor", "vulpira", "narwhok", "kittarn",
    "borrik", "gryphet", "wasprix", "snowkin", "lupendo", "scarabor", "glintor", "pincerok",
    "shadeimp", "eelsurge", "skyvern",
    // 47-56 zephran
    "blazekit", "titanscar", "chromax", "celestria", "tuskhamm", "cybrodrak", "osseron",
    "halovant", "lycandor", "umbrochrom",
    // 57-63 pinnark
    "brastok", "paladrak", "umbrastok", "frostlupe", "fangmane", "colossab", "zenithor",
};

bool isKnownSpecies(std::string_view key) {
  return std::find(kKnownSpeciesOrder.begin(), kKnownSpeciesOrder.end(), key) != kKnownSpeciesOrder.end();
}

// Spelled out rather than tested by the "Egg" ending, so a new egg key has to be added here as
// well as to kKnownSpeciesOrder.
bool isEggKey(std::string_view key) {
  return key == "nibboEgg" || key == "umbnibboEgg" || key == "jellopEgg" || key == "driftleEgg" ||
         key == "blobbitEgg" || key == "seedleEgg";
}

PoolRange offlinePoolRange(battle::Stage petStage) {
  switch (petStage) {
    case battle::Stage::Sprigo:
    case battle::Stage::Budlet: return {1, 11};
    case battle::Stage::Fledgar: return {6, 41};
    case battle::Stage::Valorim:
    case battle::Stage::Zephran: return {12, 41};
    case battle::Stage::Pinnark: return {35, 41};
  }
  // Reached only by a value that is none of the listed stages; it gets the bounds of the lowest
  // ones.
  return {1, 11};
}

// Differs from offlinePoolRange for two stages: Fledgar has 22 instead of 41 as its second bound,
// and Pinnark has 20 instead of 35 as its first.
PoolRange worldPoolRange(battle::Stage petStage) {
  switch (petStage) {
    case battle::Stage::Sprigo:
    case battle::Stage::Budlet: return {1, 11};
    case battle::Stage::Fledgar: return {6, 22};
    case battle::Stage::Valorim:
    case battle::Stage::Zephran: return {12, 41};
    case battle::Stage::Pinnark: return {20, 41};
  }
  return {1, 11};
}

}  // namespace species
