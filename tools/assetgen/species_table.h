// Who is who among the creatures: each key's evolution line (family), growth
// stage and the small twists that set a side branch apart from the main line.
#pragma once

#include <string_view>
#include <vector>

namespace assetgen {

enum class Family {
  Nibbo,
  Umbra,
  Jellop,
  Driftle,
  Blobbit,
  Seedle,
  Dashkit,
  Rexling,
  Shellbur,
  Sealpup,
  Talonet,
  Foxelle,
  Larvel,
  Kittarn
};

struct SpeciesInfo {
  std::string_view key;
  Family family;
  int stage;  // 1 (sprigo) to 6 (pinnark)
  bool egg = false;
  bool branch = false;       // a side form of its line (unhappy form or its descendants)
  std::string_view shapeOf;  // the key whose body this one shares ("" = its own)
};

// All 69 keys, grouped by line, each line from egg to final forms.
const std::vector<SpeciesInfo>& allSpecies();
const SpeciesInfo* findSpecies(std::string_view key);
// The keys of one line in display order.
std::vector<const SpeciesInfo*> lineMembers(Family family);
constexpr int kFamilyCount = 14;

}  // namespace assetgen
