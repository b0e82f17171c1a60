#pragma once
// The content of the runner: the chains of segments of levels 1 to 3. Each
// step adds one to the run's segmentCount, sets the segment's tier and lays
// out its pieces, unless the run is over; then the chain ends. Level 1's
// chain runs on its blocks (a chain block arms the next step 3000 ms after
// it was made); levels 2 and 3 arm each next step 3000 ms after the last.
#include "runner/run_scene.h"

namespace runner {

// Called once per run when the pet's entry glide ends.
void startLevelScript(RunRecord& run);

// Lays out segment `segment` of `level` at once (the step's pieces alone: no
// tier, no count, no next step). Level 1's chain pieces arm nothing here.
void layOutSegment(RunRecord& run, int level, int segment);

}  // namespace runner
