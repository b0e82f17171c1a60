/*
 * Builds each level's list of steps, with their times, tiers and finish box, and looks up the tier
 * reached; the lists are built on the first call and then shared.
 */
#include "runner/level_plan.h"

namespace runner {
namespace {

using battle::Stage;
constexpr auto S = Stage::Sprigo;
constexpr auto F = Stage::Fledgar;
constexpr auto V = Stage::Valorim;
constexpr auto Z = Stage::Zephran;

std::vector<SegmentStep> level1() {
  // Each step comes 3000 ms after the previous segment's chain piece; segment
  // 6 makes its chain piece 2500 ms after its step, so everything after it
  // runs 2500 ms later.
  const std::optional<Stage> tiers[] = {{}, {}, {}, S, S, S, S, S, V, V, {}, {}};
  std::vector<SegmentStep> steps;
  double at = 0;
  for (int k = 1; k <= 12; ++k) {
    at += kSegmentMs;
    // Carried on in at: step 6 is at 18000, step 7 at 23500 instead of 21000, and step 12 at
    // 38500.
    if (k == 7) at += kLevel1Segment6DelayMs;
    steps.push_back({.segment = k, .atMs = at, .tier = tiers[k - 1], .finishBox = k == 11});
  }
  return steps;
}

std::vector<SegmentStep> byThree(std::vector<std::optional<Stage>> tiers) {
  std::vector<SegmentStep> steps;
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    steps.push_back({.segment = k, .atMs = kSegmentMs * k, .tier = tiers[i], .finishBox = i + 1 == tiers.size()});
  }
  return steps;
}

}  // namespace

const std::vector<SegmentStep>& levelSteps(int level) {
  static const auto one = level1();
  static const auto two = byThree({{}, {}, S, S, S, F, F, F, V, V, Z, {}});
  static const auto three = byThree({S, S, F, F, V, V, V, V, Z, Z, {}});
  return level == 2 ? two : level == 3 ? three : one;
}

// The last tier set at or before the given segment wins. For level 2 and 6 segments, step 5 leaves
// Sprigo and step 6 sets Fledgar, which is returned; a step without a tier changes nothing.
battle::Stage tierAfter(int level, int segmentsReached) {
  Stage tier = Stage::Sprigo;
  for (const auto& step : levelSteps(level)) {
    if (step.segment > segmentsReached) break;
    if (step.tier) tier = *step.tier;
  }
  return tier;
}

}  // namespace runner
