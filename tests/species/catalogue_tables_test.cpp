// The catalogue's key lists, stages, pool ranges, grid layouts and layout tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/growth_stage.h"
#include "species/catalogue.h"
#include "species/species_keys.h"

namespace {

using battle::Stage;
using species::catalogue;

// Checks the species catalogue against fixed counts, positions and edge values, and checks that
// its lists and tables agree with each other. The catalogue is shared and outlives a single test,
// so the fixture builds it again before each one, which also brings back tables that a test has
// dropped. Key lists are matched with the stage lookup, pool ranges are read as positions in the
// opponent list, and the layout tables are held against the full and the egg-free key lists. The
// level thresholds at the end need no build.
class CatalogueTables : public ::testing::Test {
 protected:
  void SetUp() override { species::buildCatalogueForPetScreen(); }
};

TEST_F(CatalogueTables, KnownSpeciesAreTheSixtyNineUniqueStagedKeys) {
  const auto& known = catalogue().knownSpecies;
  ASSERT_EQ(known.size(), 69u);
  EXPECT_EQ(known.front(), "umbublet");
  EXPECT_EQ(known[6], "embrik");
  EXPECT_EQ(known.back(), "tuskhamm");
  // A set drops repeated keys, so an equal size shows that no key occurs twice.
  EXPECT_EQ(std::set<std::string>(known.begin(), known.end()).size(), 69u);
  for (const std::string& key : known) EXPECT_TRUE(battle::stageOf(key).has_value()) << key;
  int eggs = 0;
  for (const std::string& key : known) eggs += species::isEggKey(key);
  EXPECT_EQ(eggs, 6);
}

TEST_F(CatalogueTables, StagesHoldTheirCountsAndNothingElseHasOne) {
  std::map<Stage, int> perStage;
  // Reads the stage without asking whether there is one, so it relies on every known key having a
  // stage, which the test above checks.
  for (std::string_view key : species::kKnownSpeciesOrder) ++perStage[*battle::stageOf(key)];
  // The six counts add up to the 69 known keys. The opponent pool has only 6 of these 12
  // first-stage keys, because the six eggs belong to this stage too.
  EXPECT_EQ(perStage[Stage::Sprigo], 12);
  EXPECT_EQ(perStage[Stage::Budlet], 6);
  EXPECT_EQ(perStage[Stage::Fledgar], 15);
  EXPECT_EQ(perStage[Stage::Valorim], 19);
  EXPECT_EQ(perStage[Stage::Zephran], 10);
  EXPECT_EQ(perStage[Stage::Pinnark], 7);
  // Keys must match exactly: a capital letter, a trailing space or a stage's own name finds
  // nothing.
  for (const char* outside : {"nothing", "Embrik", "", "sprigo", "embrik "}) {
    EXPECT_FALSE(battle::stageOf(outside).has_value()) << outside;
    EXPECT_FALSE(species::isKnownSpecies(outside)) << outside;
  }
  EXPECT_EQ(battle::stageKey(Stage::Zephran), "zephran");
  EXPECT_EQ(battle::stageFromKey("pinnark"), Stage::Pinnark);
  EXPECT_EQ(battle::stageNumber(Stage::Fledgar), 3);
  // Stage numbers run from 1 to 6, so 7 is the first one past the end.
  EXPECT_FALSE(battle::stageFromNumber(7).has_value());
}

TEST_F(CatalogueTables, OpponentPoolRunsInStageOrderWithoutEggs) {
  const auto& pool = catalogue().opponentPool;
  ASSERT_EQ(pool.size(), 63u);
  EXPECT_EQ(std::set<std::string>(pool.begin(), pool.end()).size(), 63u);
  // Positions 1-6 sprigo, 7-12 budlet, 13-27 fledgar, 28-46 valorim, 47-56 zephran, 57-63 pinnark.
  const std::vector<std::pair<int, Stage>> firstOfStage{{1, Stage::Sprigo},   {7, Stage::Budlet},
                                                        {13, Stage::Fledgar}, {28, Stage::Valorim},
                                                        {47, Stage::Zephran}, {57, Stage::Pinnark}};
  for (int position = 1; position <= 63; ++position) {
    Stage expected = Stage::Sprigo;
    // The last start not beyond the position wins, so the starts must be in rising order. Position
    // 30 passes 1, 7, 13 and 28 but not 47, which gives Valorim.
    for (auto [first, stage] : firstOfStage)
      if (position >= first) expected = stage;
    // Positions count from 1 and the vector from 0.
    const std::string& key = pool[static_cast<std::size_t>(position - 1)];
    EXPECT_FALSE(species::isEggKey(key));
    EXPECT_EQ(battle::stageOf(key), expected) << position << " " << key;
  }
  EXPECT_EQ(pool[0], "seedle");
  EXPECT_EQ(pool[62], "zenithor");
}

TEST_F(CatalogueTables, RebuildsKeepEveryListWhereItWas) {
  // These are copies, not references; a reference would follow the rebuild and compare the list
  // with itself.
  const auto known = catalogue().knownSpecies;
  const auto pool = catalogue().opponentPool;
  const auto sequences = catalogue().sequenceData;
  // The address is kept, not the contents, for the check at the end that the entry has not moved.
  const species::SequenceList* embrikBefore = species::sequenceList("embrikSequenceData");
  // Builds twice more on top of the fixture's build. If a build appended instead of replacing, the
  // 69 known keys would have grown to 207.
  species::buildCatalogueForPetScreen();
  species::buildCatalogueForPetScreen();
  EXPECT_EQ(catalogue().knownSpecies, known);
  EXPECT_EQ(catalogue().opponentPool, pool);
  EXPECT_EQ(catalogue().sequenceData.size(), sequences.size());
  for (const auto& [key, list] : sequences) {
    ASSERT_NE(species::sequenceList(key), nullptr) << key;
    EXPECT_EQ(species::sequenceList(key)->size(), list.size()) << key;
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ((*species::sequenceList(key))[i].name, list[i].name);
      EXPECT_EQ((*species::sequenceList(key))[i].frames, list[i].frames) << key << " " << list[i].name;
    }
  }
  // Entries are rewritten in place, so a list read before a rebuild stays valid.
  EXPECT_EQ(species::sequenceList("embrikSequenceData"), embrikBefore);
}

