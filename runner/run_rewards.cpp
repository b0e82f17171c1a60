/*
 * Works out what a run leaves behind: the happiness after a loss, the stored level value and
 * whether a lost run evolves the pet. The evolution test compares plain arguments with a fixed
 * table, and a second function feeds it from the current slot, so that one has to run after the
 * award is saved.
 */
#include "runner/run_rewards.h"

#include <algorithm>
#include <array>
#include <string>

#include "battle/growth.h"
#include "save/save.h"
#include "species/catalogue.h"

namespace runner {

int happinessAfterLoss(int happiness) {
  if (happiness < 6) return happiness + 1;
  return 6;
}

int time3Value(int finishedLevel) { return finishedLevel == 3 ? 2 : finishedLevel; }

namespace {

struct EvolutionRow {
  battle::Stage stage;
  int thresholdStage;  // index into VOXALEVELS, 1 to 6
  std::vector<std::string_view> species;  // empty: any
  bool needsLevelUp = false;
};

const std::vector<EvolutionRow>& rows() {
  using battle::Stage;
  // Stage::Valorim has two rows, so the species picks the threshold: "pridor" needs the fifth
  // level, the longer list the fourth. A species in neither does not evolve.
  static const std::vector<EvolutionRow> table = {
      {Stage::Sprigo, 1, {}, true},
      {Stage::Budlet, 2, {}},
      {Stage::Fledgar, 3, {}},
      {Stage::Valorim, 4, {"narwhok", "kittarn", "clawdrak", "scarabor", "hornax", "umbrax", "lupendo", "glintor"}},
      {Stage::Valorim, 5, {"pridor"}},
      {Stage::Zephran, 5, {"cybrodrak", "chromax", "umbrochrom", "titanscar", "lycandor"}},
      {Stage::Pinnark, 6, {"brastok", "frostlupe"}},
  };
  return table;
}

}  // namespace

bool dashEvolves(std::optional<battle::Stage> stage, int level, std::string_view species, bool leveledUp) {
  if (!stage) return false;
  // One fully matching row is enough. thresholdStage counts from 1, so 3 reads element 2.
  return std::any_of(rows().begin(), rows().end(), [&](const EvolutionRow& row) {
    return row.stage == *stage && level >= species::VOXALEVELS[static_cast<std::size_t>(row.thresholdStage - 1)] &&
           (row.species.empty() || std::find(row.species.begin(), row.species.end(), species) != row.species.end()) &&
           (!row.needsLevelUp || leveledUp);
  });
}

bool dashEvolutionCheck() {
  return dashEvolves(battle::currentStage(), save::currentSlotInt(save::levelKeys, 0), save::currentSpecies(),
                     battle::getIfLevelUp());
}

}  // namespace runner
