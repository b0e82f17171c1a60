// The care actions' pure tables and rules: the per-species offsets, the
// feeding table and the stats panel's bars, names and label sizes.
#include <gtest/gtest.h>

#include <string>

#include "care/care_layout_tables.h"
#include "care/feeding_rules.h"
#include "care/stats_panel_rules.h"
#include "species/species_keys.h"

namespace {

using care::FeedingField;
using care::FeedingReaction;
using care::FeedingValues;
using care::Food;

// The counts and the loop complete each other: a count catches an extra name in a table, and the
// loop catches a species that a table leaves out, with the key printed on failure.
TEST(CareLayoutTables, EveryTableNamesExactlyTheSixtyThreeSpecies) {
  EXPECT_EQ(care::foodXSpeciesCount(), 63);
  EXPECT_EQ(care::foodYSpeciesCount(), 63);
  EXPECT_EQ(care::poopYSpeciesCount(), 63);
  EXPECT_EQ(care::poopXOffsetSpeciesCount(), 63);
  for (std::string_view key : species::kOpponentPoolOrder) {
    EXPECT_TRUE(care::foodXNames(key)) << key;
    EXPECT_TRUE(care::foodYNames(key)) << key;
    EXPECT_TRUE(care::poopYNames(key)) << key;
    EXPECT_TRUE(care::poopXOffsetNames(key)) << key;
  }
}

TEST(CareLayoutTables, SampledValues) {
  struct Row {
    const char* key;
    // poopX is the gap between the pet's side and the dropping. A negative gap pulls the dropping
    // in towards the pet, as with shadeimp's -200.
    double foodX, foodY, poopY, poopX;
  };
  const Row rows[] = {
      {"embrik", 140, 680, 200, 0},      {"lupendo", 30, 710, 200, -100}, {"shadeimp", 120, 700, 200, -200},
      {"eelsurge", 100, 750, 200, -50},  {"furlin", 80, 740, 250, 0},     {"celestria", 140, 720, 260, 40},
      {"brastok", 50, 720, 250, -50},    {"cornip", 140, 700, 200, 30},   {"osseron", 80, 740, 260, -50},
      {"doughlet", 120, 700, 200, -20},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(care::foodXFor(r.key), r.foodX) << r.key;
    EXPECT_EQ(care::foodYFor(r.key), r.foodY) << r.key;
    EXPECT_EQ(care::poopYOffsetFor(r.key), r.poopY) << r.key;
    EXPECT_EQ(care::poopXOffsetFor(r.key), r.poopX) << r.key;
  }
  // A key no table names (an egg, or a damaged save) still gets a value.
  EXPECT_EQ(care::foodXFor("nibboEgg"), 140);
  // Each table has its own fallback, and it need not be a neutral 0: an unknown key gets a
  // dropping gap of 40, the same as celestria's, where embrik has 0.
  EXPECT_EQ(care::poopXOffsetFor("no such key"), 40);
}

// Every row of the feeding table, with its neighbours at the edges.
TEST(FeedingTable, EveryRow) {
  using F = FeedingField;
  struct Row {
    const char* what;
    Food food;
    // Filled by position, and the four values are all plain numbers, so a swapped pair would still
    // compile. Keep to the order given here.
    FeedingValues before;  // hunger, happiness, pizzas, sick
    FeedingValues after;
    FeedingReaction reaction;
    // Compared as a list, so the order of the writes counts as well as which fields are written. A
    // refusal writes only Sick, while an eaten apple writes PizzaCount and Happiness too although
    // neither changes.
    std::vector<FeedingField> writes;
  };
  // Hunger is first raised to at least 0, so an apple at -3 gives 1. A pizza at 8 comes down to 6
  // and counts as over-feeding, but a refused apple at 9 leaves the 9 alone. A pizza adds 1 to
  // happiness up to 7 in a normal meal, yet only up to 6 when over-feeding: 5 becomes 6 and 6
  // stays.
  const Row rows[] = {
      {"apple at 0", Food::Apple, {0, 3, 2, 4}, {1, 3, 2, 4}, FeedingReaction::Eats, {F::Hunger, F::PizzaCount, F::Happiness}},
      {"apple at 4", Food::Apple, {4, 7, 0, 1}, {5, 7, 0, 1}, FeedingReaction::Eats, {F::Hunger, F::PizzaCount, F::Happiness}},
      {"apple at 5 fills and cures the counter", Food::Apple, {5, 2, 3, 4}, {6, 2, 3, 0}, FeedingReaction::Eats,
       {F::Sick, F::Hunger, F::PizzaCount, F::Happiness}},
      {"apple at 6 is refused", Food::Apple, {6, 2, 3, 4}, {6, 2, 3, 0}, FeedingReaction::Refuses, {F::Sick}},
      {"apple at 9 is refused", Food::Apple, {9, 2, 3, 4}, {9, 2, 3, 0}, FeedingReaction::Refuses, {F::Sick}},
      {"pizza at 0", Food::Pizza, {0, 0, 0, 2}, {2, 1, 1, 2}, FeedingReaction::Eats, {F::Hunger, F::PizzaCount, F::Happiness}},
      {"pizza at 4", Food::Pizza, {4, 6, 5, 0}, {6, 7, 6, 0}, FeedingReaction::Eats, {F::Hunger, F::PizzaCount, F::Happiness}},
      {"pizza at 3, happiness 7 stays", Food::Pizza, {3, 7, 1, 0}, {5, 7, 2, 0}, FeedingReaction::Eats,
       {F::Hunger, F::PizzaCount, F::Happiness}},
      {"pizza at 5", Food::Pizza, {5, 6, 0, 0}, {6, 7, 1, 0}, FeedingReaction::Eats, {F::Hunger, F::PizzaCount, F::Happiness}},
      {"pizza at 5, happiness 7 stays", Food::Pizza, {5, 7, 0, 0}, {6, 7, 1, 0}, FeedingReaction::Eats,
       {F::Hunger, F::PizzaCount, F::Happiness}},
      {"pizza at 6 over-feeds", Food::Pizza, {6, 5, 2, 1}, {6, 6, 3, 2}, FeedingReaction::EatsThenSick,
       {F::Hunger, F::Sick, F::PizzaCount, F::Happiness}},
      {"pizza at 6, happiness 6 stays", Food::Pizza, {6, 6, 0, 0}, {6, 6, 1, 1}, FeedingReaction::EatsThenSick,
       {F::Hunger, F::Sick, F::PizzaCount, F::Happiness}},
      {"pizza at 8 comes down to 6", Food::Pizza, {8, 0, 0, 0}, {6, 1, 1, 1}, FeedingReaction::EatsThenSick,
       {F::Hunger, F::Sick, F::PizzaCount, F::Happiness}},
      {"no food is refused", Food::Nothing, {2, 2, 2, 2}, {2, 2, 2, 0}, FeedingReaction::Refuses, {F::Sick}},
      {"a damaged negative hunger counts as 0", Food::Apple, {-3, 1, 1, 1}, {1, 1, 1, 1}, FeedingReaction::Eats,
       {F::Hunger, F::PizzaCount, F::Happiness}},
  };
  // The rules work on values alone and touch no save file, so the rows are independent and need no
  // set-up between them.
  for (const Row& r : rows) {
    const care::FeedingOutcome out = care::feedingOutcome(r.food, r.before);
    EXPECT_EQ(out.after, r.after) << r.what;
    EXPECT_EQ(out.reaction, r.reaction) << r.what;
    EXPECT_EQ(out.writes, r.writes) << r.what;
  }
}

TEST(FeedingTable, FoodNames) {
  EXPECT_EQ(care::foodFromName("apple"), Food::Apple);
  EXPECT_EQ(care::foodFromName("pizza"), Food::Pizza);
  EXPECT_EQ(care::foodFromName("nothing"), Food::Nothing);
  // Names match by exact case. Anything unrecognised becomes Food::Nothing, which the feeding
  // table refuses.
  EXPECT_EQ(care::foodFromName("Apple"), Food::Nothing);
  EXPECT_EQ(care::foodName(Food::Pizza), "pizza");
}

TEST(StatsPanelRules, NamesAndTheirSizes) {
  // Some species are shown under a spelling that differs from their key, and others, such as
  // embrik, pass through unchanged. The displayed name must therefore not be used to look a
  // species up.
  EXPECT_EQ(care::statsDisplayName("cornip"), "cronip");
  EXPECT_EQ(care::statsDisplayName("pincerok"), "pincerek");
  EXPECT_EQ(care::statsDisplayName("zenithor"), "zenithar");
  EXPECT_EQ(care::statsDisplayName("embrik"), "embrik");
  EXPECT_EQ(care::statsNameFontSize("colossab"), 18);
  // The size does not follow from the length of the name: umbrastok and titanscar both have nine
  // letters but get 24 and 30, and the shorter colossab gets 18.
  EXPECT_EQ(care::statsNameFontSize("umbrastok"), 24);
  EXPECT_EQ(care::statsNameFontSize("titanscar"), 30);
  // titanscar keeps the font size of 30 and is narrowed by its scale instead, while colossab has a
  // smaller font and full scale. The two adjustments are separate.
  EXPECT_EQ(care::statsNameScale("titanscar"), 0.9f);
  EXPECT_EQ(care::statsNameScale("colossab"), 1.0f);
}

TEST(StatsPanelRules, LabelSizesByLanguage) {
  struct Row {
    const char* code;
    float row, bar;
  };
  // German is matched as "ge". The codes "de", "GE" and the empty one fall back to 19 and 35, the
  // same sizes as English, so matching is exact and an unknown language still gets usable labels.
  const Row rows[] = {{"en", 19, 35}, {"fr", 17, 35}, {"ge", 10, 30}, {"it", 19, 30}, {"sp", 15, 25},
                      {"po", 15, 35}, {"ch", 19, 35}, {"ja", 19, 35}, {"ko", 19, 35}, {"", 19, 35},
                      {"de", 19, 35}, {"GE", 19, 35}};
  for (const Row& r : rows) {
    // The extra parentheses are needed: without them the macro would split its arguments at the
    // comma inside the braces.
    EXPECT_EQ(care::statsLabelSizes(r.code), (care::StatsLabelSizes{r.row, r.bar})) << r.code;
  }
}

TEST(StatsPanelRules, StatsRoundHalvesUpward) {
  EXPECT_EQ(care::roundStat(12.5), 13);
  EXPECT_EQ(care::roundStat(12.49), 12);
  EXPECT_EQ(care::roundStat(7.0), 7);
  // A half goes towards the larger number, so -0.5 gives 0, where std::round would go away from
  // zero and give -1.
  EXPECT_EQ(care::roundStat(-0.5), 0);
}

TEST(StatsPanelRules, PointBarsReachTheirTargetInTwentyTwoFrames) {
  // Each point is worth a sixth of the full 170, so 3 points give 85. The entry for 7 repeats 170
  // because the bar is capped at 6 points, although happiness itself can reach 7.
  const float expected[] = {0, 170.f / 6, 340.f / 6, 85, 680.f / 6, 850.f / 6, 170, 170};
  for (int v = 0; v <= 7; ++v) {
    care::BarGrowth bar(care::pointsBarTarget(v), true);
    EXPECT_FLOAT_EQ(bar.target(), expected[v]) << v;
    int frames = 0;
    while (bar.step()) ++frames;
    // The growth takes the same 22 steps whatever the target, so a longer bar grows faster. With a
    // target of 0 the first step() already returns false and no frame is counted.
    EXPECT_EQ(frames, v == 0 ? 0 : 22) << v;
    EXPECT_FLOAT_EQ(bar.grown(), expected[v]) << v;
  }
  // A negative value from a damaged save must not give a bar of negative length.
  EXPECT_EQ(care::pointsBarTarget(-4), 0);
}

TEST(StatsPanelRules, HealthBarTargetsAndColours) {
  struct Row {
    int health;
    engine::Color colour;
  };
  const engine::Color red{1, 0, 0, 1}, amber{1, 0.8f, 0, 1}, green{0, 1, 0, 1};
  // Health is used as the bar's length without scaling. Unlike the points bars it is not capped at
  // 170: a health of 200 grows to 200.
  const Row rows[] = {{0, red}, {20, red}, {34, red}, {50, amber}, {85, amber}, {120, green}, {170, green}, {200, green}};
  for (const Row& r : rows) {
    care::BarGrowth bar(care::healthBarTarget(r.health), false);
    int frames = 0;
    while (bar.step()) ++frames;
    EXPECT_EQ(frames, r.health == 0 ? 0 : 22) << r.health;
    EXPECT_FLOAT_EQ(bar.grown(), static_cast<float>(r.health)) << r.health;
    // The colour is taken from the grown length, not from the health value. The rows put the
    // change from red to amber between 34 and 50, and from amber to green between 85 and 120.
    EXPECT_EQ(care::healthBarColour(bar.grown()), r.colour) << r.health;
  }
  // Growing to 120 the bar passes through red and amber on its way.
  care::BarGrowth bar(120, false);
  bar.step();
  EXPECT_EQ(care::healthBarColour(bar.grown()), red);
  // With the single step above this makes nine of the 22 steps. The colour has to be asked for
  // again as the bar grows, because one chosen from the final 120 would be green from the start.
  for (int i = 0; i < 8; ++i) bar.step();
  EXPECT_EQ(care::healthBarColour(bar.grown()), amber);
}

}  // namespace
