#pragma once
// The species catalogue: the key lists, the frame layouts of the evenly
// divided sheets, the animation sequences, the stat records, the per-species
// layout tables and the evolution thresholds. The pet screen builds it anew
// on every build; the sheet modules it reads are loaded once at start.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "species/catalogue_types.h"
#include "species/layout_tables.h"
#include "species/sequences.h"
#include "species/stat_records.h"

namespace species {

using SpriteOptionsMap = std::map<std::string, SheetLayout, std::less<>>;

struct SpeciesCatalogue {
  std::vector<std::string> knownSpecies;  // the 69 valid keys
  std::vector<std::string> opponentPool;  // the 63 species in stage order
  SpriteOptionsMap spriteOptions;         // "<name>SpriteOptions" -> a grid layout
  SequenceMap sequenceData;               // "<key>SequenceData" -> sequences
  StatMap speciesStats;                   // "<key>Stats" -> base record
  StatMap speciesLevelAdd;                // "<key>LevelAdd" -> gain per level
  ValueBySpecies petYBySpecies;
  ValueBySpecies scaleBySpecies;
  ValueBySpecies portraitXBySpecies;
  ValueBySpecies portraitYBySpecies;
  ValueBySpecies portraitScaleBySpecies;
  ValueBySpecies battleXBySpecies;
};

// The one catalogue of the run.
SpeciesCatalogue& catalogue();

// Fills, in this order, knownSpecies, opponentPool, spriteOptions, the
// sequences and the stat records. Entries of spriteOptions, sequenceData and
// the stat maps are rewritten in place, so what a caller read from an earlier
// build stays valid and equal.
void buildSpeciesTables();

// Everything the pet-screen build makes of the catalogue, in its order:
// petYBySpecies; knownSpecies emptied; buildSpeciesTables; the portrait
// tables, battleXBySpecies and scaleBySpecies.
void buildCatalogueForPetScreen();

// The pet screen's teardown drops the portrait tables; the next build makes
// them again.
void dropPortraitTables();

// True once some build has filled the tables.
bool catalogueBuilt();

// The evolution thresholds by stage number 1 to 6: entry n is the level a
// pet of stage n must have reached to evolve.
inline constexpr std::array<int, 6> VOXALEVELS{3, 10, 15, 24, 33, 42};
// VOXALEVELS of a stage number 1 to 6; no value for any other number.
std::optional<int> voxaLevelForStage(int stageNumber);

// A grid layout by record name ("poopSpriteOptions"); null when unknown.
const SpriteOptions* spriteOptionsRecord(std::string_view recordName);
// A sequence list by key ("poopSequenceData"); null when unknown.
const SequenceList* sequenceList(std::string_view listKey);

// Table reads by species key; no value for a key the table lacks.
std::optional<double> petYFor(std::string_view speciesKey);
std::optional<double> scaleFor(std::string_view speciesKey);
std::optional<double> portraitXFor(std::string_view speciesKey);
std::optional<double> portraitYFor(std::string_view speciesKey);
std::optional<double> portraitScaleFor(std::string_view speciesKey);
std::optional<double> battleXFor(std::string_view speciesKey);

}  // namespace species
