/*
 * Fills and serves the single SpeciesCatalogue. buildCatalogueForPetScreen() makes the full build,
 * with buildSpeciesTables() as its middle part, and dropPortraitTables() later empties the
 * portrait tables alone. The lookups read whatever is filled at that moment, so a portrait read
 * after the drop gives no value until the next build. Nothing here locks, so a build must not
 * overlap with reads on another thread.
 */
#include "species/catalogue.h"

#include "species/data/sheet_layouts.h"
#include "species/species_keys.h"

namespace species {
namespace {

bool built = false;

void fillSpriteOptions(SpriteOptionsMap& options) {
  for (const data::GridLayout& sheetRow : data::gridLayouts()) {
    SpriteOptions grid;
    grid.width = sheetRow.width;
    grid.height = sheetRow.height;
    grid.numFrames = sheetRow.numFrames;
    // The apple and the pizza carry no content width; the loader then takes
    // the picture's own.
    grid.sheetContentWidth = sheetRow.contentWidth;
    grid.sheetContentHeight = sheetRow.contentHeight;
    // Assigning to an existing key keeps its map node, so a pointer given out by
    // spriteOptionsRecord() survives a rebuild.
    options.insert_or_assign(std::string(sheetRow.name), SheetLayout{grid});
  }
}

std::optional<double> read(const ValueBySpecies& table, std::string_view key) {
  auto it = table.find(key);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

}  // namespace

SpeciesCatalogue& catalogue() {
  static SpeciesCatalogue c;
  return c;
}

void buildSpeciesTables() {
  SpeciesCatalogue& c = catalogue();
  c.knownSpecies.assign(kKnownSpeciesOrder.begin(), kKnownSpeciesOrder.end());
  c.opponentPool.assign(kOpponentPoolOrder.begin(), kOpponentPoolOrder.end());
  fillSpriteOptions(c.spriteOptions);
  fillSequenceData(c.sequenceData);
  fillStatRecords(c.speciesStats, c.speciesLevelAdd);
  // Set by the species tables alone and not cleared by dropPortraitTables(), so it does not show
  // that the portrait, scale or position tables are filled.
  built = true;
}

void buildCatalogueForPetScreen() {
  SpeciesCatalogue& c = catalogue();
  fillPetYBySpecies(c.petYBySpecies);
  c.knownSpecies.clear();
  buildSpeciesTables();
  fillPortraitTables(c.portraitXBySpecies, c.portraitYBySpecies, c.portraitScaleBySpecies);
  fillBattleXBySpecies(c.battleXBySpecies);
  fillScaleBySpecies(c.scaleBySpecies);
}

void dropPortraitTables() {
  SpeciesCatalogue& c = catalogue();
  c.portraitXBySpecies.clear();
  c.portraitYBySpecies.clear();
  c.portraitScaleBySpecies.clear();
}

bool catalogueBuilt() { return built; }

std::optional<int> voxaLevelForStage(int stageNumber) {
  // The range is checked before the subtraction and the cast to unsigned: stage 1 reads index 0
  // and gives 3, stage 6 gives 42, and 0 or 7 gives no value.
  if (stageNumber < 1 || stageNumber > static_cast<int>(VOXALEVELS.size())) return std::nullopt;
  return VOXALEVELS[static_cast<std::size_t>(stageNumber - 1)];
}

const SpriteOptions* spriteOptionsRecord(std::string_view recordName) {
  const SpriteOptionsMap& options = catalogue().spriteOptions;
  auto it = options.find(recordName);
  if (it == options.end()) return nullptr;
  // Null as well when the record exists but holds a packed sheet instead of a grid.
  return std::get_if<SpriteOptions>(&it->second);
}

const SequenceList* sequenceList(std::string_view listKey) {
  const SequenceMap& lists = catalogue().sequenceData;
  auto it = lists.find(listKey);
  return it == lists.end() ? nullptr : &it->second;
}

std::optional<double> petYFor(std::string_view k) { return read(catalogue().petYBySpecies, k); }
std::optional<double> scaleFor(std::string_view k) { return read(catalogue().scaleBySpecies, k); }
std::optional<double> portraitXFor(std::string_view k) { return read(catalogue().portraitXBySpecies, k); }
std::optional<double> portraitYFor(std::string_view k) { return read(catalogue().portraitYBySpecies, k); }
std::optional<double> portraitScaleFor(std::string_view k) { return read(catalogue().portraitScaleBySpecies, k); }
std::optional<double> battleXFor(std::string_view k) { return read(catalogue().battleXBySpecies, k); }

}  // namespace species
