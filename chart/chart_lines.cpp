/*
 * Holds the evolution chart's content as constant tables, which the chart screen reads and draws.
 * A line joins its members to either a set of links or a bar. The line table, the root list and
 * the row texts are parallel arrays: the screen builds each row from the last two by one index and
 * opens the line at the same place, so a reorder must touch all three. Scales are kept apart by
 * species key, so zenithor, which stands on two lines, has one scale.
 */
#include "chart/chart_lines.h"

namespace chart {
namespace {

// Bar lines stand every member on the centre, 200 apart from y 300.
constexpr ChartMember onBar(std::string_view species, int number) {
  // Number 1 gives 100 + 200 = 300 and number 7 gives 1500. Numbers must rise in array order,
  // because the bar runs from the first member's y to the last one's.
  return {species, 0, 100.0f + 200.0f * static_cast<float>(number)};
}

// Line 1 is placed by hand from its third member on.
constexpr auto kNibbo = std::to_array<ChartMember>({
    {"nibbo", 0, 300},      {"bublet", 0, 500},     {"ampheel", 150, 700},  {"embrik", -150, 700},
    {"hornax", -220, 900},  {"snowkin", -110, 900}, {"chromax", -320, 1100}, {"osseron", -210, 1100},
    {"brastok", -270, 1300}, {"zenithor", -270, 1500}, {"eelsurge", 110, 900}, {"skyvern", 220, 900},
});
// Each number is a place in the member array above, so inserting a member shifts the numbers of
// those after it. {2, 3, true} is the red link from bublet to ampheel. The drawing code subtracts
// 1 and indexes directly, so the numbers here must lie within 1 to 12.
constexpr auto kNibboLinks = std::to_array<ChartLink>({
    {1, 2}, {2, 3, true}, {2, 4}, {4, 5}, {4, 6, true}, {5, 7}, {5, 8, true}, {7, 9}, {9, 10}, {3, 11}, {3, 12, true},
});

constexpr auto kJellop = std::to_array<ChartMember>({
    onBar("jellop", 1), onBar("cornip", 2), onBar("furlin", 3), onBar("lupendo", 4),
    onBar("lycandor", 5), onBar("frostlupe", 6), onBar("zenithor", 7),
});

constexpr auto kBlobbit = std::to_array<ChartMember>({
    {"blobbit", 0, 300},    {"doughlet", 0, 500},  {"beetlix", 0, 700},    {"scarabor", -100, 900},
    {"pincerok", 100, 900}, {"titanscar", 0, 1100}, {"colossab", 0, 1300},
});
// Member 5, pincerok, has no link onward: the red branch ends there, and titanscar is reached from
// scarabor.
constexpr auto kBlobbitLinks = std::to_array<ChartLink>({{1, 2}, {2, 3}, {3, 4}, {3, 5, true}, {4, 6}, {6, 7}});

constexpr auto kDriftle = std::to_array<ChartMember>({
    {"driftle", 0, 300}, {"fluffin", 0, 500}, {"wingpup", 0, 700},
    {"glintor", -100, 900}, {"shadeimp", 100, 900}, {"halovant", 0, 1100},
});
constexpr auto kDriftleLinks = std::to_array<ChartLink>({{1, 2}, {2, 3}, {3, 4}, {3, 5, true}, {4, 6}});

constexpr auto kSeedle = std::to_array<ChartMember>({
    {"seedle", 0, 300},     {"sproutik", 0, 500},  {"plumette", 100, 700}, {"frondi", -100, 700},
    {"pyrowing", 100, 900}, {"pridor", -100, 900}, {"fangmane", -100, 1100},
});
// The red branch comes first here: plumette is member 3 and leads to pyrowing, while frondi,
// member 4, leads through pridor to fangmane.
constexpr auto kSeedleLinks = std::to_array<ChartLink>({{1, 2}, {2, 3, true}, {2, 4}, {3, 5}, {4, 6}, {6, 7}});

constexpr auto kUmbrik = std::to_array<ChartMember>({
    onBar("umbnibbo", 1), onBar("umbublet", 2), onBar("umbrik", 3),
    onBar("umbrax", 4), onBar("umbrochrom", 5), onBar("umbrastok", 6),
});
constexpr auto kDashkit = std::to_array<ChartMember>({onBar("dashkit", 1), onBar("blazekit", 2)});
constexpr auto kRexling = std::to_array<ChartMember>({
    onBar("rexling", 1), onBar("clawdrak", 2), onBar("cybrodrak", 3), onBar("paladrak", 4),
});
constexpr auto kKittarn = std::to_array<ChartMember>({onBar("kittarn", 1), onBar("celestria", 2)});
constexpr auto kShellbur = std::to_array<ChartMember>({onBar("shellbur", 1), onBar("borrik", 2)});
constexpr auto kSealpup = std::to_array<ChartMember>({onBar("sealpup", 1), onBar("narwhok", 2), onBar("tuskhamm", 3)});
constexpr auto kTalonet = std::to_array<ChartMember>({onBar("talonet", 1), onBar("gryphet", 2)});
constexpr auto kFoxelle = std::to_array<ChartMember>({onBar("foxelle", 1), onBar("vulpira", 2)});
constexpr auto kLarvel = std::to_array<ChartMember>({onBar("larvel", 1), onBar("wasprix", 2)});

// The spans only point at the arrays, so those must have static storage, as they do at namespace
// scope.
constexpr ChartLine linked(std::string_view title, std::span<const ChartMember> members,
                           std::span<const ChartLink> links) {
  return {title, members, links, false, true};
}
constexpr ChartLine barred(std::string_view title, std::span<const ChartMember> members, bool showLevels) {
  return {title, members, {}, true, showLevels};
}

// Row n opens entry n - 1. A fifteenth entry would not compile, but a missing one would, leaving
// an empty line at the end.
constexpr std::array<ChartLine, kChartLineCount> kLines{
    linked("NIBBO", kNibbo, kNibboLinks),
    barred("JELLOP", kJellop, true),
    linked("BLOBBIT", kBlobbit, kBlobbitLinks),
    linked("DRIFTLE", kDriftle, kDriftleLinks),
    linked("SEEDLE", kSeedle, kSeedleLinks),
    barred("UMBRIK", kUmbrik, true),
    barred("DASHKIT", kDashkit, true),
    barred("REXLING", kRexling, true),
    barred("KITTARN", kKittarn, false),
    barred("SHELLBUR", kShellbur, false),
    barred("SEALPUP", kSealpup, false),
    barred("TALONET", kTalonet, false),
    barred("FOXELLE", kFoxelle, false),
    barred("LARVEL", kLarvel, false),
};

// The span lets groups of 1 to 29 keys share one array.
struct ScaleGroup {
  float scale;
  std::span<const std::string_view> species;
};
constexpr auto kScale050 = std::to_array<std::string_view>({"embrik", "skyvern", "umbrik"});
constexpr auto kScale045 = std::to_array<std::string_view>({"glintor"});
constexpr auto kScale040 = std::to_array<std::string_view>({
    "ampheel", "blazekit", "blobbit", "borrik", "celestria", "clawdrak", "colossab", "cybrodrak",
    "dashkit", "driftle", "fangmane", "foxelle", "gryphet", "jellop", "kittarn", "larvel",
    "narwhok", "paladrak", "rexling", "sealpup", "shadeimp", "shellbur", "snowkin", "talonet",
    "tuskhamm", "umbrax", "vulpira", "wasprix", "zenithor",
});
constexpr auto kScale035 = std::to_array<std::string_view>({
    "brastok", "bublet", "frostlupe", "halovant", "hornax", "lupendo", "lycandor", "umbublet", "wingpup",
});
constexpr auto kScale033 = std::to_array<std::string_view>({"doughlet", "scarabor"});
constexpr auto kScale030 = std::to_array<std::string_view>({
    "beetlix", "cornip", "eelsurge", "fluffin", "furlin", "nibbo", "pincerok", "umbnibbo",
});
constexpr auto kScale025 = std::to_array<std::string_view>({"umbrastok"});
constexpr auto kScale023 = std::to_array<std::string_view>({
    "chromax", "frondi", "osseron", "plumette", "pridor", "seedle", "sproutik", "titanscar", "umbrochrom",
});
constexpr auto kScale020 = std::to_array<std::string_view>({"pyrowing"});

constexpr auto kScales = std::to_array<ScaleGroup>({
    {0.5f, kScale050}, {0.45f, kScale045}, {0.4f, kScale040}, {0.35f, kScale035}, {0.33f, kScale033},
    {0.3f, kScale030}, {0.25f, kScale025}, {0.23f, kScale023}, {0.2f, kScale020},
});

}  // namespace

const std::array<ChartLine, kChartLineCount>& chartLines() { return kLines; }

// Kept by hand rather than taken from each line's first member: the sixth entry, umbrik, stands
// third on its line.
const std::array<std::string_view, kChartLineCount> chartLineRoots{
    "nibbo", "jellop", "blobbit", "driftle", "seedle", "umbrik", "dashkit",
    "rexling", "kittarn", "shellbur", "sealpup", "talonet", "foxelle", "larvel",
};

// rowText appends the word for family directly, so the trailing blank is what separates the two.
const std::array<ChartRow, kChartLineCount> chartRows{{
    {"Nibbo ", true, "embrikLine"},
    {"Jellop ", true, "furlinLine"},
    {"Blobbit ", true, "beetlixLine"},
    {"Driftle ", true, "wingpupLine"},
    {"Seedle ", true, "seedleLine"},
    {"Umbrik ", true, "umbrikLine"},
    {"Dashkit Family ", false, "dashkitLine"},
    {"Rexling Family ", false, "rexlingLine"},
    {"Kittarn Family ", false, "kittarnLine"},
    {"Shellbur Family ", false, "shellburLine"},
    {"Sealpup Family ", false, "sealpupLine"},
    {"Talonet Family ", false, "talonetLine"},
    {"Foxelle Family ", false, "foxelleLine"},
    {"Larvel Family ", false, "larvelLine"},
}};

// The first match in table order wins: zenithor passes the 0.5 and 0.45 groups and gets 0.4. A key
// listed in two groups would take the earlier one's scale.
std::optional<float> chartSpriteScale(std::string_view speciesKey) {
  for (const ScaleGroup& group : kScales)
    for (std::string_view key : group.species)
      if (key == speciesKey) return group.scale;
  // newChartSprite then falls back to scale 1, at least twice that of any listed species, so a new
  // member needs an entry in one of the groups.
  return std::nullopt;
}

}  // namespace chart
