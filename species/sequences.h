#pragma once
// The animation sequence lists of the catalogue: the eight sequences every
// creature answers ("standing", "happy", "walking", "eating", "pooping",
// "refuse", "attack", "wounded"), the egg lists with "hatching", and the
// lists of a dropping, the apple and the pizza.
#include <map>
#include <string>

#include "species/catalogue_types.h"

namespace species {

using SequenceMap = std::map<std::string, SequenceList, std::less<>>;

// Writes every list under its key ("glintorSequenceData", "eggSequenceData",
// "poopSequenceData" ...), replacing equal keys in place. Poses of the
// species with a packed sheet are looked up in their module now; a pose the
// module lacks is left out of its sequence.
void fillSequenceData(SequenceMap& sequenceData);

}  // namespace species
