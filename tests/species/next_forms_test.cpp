// Next forms and the may-evolve table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "species/next_forms.h"
#include "species/species_keys.h"

namespace {

// Checks the evolution table by itself, with plain keys and happiness values and no save or
// catalogue to set up. nextFormOf gives an answer for final, egg and unknown keys too, so its
// result alone does not tell whether a species evolves; hasNextForm does. The last test runs
// through the known species and uses both, together with the battle stages, to show that the table
// leads forward.
struct Branch {
  std::string species, happyForm, unhappyForm;
};

TEST(NextForms, BranchingSpeciesTakeTheirUnhappyFormAtTwoOrLess) {
  const std::vector<Branch> branches{
      {"bublet", "embrik", "ampheel"},   {"sproutik", "frondi", "plumette"}, {"embrik", "hornax", "snowkin"},
      {"ampheel", "eelsurge", "skyvern"}, {"wingpup", "glintor", "shadeimp"}, {"beetlix", "scarabor", "pincerok"},
      {"hornax", "chromax", "osseron"},
  };
  for (const Branch& b : branches) {
    // 3 and 2 are the two sides of the limit, 7 and 0 lie further out: bublet gives embrik at 3
    // and ampheel at 2.
    EXPECT_EQ(species::nextFormOf(b.species, 3), b.happyForm) << b.species;
    EXPECT_EQ(species::nextFormOf(b.species, 7), b.happyForm) << b.species;
    EXPECT_EQ(species::nextFormOf(b.species, 2), b.unhappyForm) << b.species;
    EXPECT_EQ(species::nextFormOf(b.species, 0), b.unhappyForm) << b.species;
  }
  // A species without an unhappy form ignores happiness.
  EXPECT_EQ(species::nextFormOf("nibbo", 0), "bublet");
  EXPECT_EQ(species::nextFormOf("brastok", 1), "zenithor");
  EXPECT_EQ(species::nextFormOf("frostlupe", 6), "zenithor");
}

TEST(NextForms, FinalsKeepTheirFormAndEverythingElseBecomesShadeimp) {
  for (const char* final : {"skyvern", "eelsurge", "snowkin", "shadeimp", "pincerok", "pyrowing", "borrik",
                            "gryphet", "vulpira", "wasprix", "celestria", "tuskhamm", "colossab", "fangmane"}) {
    EXPECT_EQ(species::nextFormOf(final, 6), final);
    EXPECT_FALSE(species::hasNextForm(final)) << final;
  }
  // osseron and zenithor are reached by evolving, yet they give shadeimp as an egg or an unknown
  // key does, unlike the finals above, which return themselves.
  for (const char* none : {"nibboEgg", "umbnibboEgg", "jellopEgg", "driftleEgg", "blobbitEgg", "seedleEgg",
                           "osseron", "halovant", "blazekit", "paladrak", "umbrastok", "zenithor", "nothing",
                           "Embrik", ""}) {
    EXPECT_EQ(species::nextFormOf(none, 6), "shadeimp") << none;
    EXPECT_FALSE(species::hasNextForm(none)) << none;
  }
}

TEST(NextForms, EveryNextFormIsACatalogueSpeciesOfALaterStage) {
  int evolving = 0;
  for (std::string_view key : species::kKnownSpeciesOrder) {
    if (!species::hasNextForm(key)) continue;
    ++evolving;
    // 0 and 6 reach both sides of a branch.
    for (double happiness : {0.0, 6.0}) {
      const std::string_view next = species::nextFormOf(key, happiness);
      // Asserted first, because the stage of next is dereferenced below and needs a known species.
      ASSERT_TRUE(species::isKnownSpecies(next)) << key;
      const int from = battle::stageNumber(*battle::stageOf(key));
      const int to = battle::stageNumber(*battle::stageOf(next));
      // The partner evolution stays in the last stage.
      if (species::evolutionPartnerOf(key)) {
        EXPECT_EQ(to, from) << key;
      } else {
        // With each plain step strictly later among the stages, no chain of them can loop.
        EXPECT_GT(to, from) << key;
      }
    }
  }
  // 41 plain evolutions and the two partner evolutions.
  EXPECT_EQ(evolving, 43);
  EXPECT_EQ(species::evolutionPartnerOf("brastok"), "frostlupe");
  EXPECT_EQ(species::evolutionPartnerOf("frostlupe"), "brastok");
  EXPECT_FALSE(species::evolutionPartnerOf("zenithor").has_value());
}

}  // namespace
