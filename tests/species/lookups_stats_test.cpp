// Lookups by species key with their sharing rules and fallbacks, and the
// stat records with the tuning the battles rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/growth_stage.h"
#include "species/catalogue.h"
#include "species/lookups.h"
#include "species/sheet_registry.h"
#include "species/species_keys.h"

namespace {

// Checks which shared record each lookup hands out, then whether the numbers in those records keep
// battles within a set number of hits. The sheet modules and the catalogue are built once for the
// suite, and the tests only read them. The small helpers fetch the expected record straight from
// its table, so a lookup can be compared with it by address. The later tests pass statsAtLevel
// through damageOfHit and hitsToEmpty, which repeat the battle's arithmetic for two equal pets.
class Lookups : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    species::loadSheetModulesFrom(VOXA_DEFAULT_ASSET_DIR);
    species::buildCatalogueForPetScreen();
  }
  // The key must have a module of its own; umbrax has none and is asked for as hornax.
  static const species::SheetLayout& moduleLayout(const std::string& key) {
    return species::ownSheetModule(key)->layout();
  }
  static const species::SheetLayout& gridLayout(const std::string& record) {
    return species::catalogue().spriteOptions.at(record);
  }
  // sequenceList gives null for a variant such as umbrax, so only a key with its own list may be
  // passed.
  static const species::SequenceList& list(const std::string& key) {
    return *species::sequenceList(key + "SequenceData");
  }
  static const species::StatBlock& base(const std::string& stem) {
    return species::catalogue().speciesStats.at(stem + "Stats");
  }
  static const species::StatBlock& gain(const std::string& stem) {
    return species::catalogue().speciesLevelAdd.at(stem + "LevelAdd");
  }
};

// Layout, sequences and stats are held as pointers because sharing is what is checked: two
// separate records with equal numbers must not pass as one.
struct Expected {
  std::string key, path;
  const species::SheetLayout* layout;
  const species::SequenceList* sequences;
  const species::StatBlock* base;
  const species::StatBlock* gain;
};

TEST_F(Lookups, KeysReadTheirOwnOrSharedRecords) {
  // Each column can come from a different species. umbrax has its own image and base stats but
  // hornax's layout, sequences and gains, while rexling borrows only dashkit's base stats.
  const std::vector<Expected> cases{
      {"hornax", "imageSheets/hornaxSprite.png", &moduleLayout("hornax"), &list("hornax"), &base("hornax"), &gain("hornax")},
      {"umbrax", "imageSheets/umbraxSprite.png", &moduleLayout("hornax"), &list("hornax"), &base("umbrax"), &gain("hornax")},
      {"umbrochrom", "imageSheets/umbrochromSprite.png", &moduleLayout("chromax"), &list("chromax"), &base("umbrochrom"), &gain("chromax")},
      {"umbrastok", "imageSheets/umbrastokSprite.png", &moduleLayout("umbrastok"), &list("umbrastok"), &base("umbrastok"), &gain("brastok")},
      {"umbnibbo", "imageSheets/umbnibboSprite.png", &gridLayout("nibboSpriteOptions"), &list("nibbo"), &base("umbnibbo"), &gain("nibbo")},
      {"umbublet", "imageSheets/umbubletSprite.png", &gridLayout("bubletSpriteOptions"), &list("bublet"), &base("umbublet"), &gain("bublet")},
      {"umbrik", "imageSheets/umbrikSprite.png", &gridLayout("embrikSpriteOptions"), &list("embrik"), &base("umbrik"), &gain("embrik")},
      {"umbnibboEgg", "imageSheets/umbnibboEggSprite.png", &gridLayout("eggSpriteOptions"), &list("egg"), &base("egg"), &gain("egg")},
      {"seedleEgg", "imageSheets/seedleEggSprite.png", &gridLayout("seedleEggSpriteOptions"), &list("seedleEgg"), &base("egg"), &gain("egg")},
      {"rexling", "imageSheets/rexlingSprite.png", &moduleLayout("rexling"), &list("rexling"), &base("dashkit"), &gain("rexling")},
      {"glintor", "imageSheets/glintorSprite.png", &species::glintorSprite().layout(), &list("glintor"), &base("glintor"), &gain("glintor")},
      {"lycandor", "imageSheets/lycandorSprite.png", &gridLayout("lycandorSpriteOptions"), &list("lycandor"), &base("lycandor"), &gain("lycandor")},
      // Outside the catalogue: a whole shadeimp, case included.
      {"Embrik", "imageSheets/shadeimpSprite.png", &moduleLayout("shadeimp"), &list("shadeimp"), &base("shadeimp"), &gain("shadeimp")},
      {"nothing", "imageSheets/shadeimpSprite.png", &moduleLayout("shadeimp"), &list("shadeimp"), &base("shadeimp"), &gain("shadeimp")},
      {"../../etc/passwd", "imageSheets/shadeimpSprite.png", &moduleLayout("shadeimp"), &list("shadeimp"), &base("shadeimp"), &gain("shadeimp")},
  };
  for (const Expected& e : cases) {
    EXPECT_EQ(species::sheetPathFor(e.key), e.path) << e.key;
    EXPECT_EQ(&species::sheetOptionsFor(e.key), e.layout) << e.key;
    EXPECT_EQ(&species::sequenceDataFor(e.key), e.sequences) << e.key;
    EXPECT_EQ(&species::baseStatsFor(e.key), e.base) << e.key;
    EXPECT_EQ(&species::levelAddFor(e.key), e.gain) << e.key;
  }
  // The stage pair is a key of the stat lookups only.
  EXPECT_EQ(&species::baseStatsFor("sprigo"), &base("sprigo"));
  EXPECT_EQ(&species::levelAddFor("sprigo"), &gain("sprigo"));
  EXPECT_EQ(species::sheetPathFor("sprigo"), "imageSheets/shadeimpSprite.png");
}