// Both ranges are positions in the opponent pool, counted from 1 with the last one included.
struct PoolCase {
  Stage stage;
  species::PoolRange offline, world;
};

TEST_F(CatalogueTables, PoolRangesByStage) {
  // Offline and world ranges differ for two stages only: Fledgar reaches 41 offline but 22 in the
  // world, and Pinnark starts at 35 offline but at 20 in the world.
  const std::vector<PoolCase> cases{
      {Stage::Sprigo, {1, 11}, {1, 11}},    {Stage::Budlet, {1, 11}, {1, 11}},
      {Stage::Fledgar, {6, 41}, {6, 22}},   {Stage::Valorim, {12, 41}, {12, 41}},
      {Stage::Zephran, {12, 41}, {12, 41}}, {Stage::Pinnark, {35, 41}, {20, 41}},
  };
  for (const PoolCase& c : cases) {
    EXPECT_EQ(species::offlinePoolRange(c.stage), c.offline) << battle::stageKey(c.stage);
    EXPECT_EQ(species::worldPoolRange(c.stage), c.world) << battle::stageKey(c.stage);
  }
  // Offline, a pet of the last stage meets only these fourth-stage species.
  const auto& pool = catalogue().opponentPool;
  const auto range = species::offlinePoolRange(Stage::Pinnark);
  // Only the first position is lowered by one, because the end of an iterator range is left out.
  // 35 to 41 becomes indexes 34 to 40, seven species.
  std::vector<std::string> met(pool.begin() + range.first - 1, pool.begin() + range.last);
  EXPECT_EQ(met, (std::vector<std::string>{"kittarn", "borrik", "gryphet", "wasprix", "snowkin", "lupendo",
                                           "scarabor"}));
  for (const std::string& key : met) EXPECT_EQ(battle::stageOf(key), Stage::Valorim);
}

TEST_F(CatalogueTables, LayoutTablesCoverTheirKeysExactly) {
  const std::set<std::string> all(species::kKnownSpeciesOrder.begin(), species::kKnownSpeciesOrder.end());
  const std::set<std::string> nonEggs(species::kOpponentPoolOrder.begin(), species::kOpponentPoolOrder.end());
  // Gathers a table's keys into a set, so that one comparison finds both a missing key and one too
  // many.
  auto keysOf = [](const species::ValueBySpecies& t) {
    std::set<std::string> keys;
    for (const auto& [k, v] : t) keys.insert(k);
    return keys;
  };
  EXPECT_EQ(keysOf(catalogue().petYBySpecies), all);
  EXPECT_EQ(keysOf(catalogue().scaleBySpecies), all);
  // Eggs have a place and a scale on the pet screen but no portrait or battle rows, so a lookup
  // there must expect no value for them.
  EXPECT_EQ(keysOf(catalogue().portraitXBySpecies), nonEggs);
  EXPECT_EQ(keysOf(catalogue().portraitYBySpecies), nonEggs);
  EXPECT_EQ(keysOf(catalogue().portraitScaleBySpecies), nonEggs);
  EXPECT_EQ(keysOf(catalogue().battleXBySpecies), nonEggs);
}

