/*
 * Joins an image sheet and a sequence list into a sprite that is already playing, either for the
 * current save slot or for a given key. Both builders do their own lookups and then share one
 * helper for placing and starting the sprite. The species guard touches only the save, so it has
 * to run before the current pet's sprite is built to have an effect on it.
 */
#include "species/sprite_builders.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/display/display.h"
#include "engine/native/native.h"
#include "save/save.h"
#include "species/lookups.h"
#include "species/species_keys.h"

namespace species {
namespace {

// Must itself be a catalogue key, or the guard would reject its own replacement on the next build.
constexpr const char* kDefaultSpecies = "embrik";

// Formats the address only to tell objects apart in the console; the text differs between runs.
std::string identityOf(const void* object) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", object);
  return text;
}

std::shared_ptr<engine::Sprite> playingSprite(const engine::ImageSheetPtr& sheet, const SequenceList& sequences,
                                              float x, float y, float xScale, float yScale) {
  auto sprite = engine::display::newSprite(nullptr, sheet, sequences);
  sprite->x = x;
  sprite->y = y;
  sprite->xScale = xScale;
  sprite->yScale = yScale;
  // The sequence is chosen before play() so that the animation starts in "standing"; each list
  // passed in needs a sequence of that name.
  sprite->setSequence("standing");
  sprite->play();
  return sprite;
}

}  // namespace

std::shared_ptr<engine::Sprite> newCurrentPetSprite(float x, float y, float xScale, float yScale) {
  // Path, layout and list are each looked up (and fall back) before use.
  auto sheet = engine::newImageSheet(currentSheetPath(), currentSheetOptions());
  engine::print("imageSheet created = " + identityOf(sheet.get()));
  const SequenceList& sequences = currentSequenceData();
  engine::print("getSequenceData = " + sequenceListKeyFor(save::currentSpecies()));
  return playingSprite(sheet, sequences, x, y, xScale, yScale);
}

std::shared_ptr<engine::Sprite> newSpeciesSprite(std::string_view speciesKey, float x, float y, float xScale,
                                                 float yScale) {
  auto sheet = engine::newImageSheet(sheetPathFor(speciesKey), sheetOptionsFor(speciesKey));
  return playingSprite(sheet, sequenceDataFor(speciesKey), x, y, xScale, yScale);
}

void validateSlotSpecies() {
  if (isKnownSpecies(save::currentSpecies())) return;
  // The alert does not hold the build up: it goes on at once with embrik.
  engine::native::showAlert("VOXA-R9", "SAVE ERROR! Switching to default zindle", {"OK"});
  const int slot = save::currentSlot();
  engine::print("species check: slot " + std::to_string(slot) + " holds no known species, storing " +
                kDefaultSpecies);
  // The slot number indexes the key table directly, with no offset.
  save::setSaveArray(save::speciesKeys[slot], kDefaultSpecies);
}

}  // namespace species