TEST_F(Lookups, EveryKeyHasItsOwnImageAndALayout) {
  std::set<std::string> paths;
  for (std::string_view key : species::kKnownSpeciesOrder) {
    paths.insert(species::sheetPathFor(key));
    const species::SheetLayout& layout = species::sheetOptionsFor(key);
    // A grid layout states its frame count and a packed sheet lists its frames. std::get throws on
    // the wrong kind, so the kind is tested first.
    const bool grid = std::holds_alternative<species::SpriteOptions>(layout);
    const int frames = grid ? std::get<species::SpriteOptions>(layout).numFrames
                            : static_cast<int>(std::get<species::PackedSheet>(layout).frames.size());
    EXPECT_GT(frames, 0) << key;
  }
  // The set drops repeats, so two keys sharing an image, or one falling back to shadeimp's, would
  // not add to the count.
  EXPECT_EQ(paths.size(), 69u);
}

TEST_F(Lookups, RecordCounts) {
  EXPECT_EQ(species::catalogue().speciesStats.size(), 64u);
  EXPECT_EQ(species::catalogue().speciesLevelAdd.size(), 59u);
  EXPECT_EQ(species::catalogue().speciesStats.count("rexlingStats"), 0u);
  for (const char* variant : {"umbnibbo", "umbublet", "umbrik", "umbrax", "umbrochrom", "umbrastok"})
    EXPECT_EQ(species::catalogue().speciesLevelAdd.count(std::string(variant) + "LevelAdd"), 0u) << variant;
  // Stats grow in a straight line from level 0: level 10 adds ten gains to the base, not nine.
  const species::StatBlock at10 = species::statsAtLevel("embrik", 10);
  EXPECT_DOUBLE_EQ(at10.speed, base("embrik").speed + 10 * gain("embrik").speed);
  EXPECT_DOUBLE_EQ(at10.HP, base("embrik").HP + 10 * gain("embrik").HP);
}

// The battles' damage step, as the offline battle computes it, to check the
// stage pair against: both fighters use the "sprigo" records at their own
// levels.
double stageDamageFactor(battle::Stage s) {
  static const double factors[] = {2.3, 2.5, 3, 3.5, 4, 4.5};
  return factors[battle::stageNumber(s) - 1];
}