TEST_F(CatalogueTables, LayoutValuesAtTheirEdges) {
  // pyrowing alone stands above the pet screen's middle.
  for (const auto& [key, y] : catalogue().petYBySpecies)
    EXPECT_EQ(y < 576, key == "pyrowing") << key;
  // The lookup returns an optional; an empty one never equals a number, so a missing row fails
  // here too.
  EXPECT_EQ(species::petYFor("pyrowing"), 476);
  EXPECT_EQ(species::petYFor("jellop"), 741);
  EXPECT_EQ(species::petYFor("seedleEgg"), 676);
  EXPECT_EQ(species::scaleFor("wasprix"), 2.3);
  EXPECT_EQ(species::scaleFor("umbrochrom"), 1);
  EXPECT_EQ(species::portraitXFor("hornax"), 595);
  EXPECT_EQ(species::portraitYFor("wingpup"), 460);
  EXPECT_EQ(species::portraitScaleFor("paladrak"), 0.6);
  EXPECT_EQ(species::portraitScaleFor("kittarn"), 1);
  EXPECT_EQ(species::battleXFor("jellop"), 105.5);
  EXPECT_EQ(species::battleXFor("pyrowing"), 300);
  // The variants keep rows of their own, equal to their base species here.
  EXPECT_EQ(species::petYFor("umbrax"), species::petYFor("hornax"));
  // A table read with a key it lacks gives no value.
  EXPECT_FALSE(species::battleXFor("nibboEgg").has_value());
  EXPECT_FALSE(species::petYFor("nothing").has_value());
}

TEST_F(CatalogueTables, TeardownDropsThePortraitsUntilTheNextBuild) {
  species::dropPortraitTables();
  EXPECT_FALSE(species::portraitXFor("embrik").has_value());
  // Only the portrait tables go; the pet screen's heights can still be read after the drop.
  EXPECT_TRUE(species::petYFor("embrik").has_value());
  species::buildCatalogueForPetScreen();
  EXPECT_EQ(species::portraitXFor("embrik"), 590);
}

TEST_F(CatalogueTables, GridRecordsStackInOneColumnButTheApple) {
  // A new sprite record changes this count and must also fit the grid rules in the loop below.
  EXPECT_EQ(catalogue().spriteOptions.size(), 23u);
  for (const auto& [name, layout] : catalogue().spriteOptions) {
    // A record can hold more than one kind of layout; get_if gives null for another kind, so this
    // also requires each one to be an even grid.
    const auto* grid = std::get_if<species::SpriteOptions>(&layout);
    ASSERT_NE(grid, nullptr) << name;
    if (name == "appleSpriteOptions") {
      EXPECT_EQ(grid->sheetContentHeight, grid->height);  // four frames in one row
    } else {
      // Frames are stacked in one column, so frame height times frame count must fill the sheet.
      // The tolerance is there for heights that are not whole numbers, such as 1558 / 6, about
      // 259.67.
      EXPECT_NEAR(grid->height * grid->numFrames, grid->sheetContentHeight, 1e-9) << name;
    }
    if (name == "appleSpriteOptions" || name == "pizzaSpriteOptions")
      EXPECT_EQ(grid->sheetContentWidth, 0) << name;  // taken from the picture
    else
      EXPECT_EQ(grid->sheetContentWidth, grid->width) << name;
  }
  const auto* halovant = species::spriteOptionsRecord("halovantSpriteOptions");
  ASSERT_NE(halovant, nullptr);
  EXPECT_DOUBLE_EQ(halovant->height, 1558.0 / 6.0);
  EXPECT_DOUBLE_EQ(species::spriteOptionsRecord("lycandorSpriteOptions")->height, 268.5);
  EXPECT_EQ(species::spriteOptionsRecord("appleSpriteOptions")->sheetContentHeight, 168);
  EXPECT_EQ(species::spriteOptionsRecord("nothingSpriteOptions"), nullptr);
}

TEST(EvolutionThresholds, ByStageNumber) {
  // The array counts from 0 but stages from 1: stage 1 reads the first entry, 3, and stage 6 the
  // last, 42.
  EXPECT_EQ(species::VOXALEVELS, (std::array<int, 6>{3, 10, 15, 24, 33, 42}));
  EXPECT_EQ(species::voxaLevelForStage(1), 3);
  EXPECT_EQ(species::voxaLevelForStage(6), 42);
  // 0 and 7 lie just outside the six stages and give no value instead of reading past the array.
  EXPECT_FALSE(species::voxaLevelForStage(0).has_value());
  EXPECT_FALSE(species::voxaLevelForStage(7).has_value());
}

}  // namespace
