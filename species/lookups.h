#pragma once
// Species lookups: a species key to its image path, sheet layout, sequence
// list and stat records. They carry the catalogue's sharing rules (the umbrik
// line reuses the layouts, lists and gains of the nibbo line; the plain eggs
// share one layout and list; all eggs share one pair of stat records; rexling
// fights with dashkit's base record) and its fallbacks: a key outside the
// catalogue never fails a lookup and never becomes part of a path.
#include <string>
#include <string_view>

#include "species/catalogue_types.h"

namespace species {

// "imageSheets/<key>Sprite.png" for a catalogue key; shadeimp's image for
// any other text.
std::string sheetPathFor(std::string_view speciesKey);
// The key's frame layout: a module's sheet or a grid record; shadeimp's
// module for any other text.
const SheetLayout& sheetOptionsFor(std::string_view speciesKey);
// The key's sequence list; shadeimp's for any other text.
const SequenceList& sequenceDataFor(std::string_view speciesKey);
// The catalogue key of that list ("embrikSequenceData" for umbrik).
std::string sequenceListKeyFor(std::string_view speciesKey);

// The base and per-level gain records of a species key, or of "sprigo" (the
// pair every battle's damage is computed from); shadeimp's for any other
// text.
const StatBlock& baseStatsFor(std::string_view speciesKey);
const StatBlock& levelAddFor(std::string_view speciesKey);
// base + level x gain, field by field.
StatBlock statsAtLevel(std::string_view speciesKey, double level);

// The same lookups for the current slot's species (save::currentSpecies),
// read from the main save at every call. A key outside the catalogue gives glintor's image and
// layout, animated with shadeimp's list (both sheets have fourteen frames).
std::string currentSheetPath();
const SheetLayout& currentSheetOptions();
const SequenceList& currentSequenceData();

}  // namespace species
