// Animation sequence lists: every creature answers the eight names, frames
// stay within their sheets, and the lists show the poses they are meant to.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "species/catalogue.h"
#include "species/data/sheet_layouts.h"
#include "species/lookups.h"
#include "species/sheet_registry.h"
#include "species/species_keys.h"

namespace {

using species::AnimationSequence;
using species::SequenceList;

// Checks the animation lists against the sheets they play from. Tests get a species' list from
// sequenceDataFor and a sequence from find, then compare frames, times and loop counts. posesOf
// turns a module species' frame numbers back into pose names, so those lists are judged by what
// they show, while grid lists are compared by frame number. The names here drive the loops over
// the creatures, and their order counts: the numbered lists further down are matched to them by
// position.
const std::vector<std::string> kEightNames{"standing", "happy",   "walking", "eating",
                                           "pooping",  "refuse",  "attack",  "wounded"};

// Gives a pointer into the list, or null when the name is absent; case counts. Callers that
// dereference it at once rely on the name being there, which the first test checks for every known
// key.
const AnimationSequence* find(const SequenceList& list, const std::string& name) {
  for (const AnimationSequence& s : list)
    if (s.name == name) return &s;
  return nullptr;
}

// Frames are numbered from 1, so this count is also the highest number a sequence may use.
int framesOfLayout(const species::SheetLayout& layout) {
  if (const auto* packed = std::get_if<species::PackedSheet>(&layout)) return static_cast<int>(packed->frames.size());
  return std::get<species::SpriteOptions>(layout).numFrames;
}

class Sequences : public ::testing::Test {
 protected:
  // Runs once for the suite; posesOf needs both the modules and the catalogue's lists.
  static void SetUpTestSuite() {
    species::loadSheetModulesFrom(VOXA_DEFAULT_ASSET_DIR);
    species::buildCatalogueForPetScreen();
  }
  // The poses that a sequence of a module species shows.
  static std::vector<std::string> posesOf(const std::string& key, const std::string& sequence) {
    // umbrax and umbrochrom share another species' layout, so their poses are looked up in that
    // species' module. A key that reads a grid layout, such as nibbo, must not be passed, since m
    // is used unchecked.
    const species::SheetModule* m = species::ownSheetModule(key == "umbrax" ? "hornax" : key == "umbrochrom" ? "chromax" : key);
    std::vector<std::string> poses;
    // Follows the play order and keeps repeats, so a sequence that holds one pose comes out as
    // that pose twice, as for celestria's wounded. A frame without a pose name adds nothing.
    for (int frame : find(species::sequenceDataFor(key), sequence)->frames)
      for (const auto& [pose, n] : m->frameIndex())
        if (n == frame) poses.push_back(pose);
    return poses;
  }
};

TEST_F(Sequences, EveryKeyAnswersItsNamesWithinItsSheet) {
  for (std::string_view keyView : species::kKnownSpeciesOrder) {
    const std::string key(keyView);
    const SequenceList& list = species::sequenceDataFor(key);
    const int sheetFrames = framesOfLayout(species::sheetOptionsFor(key));
    ASSERT_FALSE(list.empty()) << key;
    EXPECT_EQ(list.front().name, "standing") << key;
    // A copy, since eggs need one name more and the shared list must stay at eight.
    std::vector<std::string> names = kEightNames;
    if (species::isEggKey(key)) names.push_back("hatching");
    for (const std::string& name : names) {
      const AnimationSequence* s = find(list, name);
      // Stops the test here, because the next lines read through s.
      ASSERT_NE(s, nullptr) << key << " " << name;
      EXPECT_FALSE(s->frames.empty()) << key << " " << name;
      for (int frame : s->frames) {
        EXPECT_GE(frame, 1) << key << " " << name;
        // embrik's wounded uses frame 13, for example, so its sheet must hold at least 13.
        EXPECT_LE(frame, sheetFrames) << key << " " << name;
      }
    }
    // The sequences whose end callers wait on end.
    for (const char* counted : {"happy", "refuse", "attack"}) EXPECT_GT(find(list, counted)->loopCount, 0) << key;
    if (species::isEggKey(key)) {
      // A count of 0 repeats without end, so a caller waiting for the egg to hatch would never be
      // told.
      EXPECT_GT(find(list, "hatching")->loopCount, 0) << key;
    }
  }
}

TEST_F(Sequences, ListsOfTheirOwnAndSharedOnes) {
  // 58 species lists, two egg lists, the dropping and the two foods.
  EXPECT_EQ(species::catalogue().sequenceData.size(), 63u);
  for (const char* variant : {"umbnibbo", "umbublet", "umbrik", "umbrax", "umbrochrom"})
    EXPECT_EQ(species::sequenceList(std::string(variant) + "SequenceData"), nullptr) << variant;
  // Unlike the five above, this variant has a list of its own, though it shares brastok's level
  // gains.
  EXPECT_NE(species::sequenceList("umbrastokSequenceData"), nullptr);
  EXPECT_EQ(species::sequenceListKeyFor("umbublet"), "bubletSequenceData");
  EXPECT_EQ(species::sequenceListKeyFor("blobbitEgg"), "eggSequenceData");
  EXPECT_EQ(species::sequenceListKeyFor("nothing"), "shadeimpSequenceData");
}

TEST_F(Sequences, TemplateTimesAndLoopsWithTheirExceptions) {
  struct Timing {
    std::string key, name;
    double time;
    int loopCount;
  };
  // wounded takes 1500 for some species and 1000 for others, and embrik's pooping plays once in
  // 2000 where nibbo's repeats. The umbnibbo and umbrik rows are answered by the lists of nibbo
  // and embrik.
  const std::vector<Timing> cases{
      {"glintor", "standing", 1000, 0}, {"glintor", "happy", 1000, 3},  {"glintor", "refuse", 1000, 3},
      {"glintor", "attack", 1000, 1},   {"glintor", "wounded", 1500, 0}, {"glintor", "pooping", 1000, 0},
      {"bublet", "wounded", 1500, 0},   {"sproutik", "wounded", 1500, 0},
      {"nibbo", "wounded", 1000, 0},    {"umbnibbo", "wounded", 1000, 0}, {"nibbo", "pooping", 1000, 0},
      {"embrik", "wounded", 1000, 0},   {"embrik", "pooping", 2000, 1},   {"umbrik", "pooping", 2000, 1},
  };
  for (const Timing& t : cases) {
    const AnimationSequence* s = find(species::sequenceDataFor(t.key), t.name);
    ASSERT_NE(s, nullptr);
    // Whole numbers compare exactly as doubles; the dropping's 3333.33 below is compared with a
    // tolerance.
    EXPECT_EQ(s->time, t.time) << t.key << " " << t.name;
    EXPECT_EQ(s->loopCount, t.loopCount) << t.key << " " << t.name;
  }
}

TEST_F(Sequences, NumberedListsKeepTheirFrameNumbers) {
  // Row i belongs to kEightNames[i], so each species needs all eight in that order. For embrik the
  // fifth row, {6}, is pooping and the eighth, {13, 8}, is wounded.
  const std::map<std::string, std::vector<std::vector<int>>> numbered{
      {"embrik", {{8, 7}, {4, 8}, {9, 10}, {2, 1}, {6}, {12, 8}, {6, 1}, {13, 8}}},
      {"nibbo", {{5, 4}, {5, 10}, {3, 2}, {11, 12}, {7}, {5, 8}, {2, 7}, {1, 5}}},
      {"sproutik", {{2, 1}, {2, 7}, {3, 4}, {6, 5}, {8}, {10, 11}, {5, 8}, {9, 2}}},
  };
  for (const auto& [key, frames] : numbered)
    for (std::size_t i = 0; i < kEightNames.size(); ++i)
      EXPECT_EQ(find(species::sequenceDataFor(key), kEightNames[i])->frames, frames[i]) << key << " " << kEightNames[i];
  // umbrik plays embrik's list: pooping shows frame 6 once, wounded alternates 13 and 8.
  EXPECT_EQ(&species::sequenceDataFor("umbrik"), &species::sequenceDataFor("embrik"));
}

TEST_F(Sequences, ModuleListsShowTheirPoses) {
  struct PoseCase {
    std::string key, sequence;
    std::vector<std::string> poses;
  };
  // Order is part of the check: umbrochrom attacks with happy before eating2, and umbrax the other
  // way round.
  const std::vector<PoseCase> cases{
      {"umbrochrom", "attack", {"happy", "eating2"}},
      {"umbrax", "attack", {"eating2", "happy"}},
      {"celestria", "wounded", {"standing1", "standing1"}},
      {"gryphet", "wounded", {"standing1", "standing1"}},
      {"snowkin", "attack", {"standing1", "misc"}},
      {"blazekit", "walking", {"walking1", "walking2", "walking3", "walking4"}},
      {"larvel", "walking", {"standing2", "walking1"}},
      {"kittarn", "walking", {"walking2", "walking1"}},
      {"skyvern", "standing", {"standing2", "walking1"}},
      {"dashkit", "attack", {"attack1", "attack2"}},
      {"zenithor", "attack", {"attack1", "attack2", "attack3", "attack4", "attack5"}},
      // Poses are found by name, whatever their frame order.
      {"ampheel", "walking", {"walking1", "walking2"}},
      {"glintor", "attack", {"standing1", "happy"}},
  };
  for (const PoseCase& c : cases) EXPECT_EQ(posesOf(c.key, c.sequence), c.poses) << c.key << " " << c.sequence;
  // walking1 is frame 13 and walking2 frame 12, so the poses run forward while the numbers run
  // down.
  EXPECT_EQ(find(species::sequenceDataFor("ampheel"), "walking")->frames, (std::vector<int>{13, 12}));
}

TEST_F(Sequences, EveryModulePoseIsShownButTheIdleOnes) {
  // Poses a module holds that no sequence plays.
  const std::map<std::string, std::set<std::string>> idle{
      {"eelsurge", {"MISC", "faceForward", "sleeping"}}, {"glintor", {"MISC", "faceForward", "sleeping"}},
      {"hornax", {"MISC", "faceForward", "sleeping"}},   {"lupendo", {"MISC", "faceForward", "sleeping"}},
      {"pincerok", {"MISC", "faceForward", "sleeping"}}, {"scarabor", {"MISC", "faceForward", "sleeping"}},
      {"skyvern", {"MISC", "faceForward", "sleeping"}},  {"ampheel", {"faceForward", "misc", "sleeping"}},
      {"colossab", {"faceForward", "misc", "sleeping"}}, {"fangmane", {"faceForward", "misc", "sleeping"}},
      {"shadeimp", {"faceForward", "misc"}},             {"snowkin", {"faceForward", "sleeping"}},
      {"sealpup", {"MISC"}},                             {"kittarn", {"standing3"}},
      {"talonet", {"pooping"}},                          {"brastok", {"eating1"}},
      {"clawdrak", {"standing2"}},                       {"wasprix", {"Picture 9"}},
  };
  for (const species::data::ModuleLayout& sheetRow : species::data::moduleLayouts()) {
    const std::string key(sheetRow.key);
    std::set<std::string> shown;
    for (const std::string& name : kEightNames)
      for (const std::string& pose : posesOf(key, name)) shown.insert(pose);
    // Everything the sheet holds, less the idle poses. Comparing whole sets catches both a pose
    // that no sequence plays and an idle pose that one does. Case counts: MISC and misc are
    // different poses.
    std::set<std::string> expected(sheetRow.poses.begin(), sheetRow.poses.end());
    if (auto it = idle.find(key); it != idle.end())
      for (const std::string& pose : it->second) expected.erase(pose);
    EXPECT_EQ(shown, expected) << key;
  }
}

TEST_F(Sequences, GridListsFollowTheirSheetsPoses) {
  // Our own grid lists show the pose their name asks for, as the sheet draws it.
  for (const char* key : {"bublet", "jellop", "cornip", "seedle", "frondi", "wingpup"}) {
    const std::string record = std::string(key) + "SpriteOptions";
    const SequenceList& list = species::sequenceDataFor(key);
    EXPECT_EQ(find(list, "standing")->frames,
              (std::vector<int>{species::data::gridFrameOf(record, "standing1"),
                                species::data::gridFrameOf(record, "standing2")}))
        << key;
    // Only the first frame is pinned here, so the sequence may go on with other poses.
    EXPECT_EQ(find(list, "pooping")->frames.front(), species::data::gridFrameOf(record, "pooping")) << key;
    EXPECT_EQ(find(list, "wounded")->frames.front(), species::data::gridFrameOf(record, "wounded")) << key;
  }
  // Every species the idle walk moves walks on two different frames.
  for (std::string_view key : species::kOpponentPoolOrder) {
    if (key == "lycandor" || key == "halovant") continue;
    const auto& walking = find(species::sequenceDataFor(key), "walking")->frames;
    // Asserted, because both frames are read on the next line.
    ASSERT_GE(walking.size(), 2u) << key;
    EXPECT_NE(walking[0], walking[1]) << key;
  }
}

TEST_F(Sequences, DroppingsFoodAndEggs) {
  const SequenceList* poop = species::sequenceList("poopSequenceData");
  ASSERT_NE(poop, nullptr);
  ASSERT_EQ(poop->size(), 1u);
  EXPECT_EQ(poop->front().name, "poop");
  EXPECT_EQ(poop->front().frames, (std::vector<int>{1, 2}));
  EXPECT_DOUBLE_EQ(poop->front().time, 3333.33);
  // 0 keeps the dropping animated without end, whereas the foods below play their four frames once
  // and stop.
  EXPECT_EQ(poop->front().loopCount, 0);
  for (const char* food : {"apple", "pizza"}) {
    const SequenceList* list = species::sequenceList(std::string(food) + "SequenceData");
    ASSERT_NE(list, nullptr) << food;
    EXPECT_EQ(list->front().name, food);
    EXPECT_EQ(list->front().frames, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list->front().time, 4000);
    EXPECT_EQ(list->front().loopCount, 1);
  }
  // The five plain eggs share one list; seedleEgg has its own.
  for (const char* egg : {"nibboEgg", "umbnibboEgg", "jellopEgg", "driftleEgg", "blobbitEgg"})
    EXPECT_EQ(&species::sequenceDataFor(egg), species::sequenceList("eggSequenceData")) << egg;
  EXPECT_EQ(&species::sequenceDataFor("seedleEgg"), species::sequenceList("seedleEggSequenceData"));
  const auto* hatching = find(species::sequenceDataFor("nibboEgg"), "hatching");
  // One pass that ends on frame 7, so the layout shared by the plain eggs needs at least 7 frames.
  EXPECT_EQ(hatching->loopCount, 1);
  EXPECT_EQ(hatching->frames.back(), 7);
}

}  // namespace
