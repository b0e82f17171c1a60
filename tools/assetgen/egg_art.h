// Eggs on the creature grid: still, wobbling, cracking and breaking open.
#pragma once

#include <string_view>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/species_table.h"

namespace assetgen {

// One pose of an egg ("standing1", "standing2", "hatching1" .. "hatching5").
Canvas drawEgg(const SpeciesInfo& egg, std::string_view pose);

}  // namespace assetgen
