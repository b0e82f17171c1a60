#pragma once
// The evolution chart's fixed data: the fourteen evolution lines as trees of
// species, the fourteen rows of the chart's overview, and the scale at which
// the chart draws each species. A link, and each pair of neighbouring
// members along a bar, is one evolution step of the catalogue; a red link is
// the branch a pet takes instead when its happiness is 2 or less.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace chart {

inline constexpr std::size_t kChartLineCount = 14;

struct ChartMember {
  std::string_view species;
  float offsetX = 0;  // from the horizontal centre of the content
  float y = 0;        // in the scroll content, downward from its top
};

struct ChartLink {
  int from = 0;  // member numbers, counted from 1: the earlier stage ...
  int to = 0;    // ... and the later one
  bool unhappy = false;  // drawn red
};

struct ChartLine {
  std::string_view title;
  std::span<const ChartMember> members;
  std::span<const ChartLink> links;  // empty on a bar line
  bool hasBar = false;
  bool showLevels = false;
};

// Lines 1 to 14 in row order (entry 0 is line 1).
const std::array<ChartLine, kChartLineCount>& chartLines();

// The species of each overview row's root sprite, in row order.
extern const std::array<std::string_view, kChartLineCount> chartLineRoots;

// One overview row: rows 1 to 6 read a species name and a blank followed by
// the string table's word for family; rows 7 to 14 are fixed English texts
// ending in a blank. `global` names the row as the chart's globals do.
struct ChartRow {
  std::string_view text;  // the whole text, or the part before the word for family
  bool followedByFamily = false;
  std::string_view global;
};
extern const std::array<ChartRow, kChartLineCount> chartRows;

// The chart's sprite scale of a species (both directions); no value for a
// key that no line holds.
std::optional<float> chartSpriteScale(std::string_view speciesKey);

}  // namespace chart
