#pragma once
// The base and per-level gain stat records, kept in one table.
#include <map>
#include <string>

#include "species/catalogue_types.h"

namespace species {

using StatMap = std::map<std::string, StatBlock, std::less<>>;

// Writes the 64 base records ("<key>Stats", with "eggStats" and "sprigoStats")
// and the 59 gain records ("<key>LevelAdd", with "eggLevelAdd" and
// "sprigoLevelAdd"), replacing equal keys in place.
void fillStatRecords(StatMap& speciesStats, StatMap& speciesLevelAdd);

}  // namespace species
