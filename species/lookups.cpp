#include "species/lookups.h"

#include <array>

#include "save/typed_readers.h"
#include "species/catalogue.h"
#include "species/sheet_registry.h"
#include "species/species_keys.h"

namespace species {
namespace {

// Whose records a key reads, where it is not its own in every column.
struct Sharing {
  std::string_view key;
  std::string_view layout;     // a species with a module, or the stem of a "<stem>SpriteOptions"
  std::string_view sequences;  // the stem of "<stem>SequenceData"
  std::string_view base;       // the stem of "<stem>Stats"
  std::string_view gain;       // the stem of "<stem>LevelAdd"
};

constexpr auto kSharing = std::to_array<Sharing>({
    {"umbnibbo", "nibbo", "nibbo", "umbnibbo", "nibbo"},
    {"umbublet", "bublet", "bublet", "umbublet", "bublet"},
    {"umbrik", "embrik", "embrik", "umbrik", "embrik"},
    {"umbrax", "hornax", "hornax", "umbrax", "hornax"},
    {"umbrochrom", "chromax", "chromax", "umbrochrom", "chromax"},
    {"umbrastok", "umbrastok", "umbrastok", "umbrastok", "brastok"},
    {"umbnibboEgg", "egg", "egg", "egg", "egg"},
    {"nibboEgg", "egg", "egg", "egg", "egg"},
    {"jellopEgg", "egg", "egg", "egg", "egg"},
    {"driftleEgg", "egg", "egg", "egg", "egg"},
    {"blobbitEgg", "egg", "egg", "egg", "egg"},
    {"seedleEgg", "seedleEgg", "seedleEgg", "egg", "egg"},
    {"rexling", "rexling", "rexling", "dashkit", "rexling"},
});

// What a key outside the catalogue gets from the lookups by key.
constexpr std::string_view kFallbackSpecies = "shadeimp";
// The stage pair of the damage step.
constexpr std::string_view kStagePairKey = "sprigo";

// The catalogue key itself, or the fallback: nothing else goes further.
std::string_view catalogueKeyOr(std::string_view key, std::string_view fallback) {
  return isKnownSpecies(key) ? key : fallback;
}

Sharing sharingOf(std::string_view catalogueKey) {
  for (const Sharing& s : kSharing)
    if (s.key == catalogueKey) return s;
  return {catalogueKey, catalogueKey, catalogueKey, catalogueKey, catalogueKey};
}

void ensureCatalogue() {
  if (!catalogueBuilt()) buildSpeciesTables();
}

const SheetLayout& layoutOfOwner(std::string_view owner) {
  if (const SheetModule* module = ownSheetModule(owner)) return module->layout();
  ensureCatalogue();
  const SpriteOptionsMap& options = catalogue().spriteOptions;
  auto it = options.find(std::string(owner) + "SpriteOptions");
  if (it != options.end()) return it->second;
  // Not reachable for catalogue keys; an empty layout cuts no frames.
  static const SheetLayout empty{PackedSheet{}};
  return empty;
}

const SequenceList& listOfOwner(std::string_view owner) {
  ensureCatalogue();
  if (const SequenceList* list = sequenceList(std::string(owner) + "SequenceData")) return *list;
  static const SequenceList empty;
  return empty;
}

const StatBlock& recordOf(const StatMap& map, const std::string& name) {
  auto it = map.find(name);
  if (it != map.end()) return it->second;
  static const StatBlock zero{};
  return zero;
}

std::string imagePathOf(std::string_view catalogueKey) {
  return "imageSheets/" + std::string(catalogueKey) + "Sprite.png";
}

}  // namespace

std::string sheetPathFor(std::string_view speciesKey) {
  return imagePathOf(catalogueKeyOr(speciesKey, kFallbackSpecies));
}

const SheetLayout& sheetOptionsFor(std::string_view speciesKey) {
  return layoutOfOwner(sharingOf(catalogueKeyOr(speciesKey, kFallbackSpecies)).layout);
}

const SequenceList& sequenceDataFor(std::string_view speciesKey) {
  return listOfOwner(sharingOf(catalogueKeyOr(speciesKey, kFallbackSpecies)).sequences);
}

std::string sequenceListKeyFor(std::string_view speciesKey) {
  return std::string(sharingOf(catalogueKeyOr(speciesKey, kFallbackSpecies)).sequences) + "SequenceData";
}

const StatBlock& baseStatsFor(std::string_view speciesKey) {
  ensureCatalogue();
  const std::string_view stem =
      speciesKey == kStagePairKey ? kStagePairKey : sharingOf(catalogueKeyOr(speciesKey, kFallbackSpecies)).base;
  return recordOf(catalogue().speciesStats, std::string(stem) + "Stats");
}

const StatBlock& levelAddFor(std::string_view speciesKey) {
  ensureCatalogue();
  const std::string_view stem =
      speciesKey == kStagePairKey ? kStagePairKey : sharingOf(catalogueKeyOr(speciesKey, kFallbackSpecies)).gain;
  return recordOf(catalogue().speciesLevelAdd, std::string(stem) + "LevelAdd");
}

StatBlock statsAtLevel(std::string_view speciesKey, double level) {
  const StatBlock& b = baseStatsFor(speciesKey);
  const StatBlock& g = levelAddFor(speciesKey);
  return {b.speed + level * g.speed, b.power + level * g.power, b.defence + level * g.defence, b.HP + level * g.HP};
}

// The current pet's lookups fall back to glintor's picture and layout, but
// to shadeimp's sequences.
std::string currentSheetPath() {
  return imagePathOf(catalogueKeyOr(save::currentSpecies(), "glintor"));
}

const SheetLayout& currentSheetOptions() {
  const std::string key = save::currentSpecies();
  if (!isKnownSpecies(key)) return glintorSprite().layout();
  return sheetOptionsFor(key);
}

const SequenceList& currentSequenceData() { return sequenceDataFor(save::currentSpecies()); }

}  // namespace species
