#pragma once
// What a run's end writes besides the EXP award, and the runner's own
// evolution test after a lost run.
#include <optional>
#include <string_view>

#include "battle/growth_stage.h"

namespace runner {

// Happiness after a lost run: one more below 6, a stored value above 6
// (after a pizza) comes down to 6.
int happinessAfterLoss(int happiness);

// The value stored under "time3" after a finished run: the level, except
// that level 3 stores 2.
int time3Value(int finishedLevel);

// Whether a lost run evolves the pet: by its stage, its level and species
// after the award, and the level-up flag (needed by the first stage only).
// No partner pet is looked for.
bool dashEvolves(std::optional<battle::Stage> stage, int level, std::string_view species, bool leveledUp);

// The same on the current slot (stage, level and species read from the main
// save, the flag from the growth state).
bool dashEvolutionCheck();

}  // namespace runner
