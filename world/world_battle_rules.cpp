// The world battle's numbers and tables, free of the screen.
#include <algorithm>
#include <array>
#include <string_view>

#include "battle/fight/battle_rules.h"
#include "world/loc_save.h"
#include "world/world_battle.h"

namespace world {
namespace {

using battle::Stage;

// One way to evolve: the stage must be equal and the level at least the row's. Shorter species
// lists leave their remaining places empty.
struct EvolutionRow {
  Stage stage;
  int level;
  std::array<std::string_view, 8> species;  // empty: any species
};

// The world's own evolution levels: pridor waits for 33, and the last
// stage's two need no partner.
constexpr std::array<EvolutionRow, 7> kEvolutionRows{{
    {Stage::Sprigo, 3, {}},
    {Stage::Budlet, 10, {}},
    {Stage::Fledgar, 15, {}},
    {Stage::Valorim, 24, {"narwhok", "kittarn", "clawdrak", "scarabor", "hornax", "umbrax", "lupendo", "glintor"}},
    {Stage::Valorim, 33, {"pridor"}},
    {Stage::Zephran, 33, {"cybrodrak", "chromax", "umbrochrom", "titanscar", "lycandor"}},
    {Stage::Pinnark, 42, {"brastok", "frostlupe"}},
}};

bool rowTakes(const EvolutionRow& row, std::string_view species) {
  // Only the first place decides whether the row is open to any species, so a list must be filled
  // from the front.
  if (row.species.front().empty()) return true;
  return std::find(row.species.begin(), row.species.end(), species) != row.species.end();
}

// The three rows together hold each area of worldAreas once. An area left out here would send a
// blackout to kBlackOutFallback when no rest centre is recorded.
struct TownOfArea {
  std::string_view restCentre;
  std::array<std::string_view, 11> areas;
};

// The startHouse (where no battle starts) belongs to town1 with its start room.
constexpr std::array<TownOfArea, 3> kTowns{{
    {"town1Heal", {"startRoom", "startHouse", "town1", "town1Mart", "town1Heal", "route1", "lab1"}},
    {"town2Heal",
     {"town2", "town2Heal", "town2Mart", "town2Building1", "town2Building2", "caveEnterance", "cave", "maze", "route3",
      "route3House1", "route3House2"}},
    {"town3Heal", {"town3", "town3House1", "town3House2", "town3Heal", "town3Mart"}},
}};

}  // namespace

std::pair<int, int> worldOpponentPoolRange(std::optional<Stage> ownStage) {
  switch (ownStage.value_or(Stage::Sprigo)) {
    // Both ends count, so {6, 22} offers 17 opponents and {20, 41} offers 22. Other stages share
    // the offline battle's range.
    case Stage::Fledgar: return {6, 22};
    case Stage::Pinnark: return {20, 41};
    default: return battle::opponentPoolRange(ownStage);
  }
}

double worldStartHealth(double stored) { return std::max(stored, 1.0); }

bool worldEvolutionPasses(std::optional<Stage> stage, int level, const std::string& species, bool leveledUp) {
  if (!stage) return false;
  // Several rows may share a stage, so a failed row only moves the search on. A kittarn in Valorim
  // passes at 24, while a pridor fails there and passes from 33. A Sprigo at level 5 still fails
  // if it has not just levelled up.
  for (const auto& row : kEvolutionRows) {
    if (row.stage != *stage || level < row.level || !rowTakes(row, species)) continue;
    if (row.stage == Stage::Sprigo && !leveledUp) continue;
    return true;
  }
  return false;
}

std::string blackOutRestCentre() {
  if (auto centre = lastRestCenter()) return *centre;
  // For example, a saved "cave" leads to "town2Heal".
  if (auto area = savedArea()) {
    for (const auto& town : kTowns)
      if (std::find(town.areas.begin(), town.areas.end(), *area) != town.areas.end()) return std::string(town.restCentre);
  }
  return kBlackOutFallback;
}

}  // namespace world
