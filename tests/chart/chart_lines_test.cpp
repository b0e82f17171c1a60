// The chart's fixed lines against the catalogue: every link and every pair
// of neighbours along a bar is a real evolution step, the red links are
// exactly the happiness <= 2 branches, every species stands in one line, and
// the level labels follow the stage rule with its listed exceptions.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "chart/chart_lines.h"
#include "chart/level_labels.h"
#include "species/next_forms.h"
#include "species/species_keys.h"

namespace {

using chart::ChartLine;
using chart::chartLines;

// The happiness values handed to nextFormOf: 2 is the highest that still takes the unhappy branch,
// and 6 is well clear of it.
constexpr double kHappy = 6, kUnhappy = 2;

// Makes one comparable key of a step, used both in the failure traces and in the sets of red steps
// and unhappy branches.
std::string stepText(std::string_view from, std::string_view to) {
  return std::string(from) + " -> " + std::string(to);
}

// One drawn step: a link, or two neighbours along a bar.
struct DrawnStep {
  std::string_view from, to;
  bool red;
};

// Turns both ways of drawing a line into one list of steps. A bar of n members gives n - 1 steps,
// none of them red, so DASHKIT with two members gives one. Links number their members from 1,
// hence the - 1 on both ends.
std::vector<DrawnStep> drawnSteps(const ChartLine& line) {
  std::vector<DrawnStep> steps;
  if (line.hasBar) {
    for (std::size_t i = 1; i < line.members.size(); ++i)
      steps.push_back({line.members[i - 1].species, line.members[i].species, false});
  }
  for (const chart::ChartLink& link : line.links)
    steps.push_back({line.members[static_cast<std::size_t>(link.from - 1)].species,
                     line.members[static_cast<std::size_t>(link.to - 1)].species, link.unhappy});
  return steps;
}

TEST(ChartLines, EveryLinkAndBarNeighbourIsAnEvolutionStepOfTheCatalogue) {
  std::set<std::string> redSteps;
  for (const ChartLine& line : chartLines()) {
    SCOPED_TRACE(std::string(line.title));
    // Holds when exactly one of the two is present, so it also rejects a line with neither a bar
    // nor links.
    EXPECT_TRUE(line.hasBar != !line.links.empty()) << "a line is drawn with a bar or with links, not both";
    for (const chart::ChartLink& link : line.links) {
      // These stop the test at once, because drawnSteps uses the link numbers as indices into the
      // members.
      ASSERT_GE(link.from, 1);
      ASSERT_LE(static_cast<std::size_t>(link.to), line.members.size());
    }
    for (const DrawnStep& step : drawnSteps(line)) {
      SCOPED_TRACE(stepText(step.from, step.to));
      // Checked before any form is looked up, so a step drawn from a final form fails here with
      // its own message.
      ASSERT_TRUE(species::hasNextForm(step.from)) << "a drawn step from a species that does not evolve";
      const auto happyForm = species::nextFormOf(step.from, kHappy);
      const auto unhappyForm = species::nextFormOf(step.from, kUnhappy);
      if (step.red) {
        // The branch taken instead when the pet has been kept unhappy.
        EXPECT_EQ(unhappyForm, step.to);
        // Without this, a red link would also pass for a species whose next form is the same
        // whatever its happiness.
        EXPECT_NE(happyForm, step.to);
        redSteps.insert(stepText(step.from, step.to));
      } else {
        EXPECT_EQ(happyForm, step.to);
      }
    }
  }
  // And every unhappy branch of the catalogue is drawn red somewhere.
  std::set<std::string> branches;
  // Built from the catalogue alone, without looking at the chart. Comparing the two sets then
  // catches both a branch the chart leaves out and a red link the catalogue does not know.
  for (std::string_view key : species::kKnownSpeciesOrder)
    if (species::hasNextForm(key) && species::nextFormOf(key, kUnhappy) != species::nextFormOf(key, kHappy))
      branches.insert(stepText(key, species::nextFormOf(key, kUnhappy)));
  EXPECT_EQ(redSteps, branches);
  // Pins the number as well, so that two empty sets could not pass as equal.
  EXPECT_EQ(branches.size(), 7u);
}

TEST(ChartLines, LinkedLinesAreTreesFromTheirFirstMember) {
  for (const ChartLine& line : chartLines()) {
    if (line.hasBar) continue;
    SCOPED_TRACE(std::string(line.title));
    // One slot more than there are members, so that the links' numbers, which start at 1, index it
    // directly; slot 0 stays unused.
    std::vector<int> incoming(line.members.size() + 1, 0);
    for (const chart::ChartLink& link : line.links) {
      // Since y grows along each link, no chain of links can return to its start. Together with
      // one incoming link for every member but the first, this means that each member is reached
      // from member 1 by exactly one path.
      EXPECT_LT(line.members[static_cast<std::size_t>(link.from - 1)].y,
                line.members[static_cast<std::size_t>(link.to - 1)].y)
          << "a link runs down the page";
      ++incoming[static_cast<std::size_t>(link.to)];
    }
    EXPECT_EQ(incoming[1], 0);
    for (std::size_t m = 2; m <= line.members.size(); ++m) EXPECT_EQ(incoming[m], 1) << "member " << m;
  }
}

TEST(ChartLines, EverySpeciesStandsInOneLineAndZenithorEndsTwo) {
  std::map<std::string, int> seen;
  for (const ChartLine& line : chartLines())
    for (const chart::ChartMember& member : line.members) ++seen[std::string(member.species)];
  for (std::string_view key : species::kKnownSpeciesOrder) {
    SCOPED_TRACE(std::string(key));
    // Eggs are not drawn. The lookup uses count() because operator[] would add an entry for the
    // egg and spoil the size check after the loop.
    if (species::isEggKey(key)) {
      EXPECT_EQ(seen.count(std::string(key)), 0u);
      continue;
    }
    // A species that no line holds reads as 0 here and fails.
    EXPECT_EQ(seen[std::string(key)], key == "zenithor" ? 2 : 1);
    EXPECT_TRUE(chart::chartSpriteScale(key).has_value()) << "no chart scale";
  }
  // Catches the opposite case: a chart member whose key is not in the catalogue would add an entry
  // that the loop above never visits.
  EXPECT_EQ(seen.size(), species::kOpponentPoolCount);
  EXPECT_EQ(chartLines()[0].members.back().species, "skyvern");
  EXPECT_EQ(chartLines()[1].members.back().species, "zenithor");
}

TEST(ChartLines, BarLinesStandEveryMember200ApartFromY300) {
  // The distance from the first member to the last, by title. JELLOP's seven members stand at y
  // 300 to 1500, which gives 6 x 200 = 1200. A bar line missing from this table makes at() throw
  // and fails the test.
  const std::map<std::string_view, float> barLength{
      {"JELLOP", 1200}, {"UMBRIK", 1000}, {"DASHKIT", 200}, {"REXLING", 600}, {"KITTARN", 200},
      {"SHELLBUR", 200}, {"SEALPUP", 400}, {"TALONET", 200}, {"FOXELLE", 200}, {"LARVEL", 200}};
  for (const ChartLine& line : chartLines()) {
    if (!line.hasBar) continue;
    SCOPED_TRACE(std::string(line.title));
    for (std::size_t i = 0; i < line.members.size(); ++i) {
      EXPECT_EQ(line.members[i].offsetX, 0);
      EXPECT_EQ(line.members[i].y, 300 + 200 * static_cast<float>(i));
    }
    EXPECT_EQ(line.members.back().y - line.members.front().y, barLength.at(line.title));
  }
}

TEST(ChartLines, OverviewRowsOpenTheirLinesFromTheirRoots) {
  for (std::size_t i = 0; i < chart::kChartLineCount; ++i) {
    const ChartLine& line = chartLines()[i];
    SCOPED_TRACE(std::string(line.title));
    bool rootIsMember = false;
    // The root may be any member, not just the first, so the whole line is searched.
    for (const chart::ChartMember& member : line.members) rootIsMember |= member.species == chart::chartLineRoots[i];
    EXPECT_TRUE(rootIsMember);
    // The first six rows carry the family suffix, UMBRIK at index 5 being the last of them.
    EXPECT_EQ(chart::chartRows[i].followedByFamily, i < 6);
    EXPECT_EQ(chart::chartRows[i].text.back(), ' ');
  }
  // The UMBRIK row shows umbrik, the third member of a line that begins with umbnibbo.
  EXPECT_EQ(chart::chartLineRoots[5], "umbrik");
  EXPECT_EQ(chartLines()[5].members[2].species, "umbrik");
  EXPECT_EQ(chartLines()[5].members[0].species, "umbnibbo");
}

TEST(ChartLines, ScalesAreThoseOfTheChartAndNoneForOtherKeys) {
  struct Case {
    std::string_view key;
    float scale;
  };
  for (const Case& c : {Case{"embrik", 0.5f}, {"glintor", 0.45f}, {"zenithor", 0.4f}, {"brastok", 0.35f},
                        {"scarabor", 0.33f}, {"nibbo", 0.3f}, {"umbrastok", 0.25f}, {"chromax", 0.23f},
                        {"pyrowing", 0.2f}}) {
    // The fallback of -1 matches no listed scale, so a key without a scale fails as a mismatch and
    // names the key.
    EXPECT_FLOAT_EQ(chart::chartSpriteScale(c.key).value_or(-1), c.scale) << c.key;
  }
  EXPECT_FALSE(chart::chartSpriteScale("nibboEgg"));
  EXPECT_FALSE(chart::chartSpriteScale("nothing"));
}

TEST(ChartLevelLabels, StageNumbersAndTheRuleForEachStage) {
  EXPECT_EQ(chart::stageNumber("sprigo"), 1);
  EXPECT_EQ(chart::stageNumber("pinnark"), 6);
  // Keys are matched with their case, and an unknown or empty key gives no stage instead of stage
  // 0.
  EXPECT_FALSE(chart::stageNumber("Sprigo"));
  EXPECT_FALSE(chart::stageNumber(""));
  struct Case {
    std::string_view species;
    std::optional<int> label;
  };
  // One species of each stage, then the exception and keys outside the catalogue.
  for (const Case& c : {Case{"nibbo", std::nullopt}, {"bublet", 3}, {"embrik", 10}, {"hornax", 15}, {"chromax", 24},
                        {"brastok", 33}, {"zenithor", 42}, {"nibboEgg", std::nullopt}, {"nothing", std::nullopt}}) {
    EXPECT_EQ(chart::levelLabelFor(c.species), c.label) << c.species;
  }
}

// Every label of every line, as the chart shows them ("-" for none).
TEST(ChartLevelLabels, EveryLineShowsTheListedLabels) {
  // Labels stand in the order of the line's members, so a member added, removed or moved must be
  // changed here too.
  const std::map<std::string_view, std::vector<std::string>> expected{
      {"NIBBO", {"-", "3", "10", "10", "15", "15", "24", "24", "33", "42", "15", "15"}},
      {"JELLOP", {"-", "3", "10", "15", "24", "33", "42"}},
      {"BLOBBIT", {"-", "3", "10", "15", "15", "24", "33"}},
      {"DRIFTLE", {"-", "3", "10", "15", "15", "24"}},
      {"SEEDLE", {"-", "3", "10", "10", "15", "15", "33"}},
      {"UMBRIK", {"-", "3", "10", "15", "24", "33"}},
      {"DASHKIT", {"10", "24"}},
      {"REXLING", {"10", "15", "24", "33"}},
      {"KITTARN", {"-", "-"}},
      {"SHELLBUR", {"-", "-"}},
      {"SEALPUP", {"-", "-", "-"}},
      {"TALONET", {"-", "-"}},
      {"FOXELLE", {"-", "-"}},
      {"LARVEL", {"-", "-"}},
  };
  for (const ChartLine& line : chartLines()) {
    std::vector<std::string> shown;
    for (const chart::ChartMember& member : line.members) {
      // memberLabel is given the line as well as the member, so this covers what the chart shows
      // in that line, where levelLabelFor knows the species alone.
      const auto label = chart::memberLabel(line, member);
      shown.push_back(label ? std::to_string(*label) : "-");
    }
    EXPECT_EQ(shown, expected.at(line.title)) << line.title;
  }
}

}  // namespace
