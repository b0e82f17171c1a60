#pragma once
// Where and how large a species is drawn: on the pet screen, in the stats
// panel's portrait and in the battle layout.
#include <map>
#include <string>

namespace species {

using ValueBySpecies = std::map<std::string, double, std::less<>>;

// y on the pet screen (x is always the centre), all 69 keys.
void fillPetYBySpecies(ValueBySpecies& table);
// Display scale on both axes, all 69 keys.
void fillScaleBySpecies(ValueBySpecies& table);
// The stats panel's portrait, in the panel's coordinates, the 63 species.
void fillPortraitTables(ValueBySpecies& x, ValueBySpecies& y, ValueBySpecies& scale);
// x in the turned battle layout, the 63 species.
void fillBattleXBySpecies(ValueBySpecies& table);

}  // namespace species
