/*
 * Maps species keys to growth stages, and stages to their text keys and numbers, from two constant
 * tables. Stage numbers start at 1 while the key table starts at 0, so each conversion between
 * them shifts by one. The lookups scan from the front and give no value when nothing matches; only
 * currentStage touches the save, and it passes the key it reads to stageOf.
 */
#include "battle/growth_stage.h"

#include <array>
#include <string_view>

#include "save/typed_readers.h"

namespace battle {
namespace {

// One row of the species table. The table's declared size must equal its number of rows: too many
// rows do not compile, and too few would leave a blank row whose stage is 0, which is no Stage.
struct StageRow {
  std::string_view key;
  Stage stage;
};

// Every species key with its stage; the eggs count as sprigo.
constexpr std::array<StageRow, 69> kStageTable{{
    {"nibboEgg", Stage::Sprigo},   {"jellopEgg", Stage::Sprigo},  {"driftleEgg", Stage::Sprigo},
    {"blobbitEgg", Stage::Sprigo}, {"seedleEgg", Stage::Sprigo},  {"umbnibboEgg", Stage::Sprigo},
    {"nibbo", Stage::Sprigo},      {"jellop", Stage::Sprigo},     {"driftle", Stage::Sprigo},
    {"blobbit", Stage::Sprigo},    {"seedle", Stage::Sprigo},     {"umbnibbo", Stage::Sprigo},

    {"bublet", Stage::Budlet},     {"cornip", Stage::Budlet},     {"fluffin", Stage::Budlet},
    {"doughlet", Stage::Budlet},   {"sproutik", Stage::Budlet},   {"umbublet", Stage::Budlet},

    {"talonet", Stage::Fledgar},   {"shellbur", Stage::Fledgar},  {"sealpup", Stage::Fledgar},
    {"foxelle", Stage::Fledgar},   {"larvel", Stage::Fledgar},    {"ampheel", Stage::Fledgar},
    {"rexling", Stage::Fledgar},   {"dashkit", Stage::Fledgar},   {"umbrik", Stage::Fledgar},
    {"frondi", Stage::Fledgar},    {"plumette", Stage::Fledgar},  {"embrik", Stage::Fledgar},
    {"beetlix", Stage::Fledgar},   {"wingpup", Stage::Fledgar},   {"furlin", Stage::Fledgar},

    {"borrik", Stage::Valorim},    {"kittarn", Stage::Valorim},   {"gryphet", Stage::Valorim},
    {"narwhok", Stage::Valorim},   {"vulpira", Stage::Valorim},   {"wasprix", Stage::Valorim},
    {"snowkin", Stage::Valorim},   {"clawdrak", Stage::Valorim},  {"umbrax", Stage::Valorim},
    {"pridor", Stage::Valorim},    {"pyrowing", Stage::Valorim},  {"skyvern", Stage::Valorim},
    {"glintor", Stage::Valorim},   {"eelsurge", Stage::Valorim},  {"pincerok", Stage::Valorim},
    {"scarabor", Stage::Valorim},  {"hornax", Stage::Valorim},    {"lupendo", Stage::Valorim},
    {"shadeimp", Stage::Valorim},

    {"celestria", Stage::Zephran}, {"tuskhamm", Stage::Zephran},  {"cybrodrak", Stage::Zephran},
    {"blazekit", Stage::Zephran},  {"lycandor", Stage::Zephran},  {"halovant", Stage::Zephran},
    {"umbrochrom", Stage::Zephran}, {"titanscar", Stage::Zephran}, {"chromax", Stage::Zephran},
    {"osseron", Stage::Zephran},

    {"fangmane", Stage::Pinnark},  {"colossab", Stage::Pinnark},  {"paladrak", Stage::Pinnark},
    {"zenithor", Stage::Pinnark},  {"frostlupe", Stage::Pinnark}, {"brastok", Stage::Pinnark},
    {"umbrastok", Stage::Pinnark},
}};

// The order must follow the Stage enum, because a key is found by position and not by name.
constexpr std::array<std::string_view, kStageCount> kStageKeys{
    "sprigo", "budlet", "fledgar", "valorim", "zephran", "pinnark"};

}  // namespace

// Fledgar is number 3 and so reads index 2, "fledgar". There is no range check: the stage must be
// one of the six.
std::string_view stageKey(Stage stage) { return kStageKeys[static_cast<std::size_t>(stageNumber(stage) - 1)]; }

std::optional<Stage> stageFromKey(std::string_view key) {
  // The reverse of stageKey: "budlet" is found at index 1 and gives number 2, Budlet. The match is
  // exact, case included.
  for (std::size_t i = 0; i < kStageKeys.size(); ++i)
    if (kStageKeys[i] == key) return static_cast<Stage>(i + 1);
  return std::nullopt;
}

std::optional<Stage> stageFromNumber(int number) {
  // The check comes before the cast, because a cast alone would accept 0 or 7 and stageKey would
  // then index outside its table.
  if (number < 1 || number > kStageCount) return std::nullopt;
  return static_cast<Stage>(number);
}

std::optional<Stage> stageOf(std::string_view speciesKey) {
  for (const StageRow& row : kStageTable)
    if (row.key == speciesKey) return row.stage;
  return std::nullopt;
}

std::optional<Stage> currentStage() { return stageOf(save::currentSpecies()); }

}  // namespace battle
