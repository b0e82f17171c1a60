#pragma once
// When each segment of a level's chain runs and which experience tier it
// sets. The scripts lay out their pieces on these steps; the run's end hands
// the tier in force to the EXP award, so the tier a run earns is the one of
// the last segment it reached.
#include <optional>
#include <vector>

#include "battle/growth_stage.h"

namespace runner {

// The chain's fixed interval; the pieces' own times are divided by the run's
// speed factor, this one is not.
inline constexpr double kSegmentMs = 3000;
// Level 1's segment 6 lays its pieces out this long after its step.
inline constexpr double kLevel1Segment6DelayMs = 2500;
inline constexpr int kLastLevel = 3;

struct SegmentStep {
  int segment = 0;     // 1 for the first step after the start piece
  double atMs = 0;     // from startLevelScript
  std::optional<battle::Stage> tier{};  // none: the tier in force stays
  bool finishBox = false;               // the segment brings the finish box
  friend bool operator==(const SegmentStep&, const SegmentStep&) = default;
};

// Every step of the level's chain in order (level 1 for any number but 2 and 3).
const std::vector<SegmentStep>& levelSteps(int level);

// The tier in force once `segmentsReached` steps have run (0: the start tier).
battle::Stage tierAfter(int level, int segmentsReached);

}  // namespace runner