// An unlisted value counts as 1, the same as 10, so no shake and the weakest shake hit equally
// hard.
double powerUpMultiplier(int powerValue) {
  switch (powerValue) {
    case 10: return 1;
    case 20: return 1.2;
    case 40: return 1.6;
    case 60: return 2;
    case 80: return 2.2;
    case 100: return 2.5;
    default: return 1;  // 0: no shake yet; and every foe
  }
}

int damageOfHit(int level, battle::Stage stage, int powerValue) {
  const species::StatBlock p = species::statsAtLevel("sprigo", level);
  const double m = stageDamageFactor(stage);
  // From stage 4 on, the divisor doubles, which halves the damage before rounding and the minimum
  // are applied.
  const double k = battle::stageNumber(stage) >= 4 ? 10 : 5;
  const double attack = level * m;
  const double power = p.power * powerUpMultiplier(powerValue) * m;
  // The stage factor m stands twice above and twice below the line and cancels out. What remains
  // is level * p.power * multiplier * 170 / (p.defence * k * p.HP), so the stage matters only
  // through k.
  const double damage = attack * power / (p.defence * m * k) / (p.HP * m) * 170;
  // Rounds half up, then lifts weak hits to 25. That minimum is what caps a fight at seven hits.
  return std::max(25, static_cast<int>(std::floor(damage + 0.5)));
}

int hitsToEmpty(int damage) {
  // The bar drains in whole steps of 2.125, 80 of them to 170. A hit of 25 takes 12 steps, or
  // 25.5, and 170 / 25.5 rounds up to 7 hits. A hit of 82 takes 39 steps and needs 3 hits; one of
  // 83 takes 40 and would need only 2.
  const double drainPerHit = std::ceil(damage / 2.125) * 2.125;
  return static_cast<int>(std::ceil(170 / drainPerHit));
}

TEST_F(Lookups, EqualPetsNeedThreeToSevenHits) {
  for (int stageNumber = 1; stageNumber <= 6; ++stageNumber) {
    const battle::Stage stage = *battle::stageFromNumber(stageNumber);
    for (int level = 1; level <= 100; ++level)
      for (int powerValue : {0, 10, 20, 40, 60, 80, 100}) {
        const int hits = hitsToEmpty(damageOfHit(level, stage, powerValue));
        EXPECT_GE(hits, 3) << battle::stageKey(stage) << " level " << level << " power " << powerValue;
        EXPECT_LE(hits, 7) << battle::stageKey(stage) << " level " << level << " power " << powerValue;
      }
  }
  // A full shake hits harder than none, so the shake phase matters.
  EXPECT_LT(hitsToEmpty(damageOfHit(12, battle::Stage::Fledgar, 100)),
            hitsToEmpty(damageOfHit(12, battle::Stage::Fledgar, 0)));
}

TEST_F(Lookups, StagePairKeepsDefenceAndHPAboveZero) {
  // Both values are divisors in damageOfHit, where a zero would give a result that cannot be
  // turned into an int.
  for (int level = 1; level <= 100; ++level) {
    const species::StatBlock p = species::statsAtLevel("sprigo", level);
    EXPECT_GT(p.defence, 0) << level;
    EXPECT_GT(p.HP, 0) << level;
  }
}

TEST_F(Lookups, SpeciesStatsArePositiveAndGrowByStage) {
  for (std::string_view key : species::kKnownSpeciesOrder)
    for (int level : {1, 50, 100}) {
      // Growth is linear in the level, so values above zero at 1 and 100 are above zero in
      // between.
      const species::StatBlock s = species::statsAtLevel(key, level);
      EXPECT_GT(s.speed, 0) << key;
      EXPECT_GT(s.power, 0) << key;
      EXPECT_GT(s.defence, 0) << key;
      EXPECT_GT(s.HP, 0) << key;
    }
  // A fresh form outruns its first-stage ancestor at the threshold it evolved at.
  EXPECT_GT(species::statsAtLevel("bublet", 3).speed, species::statsAtLevel("nibbo", 3).speed);
  EXPECT_GT(species::statsAtLevel("brastok", 33).HP, species::statsAtLevel("chromax", 33).HP);
}

}  // namespace
