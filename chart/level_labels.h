#pragma once
// The level beside a species in the chart: the level at which the stage
// before the species' own is left, read from the evolution thresholds by the
// species' stage. Eggs and babies ("sprigo") show none, and zenithor shows
// the last threshold.
#include <optional>
#include <string_view>

#include "chart/chart_lines.h"

namespace chart {

// "sprigo" 1 ... "pinnark" 6; no value for any other text.
std::optional<int> stageNumber(std::string_view stage);

// The label a species gets on a line that shows levels; no value for a
// species of the first stage or outside the catalogue.
std::optional<int> levelLabelFor(std::string_view speciesKey);

// The label drawn beside a member of the line (none where the line shows
// no levels).
std::optional<int> memberLabel(const ChartLine& line, const ChartMember& member);

}  // namespace chart
