#pragma once
// Sprite builders: a species' picture, layout and sequences put together into
// a playing sprite, and the guard that replaces a stored species key the
// catalogue does not know.
#include <memory>
#include <string_view>

#include "engine/display/sprite.h"

namespace species {

// A new sprite of the current slot's pet at (x, y) with the given scales,
// playing "standing". Writes the console lines "imageSheet created = ..."
// and "getSequenceData = ...". It stands on the stage; the caller inserts it
// where it needs it and removes it.
std::shared_ptr<engine::Sprite> newCurrentPetSprite(float x, float y, float xScale, float yScale);

// The same for any species key (a key outside the catalogue gives a standing
// shadeimp). Writes no console lines.
std::shared_ptr<engine::Sprite> newSpeciesSprite(std::string_view speciesKey, float x, float y, float xScale,
                                                 float yScale);

// Run by every pet-screen build, after the catalogue is filled and before
// the pet sprite is made: a current species outside the catalogue ("nothing"
// included) is replaced by "embrik", with the alert "SAVE ERROR! Switching
// to default zindle". Only the species key changes.
void validateSlotSpecies();

}  // namespace species
