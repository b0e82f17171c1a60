// setNewZindle and canVOXAVOLVE on the current slot, with the partner rule
// for brastok and frostlupe.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/storage/storage.h"
#include "save/save.h"
#include "species/next_forms.h"
#include "tests/support/harness.h"

namespace {

// Runs the evolution calls against save stores that are loaded for each test, then reads the
// outcome from four places: the slots in memory, finalSave.txt, the console lines and the alerts.
// A test first makes a pet current with currentPet, adds partners with put, and only then calls
// the rule, which takes no arguments and finds the pet through the stores. Besides the stores, the
// tests share the global showDNAAlert, which decides whether the missing-partner note may still
// appear.
class EvolutionRule : public test::HarnessTest {
 protected:
  void SetUp() override {
    save::loadStores(documents());
    species::showDNAAlert = false;  // as a pet-screen build leaves it
    // Cleared last, so that lines printed while the stores load cannot satisfy a later printed()
    // check.
    clearConsole();
  }
  void TearDown() override { save::resetStores(); }

  // Puts a pet into a slot and makes it the current one.
  void currentPet(int slot, const std::string& species, int level, int happiness = 6) {
    // The slot number also indexes the key tables directly. The default happiness of 6 is above 2,
    // so a branching species takes its happy form unless a test says otherwise.
    save::setSaveArray("save", slot);
    put(slot, species);
    save::setSaveArray(save::levelKeys[slot], level);
    save::setSaveArray(save::happinessKeys[slot], happiness);
  }
  static void put(int slot, const std::string& species) { save::setSaveArray(save::speciesKeys[slot], species); }
  static std::string speciesIn(int slot) { return save::slotString(save::speciesKeys[slot], "?"); }
  // The main save as written to disk, read back from the file.
  std::string speciesOnDisk(int slot) const {
    engine::storage::flushPendingWrites();  // the game's writes still waiting land first
    std::ifstream in(documents() / "finalSave.txt");
    // With exceptions off, a missing or broken file parses to a discarded value; value() then
    // throws on it, so the test fails instead of reading a default.
    const auto record = nlohmann::json::parse(in, nullptr, false);
    return record.value(save::speciesKeys[slot], std::string("?"));
  }
};

TEST_F(EvolutionRule, SetNewZindleStoresTheNextFormAndTouchesNothingElse) {
  struct Case {
    std::string species;
    int happiness;
    std::string stored;
  };
  // Happiness 2 and 3 are the two sides of embrik's branch. brastok becomes zenithor although no
  // partner was put into a slot, so the partner rule plays no part in this call.
  const std::vector<Case> cases{
      {"embrik", 2, "snowkin"},    {"embrik", 3, "hornax"},      {"wingpup", 0, "shadeimp"},
      {"celestria", 6, "celestria"}, {"zenithor", 6, "shadeimp"}, {"nibboEgg", 6, "shadeimp"},
      {"nothing", 6, "shadeimp"},  {"brastok", 6, "zenithor"},   {"Embrik", 1, "shadeimp"},
  };
  for (const Case& c : cases) {
    currentPet(5, c.species, 17, c.happiness);
    save::setSaveArray(save::expKeys[5], 250);
    save::setSaveArray(save::hungerKeys[5], 4);
    species::setNewZindle();
    EXPECT_EQ(speciesIn(5), c.stored) << c.species << " at happiness " << c.happiness;
    EXPECT_EQ(speciesOnDisk(5), c.stored) << c.species;
    // The line names the species before the change: embrik at happiness 2 prints embrik, though
    // snowkin is stored.
    EXPECT_TRUE(printed("setNewZindle newVOXAName " + c.species));
    EXPECT_EQ(save::slotInt(save::levelKeys[5], -1), 17);
    EXPECT_EQ(save::slotInt(save::expKeys[5], -1), 250);
    EXPECT_EQ(save::slotInt(save::hungerKeys[5], -1), 4);
    EXPECT_EQ(save::slotInt(save::happinessKeys[5], -1), c.happiness);
  }
}

TEST_F(EvolutionRule, MayEvolveByTheTable) {
  const std::map<std::string, bool> answers{
      {"nibbo", true},     {"bublet", true},   {"hornax", true},    {"cybrodrak", true},
      {"celestria", false}, {"skyvern", false}, {"osseron", false}, {"zenithor", false},
      {"seedleEgg", false}, {"nothing", false}, {"Hornax", false},
  };
  for (const auto& [species, answer] : answers) {
    currentPet(1, species, 50);
    EXPECT_EQ(species::canVOXAVOLVE(), answer) << species;
  }
  EXPECT_TRUE(alerts().empty());
}

TEST_F(EvolutionRule, PartnerInTwoSlotsTheHighestIsGivenUpAtTheLastThreshold) {
  currentPet(2, "brastok", 45);
  put(3, "frostlupe");
  put(7, "frostlupe");
  // More than a question: at this level a true answer also empties the partner's slot. Levels 45
  // and 42 do so and 38 does not.
  EXPECT_TRUE(species::canVOXAVOLVE());
  EXPECT_EQ(speciesIn(7), "nothing");
  EXPECT_EQ(speciesOnDisk(7), "nothing");
  EXPECT_EQ(speciesIn(3), "frostlupe");
  EXPECT_EQ(speciesIn(2), "brastok");  // the evolution itself is the cut-scene's
  EXPECT_TRUE(printed("looking for frostlupe To DNA VOXAvolve"));
  EXPECT_TRUE(printed("found DNA"));
  EXPECT_TRUE(printed("frostlupe Erased For DNA"));
  int looked = 0;
  // Whole lines are compared, so the line that names frostlupe is not counted.
  for (const std::string& line : consoleLines()) looked += line == "looking for DNA";
  EXPECT_EQ(looked, 16);
  EXPECT_TRUE(alerts().empty());
}

TEST_F(EvolutionRule, PartnerBelowTheLastThresholdIsKept) {
  currentPet(1, "brastok", 38);
  put(3, "frostlupe");
  EXPECT_TRUE(species::canVOXAVOLVE());
  EXPECT_EQ(speciesIn(3), "frostlupe");
  EXPECT_FALSE(printed("frostlupe Erased For DNA"));
}

TEST_F(EvolutionRule, FrostlupeTakesTheBrastokOfAnotherSlot) {
  currentPet(9, "frostlupe", 42);
  put(16, "brastok");
  EXPECT_TRUE(species::canVOXAVOLVE());
  EXPECT_EQ(speciesIn(16), "nothing");
  EXPECT_TRUE(printed("looking for brastok To DNA VOXAvolve"));
  EXPECT_TRUE(printed("Brastok Erased For DNA"));
}

TEST_F(EvolutionRule, NoPartnerShowsTheNoteOncePerBuild) {
  currentPet(1, "frostlupe", 50);
  put(4, "nothing");  // an emptied slot is no partner
  EXPECT_FALSE(species::canVOXAVOLVE());
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].title, "VOXA-R9");
  EXPECT_EQ(alerts()[0].message, "frostlupe Can DNA VOXAvolve But There Is No brastok.");
  EXPECT_EQ(alerts()[0].buttons, (std::vector<std::string>{"OK"}));
  // Closes the first note, so the empty list checked below means that no second one appeared.
  EXPECT_TRUE(pressAlertButton("OK"));

  // Asking again in the same build, as either species, shows nothing.
  EXPECT_FALSE(species::canVOXAVOLVE());
  // This overwrites the frostlupe in slot 1, so brastok has no partner either.
  currentPet(1, "brastok", 50);
  EXPECT_FALSE(species::canVOXAVOLVE());
  EXPECT_TRUE(alerts().empty());

  // The next build lets it show again.
  species::showDNAAlert = false;
  EXPECT_FALSE(species::canVOXAVOLVE());
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].message, "Brastok Can DNA VOXAvolve But There Is No Frostlupe.");
}

}  // namespace
