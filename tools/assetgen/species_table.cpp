/*
 * Holds the fixed table of creatures and answers two questions about it: which row has a given
 * key, and which rows belong to one family. Both lookups scan the table from the top and hand out
 * pointers into it rather than copies. That works because the table is built once, on first use,
 * and is const from then on, so row addresses stay put until the program ends.
 */
#include "tools/assetgen/species_table.h"

#include <algorithm>

namespace assetgen {

const std::vector<SpeciesInfo>& allSpecies() {
  using F = Family;
  // Columns follow SpeciesInfo: key, family, stage, egg, branch, shapeOf. Row order matters,
  // because lineMembers returns it unchanged. Family and stage do not identify a row on their own:
  // an egg shares stage 1 with its hatchling, and Nibbo has four rows at stage 4, three of them
  // marked as branches. Stages may also be skipped, as Seedle goes from 4 to 6, and lines such as
  // Dashkit start at stage 3 with no egg. Keys are string views, so they must point at text that
  // lives as long as the table, as these literals do.
  static const std::vector<SpeciesInfo> table = {
      {"nibboEgg", F::Nibbo, 1, true, false, ""},
      {"nibbo", F::Nibbo, 1, false, false, ""},
      {"bublet", F::Nibbo, 2, false, false, ""},
      {"embrik", F::Nibbo, 3, false, false, ""},
      {"ampheel", F::Nibbo, 3, false, true, ""},
      {"hornax", F::Nibbo, 4, false, false, ""},
      {"snowkin", F::Nibbo, 4, false, true, ""},
      {"eelsurge", F::Nibbo, 4, false, true, ""},
      {"skyvern", F::Nibbo, 4, false, true, ""},
      {"chromax", F::Nibbo, 5, false, false, ""},
      {"osseron", F::Nibbo, 5, false, true, ""},
      {"brastok", F::Nibbo, 6, false, false, ""},
      {"zenithor", F::Nibbo, 6, false, true, ""},

      // The shadow line wears the bodies of its counterparts on the first line.
      {"umbnibboEgg", F::Umbra, 1, true, false, "nibboEgg"},
      {"umbnibbo", F::Umbra, 1, false, false, "nibbo"},
      {"umbublet", F::Umbra, 2, false, false, "bublet"},
      {"umbrik", F::Umbra, 3, false, false, "embrik"},
      {"umbrax", F::Umbra, 4, false, false, "hornax"},
      {"umbrochrom", F::Umbra, 5, false, false, "chromax"},
      {"umbrastok", F::Umbra, 6, false, false, "brastok"},

      {"jellopEgg", F::Jellop, 1, true, false, ""},
      {"jellop", F::Jellop, 1, false, false, ""},
      {"cornip", F::Jellop, 2, false, false, ""},
      {"furlin", F::Jellop, 3, false, false, ""},
      {"lupendo", F::Jellop, 4, false, false, ""},
      {"lycandor", F::Jellop, 5, false, false, ""},
      {"frostlupe", F::Jellop, 6, false, false, ""},

      {"driftleEgg", F::Driftle, 1, true, false, ""},
      {"driftle", F::Driftle, 1, false, false, ""},
      {"fluffin", F::Driftle, 2, false, false, ""},
      {"wingpup", F::Driftle, 3, false, false, ""},
      {"glintor", F::Driftle, 4, false, false, ""},
      {"shadeimp", F::Driftle, 4, false, true, ""},
      {"halovant", F::Driftle, 5, false, false, ""},

      {"blobbitEgg", F::Blobbit, 1, true, false, ""},
      {"blobbit", F::Blobbit, 1, false, false, ""},
      {"doughlet", F::Blobbit, 2, false, false, ""},
      {"beetlix", F::Blobbit, 3, false, false, ""},
      {"scarabor", F::Blobbit, 4, false, false, ""},
      {"pincerok", F::Blobbit, 4, false, true, ""},
      {"titanscar", F::Blobbit, 5, false, false, ""},
      {"colossab", F::Blobbit, 6, false, false, ""},

      {"seedleEgg", F::Seedle, 1, true, false, ""},
      {"seedle", F::Seedle, 1, false, false, ""},
      {"sproutik", F::Seedle, 2, false, false, ""},
      {"frondi", F::Seedle, 3, false, false, ""},
      {"plumette", F::Seedle, 3, false, true, ""},
      {"pridor", F::Seedle, 4, false, false, ""},
      {"pyrowing", F::Seedle, 4, false, true, ""},
      {"fangmane", F::Seedle, 6, false, false, ""},

      {"dashkit", F::Dashkit, 3, false, false, ""},
      {"blazekit", F::Dashkit, 5, false, false, ""},

      {"rexling", F::Rexling, 3, false, false, ""},
      {"clawdrak", F::Rexling, 4, false, false, ""},
      {"cybrodrak", F::Rexling, 5, false, false, ""},
      {"paladrak", F::Rexling, 6, false, false, ""},

      {"shellbur", F::Shellbur, 3, false, false, ""},
      {"borrik", F::Shellbur, 4, false, false, ""},

      {"sealpup", F::Sealpup, 3, false, false, ""},
      {"narwhok", F::Sealpup, 4, false, false, ""},
      {"tuskhamm", F::Sealpup, 5, false, false, ""},

      {"talonet", F::Talonet, 3, false, false, ""},
      {"gryphet", F::Talonet, 4, false, false, ""},

      {"foxelle", F::Foxelle, 3, false, false, ""},
      {"vulpira", F::Foxelle, 4, false, false, ""},

      {"larvel", F::Larvel, 3, false, false, ""},
      {"wasprix", F::Larvel, 4, false, false, ""},

      {"kittarn", F::Kittarn, 4, false, false, ""},
      {"celestria", F::Kittarn, 5, false, false, ""},
  };
  return table;
}

// Compares keys exactly, including case, and returns null when none matches, so callers must check
// before using the result. If a key were ever entered twice, the earlier row would win.
const SpeciesInfo* findSpecies(std::string_view key) {
  const auto& table = allSpecies();
  auto it = std::find_if(table.begin(), table.end(), [&](const SpeciesInfo& s) { return s.key == key; });
  return it == table.end() ? nullptr : &*it;
}

// Collects pointers in table order, so Dashkit yields dashkit and then blazekit. The vector
// belongs to the caller but the rows do not. A family without rows would give an empty vector.
std::vector<const SpeciesInfo*> lineMembers(Family family) {
  std::vector<const SpeciesInfo*> out;
  for (const auto& s : allSpecies())
    if (s.family == family) out.push_back(&s);
  return out;
}

}  // namespace assetgen
