#pragma once
// The world's step on every frame, and the grass encounters.
//
// The step orders a move on every walking frame; a move under way ignores
// further orders, so the player goes one tile per 200 ms. Each order writes
// the misc store; the save layer skips unchanged bytes.
#include "engine/input/events.h"

namespace world {

inline constexpr double kEncounterCheckMs = 200;
inline constexpr int kEncounterDrawMax = 200;
inline constexpr int kEncounterThreshold = 185;  // 16 chances in 200

void worldStep(const engine::FrameEvent& event);
void runEncounterChecks();
void checkGrassEncounter();

}  // namespace world
