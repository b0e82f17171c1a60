// The three save stores: first and later starts, the sixteen-slot migration,
// the JSON forms on disk, write-through, and damaged or failing files.
#include "save/save_stores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "save/slot_keys.h"
#include "save/typed_readers.h"
#include "tests/save/save_fixture.h"

namespace {

using namespace savetest;
using nlohmann::json;
using Lines = std::vector<std::string>;

// Starts the save stores on a temporary folder and compares three views of them: the values in
// memory, the files on disk and the console lines. The helper load() clears the console first, so
// the expected lines belong to that start alone. Sets are written in the background; readText and
// readJson flush them before reading, while readDisk shows the file as it stands. Damage is laid
// down by hand between two starts, and failing writes are injected through a test hook that has to
// be lifted again before a flush can succeed.
json falses(int n) { return json(static_cast<std::size_t>(n), json(false)); }

// The main record as a first start writes it: app-wide keys and slots 1 to 4.
json firstStartMainRecord() {
  // The key time5 is absent here, and the migration depends on that: a start that finds it null
  // adds slots 5 to 16 in memory, while one that finds 0 prints "Saves Already BUILT". Insertion
  // order does not matter for the text comparison, as nlohmann::json sorts object keys.
  json record = {{"save", 1},        {"speed", 0},       {"power", 0},
                 {"defence", 0},     {"HP", 0},          {"bgColor", "nothing"},
                 {"buttonColor", "nothing"},             {"sound", true},
                 {"time2", 0},       {"time3", 0},       {"settingsClicked", 0},
                 {"alert1", false},  {"alert2", false}};
  // Slot 1 has no suffix: its species key is "zindle", that of slot 2 is "zindle2".
  for (const std::string suffix : {"", "2", "3", "4"}) {
    record["zindle" + suffix] = "nothing";
    record["level" + suffix] = 0;
    record["EXP" + suffix] = 1;
    for (const char* family : {"hunger", "happiness", "poop", "numPizza", "numApple", "sick"}) {
      record[family + suffix] = 0;
    }
  }
  return record;
}

class SaveStoresTest : public SaveTest {};

TEST_F(SaveStoresTest, FirstStartCreatesTheThreeFilesFromDefaults) {
  load();

  // The order is part of the check: the two array stores come first, then the main store, then the
  // migration's look at time5. The text holds two spaces before the equals sign.
  EXPECT_EQ(console.lines(), (Lines{"Created brastok Save File", "Created brastok Save File",
                                    "Created File", "getSaveArray(time5)  = null"}));
  // The exact text on disk: compact JSON, arrays of false, the record's keys in order.
  EXPECT_EQ(readText(generalPath()), falses(60).dump());
  EXPECT_EQ(readText(miscPath()), falses(30).dump());
  EXPECT_EQ(readText(mainPath()), firstStartMainRecord().dump());
  EXPECT_EQ(readText(generalPath()).substr(0, 13), "[false,false,");

  EXPECT_EQ(save::currentSlot(), 1);
  EXPECT_EQ(save::currentSpecies(), "nothing");
  // Slots 5 to 16 exist in memory at once, but reach the file only with a set.
  EXPECT_EQ(save::getSaveArray("zindle16"), "nothing");
  EXPECT_EQ(save::getSaveArray("time5"), 0);
  EXPECT_FALSE(readJson(mainPath()).contains("zindle16"));

  // Any set of the main store writes the whole record, so changing the background also carries the
  // migrated slots to disk.
  save::setSaveArray("bgColor", "colorBackgrounds/blue.png");
  const json onDisk = readJson(mainPath());
  EXPECT_EQ(onDisk.at("zindle16"), "nothing");
  EXPECT_EQ(onDisk.at("EXP9"), 1);
  EXPECT_EQ(onDisk.at("time5"), 0);
  EXPECT_EQ(onDisk.at("time16"), 0);
  EXPECT_EQ(onDisk, save::saveArray());
}

TEST_F(SaveStoresTest, LaterStartReadsTheFilesAndSkipsTheMigration) {
  load();
  // This set also brings time5 to the file. Without it the second start would find null and
  // migrate again, as the next test shows. The key table is indexed by slot number, so entry 1
  // belongs to the current slot.
  save::setSaveArray(save::speciesKeys[1], "nibboEgg");
  // Array indices in the save functions count from 1, so 23 is element 22 of the JSON array.
  save::setNewNewSaveArray(23, 1700000000);
  const std::string mainBefore = readText(mainPath());

  load();

  EXPECT_EQ(console.lines(), (Lines{"getSaveArray(time5)  = 0", "Saves Already BUILT"}));
  EXPECT_EQ(save::currentSpecies(), "nibboEgg");
  EXPECT_EQ(save::getNewNewSaveArray(23), 1700000000);
  EXPECT_EQ(readText(mainPath()), mainBefore) << "a start writes back what it read, unchanged";
}

// The migrated slots were only in memory, so the second start reads a file without time5 and
// builds them again. No "Created" line appears, since the files already exist.
TEST_F(SaveStoresTest, ARestartBeforeAnySetRunsTheMigrationAgain) {
  load();
  load();
  EXPECT_EQ(console.lines(), (Lines{"getSaveArray(time5)  = null"}));
  EXPECT_EQ(save::getSaveArray("level12"), 0);
}

TEST_F(SaveStoresTest, AFourSlotFileKeepsItsSlotsAndGainsSlotsFiveToSixteen) {
  json record = firstStartMainRecord();
  record["save"] = 2;
  record["zindle2"] = "embrik";
  record["level2"] = 7;
  record["hunger4"] = 5;
  record["zindle7"] = "furlin";  // a key of a later slot that is already there stays
  writeText(mainPath(), record.dump());

  load();

  EXPECT_EQ(console.lines().back(), "getSaveArray(time5)  = null");
  EXPECT_EQ(save::currentSlot(), 2);
  EXPECT_EQ(save::currentSpecies(), "embrik");
  EXPECT_EQ(save::currentSlotInt(save::levelKeys, -1), 7);
  EXPECT_EQ(save::getSaveArray("hunger4"), 5);
  EXPECT_EQ(save::getSaveArray("zindle7"), "furlin");
  // Ten families over the twelve slots 5 to 16 make 120 keys. EXP starts at 1, the other numbers
  // at 0.
  const std::vector<std::pair<std::string, json>> added{
      {"zindle", "nothing"}, {"level", 0}, {"EXP", 1},      {"hunger", 0}, {"happiness", 0},
      {"poop", 0},           {"numPizza", 0}, {"numApple", 0}, {"sick", 0}, {"time", 0}};
  for (int slot = 5; slot <= 16; ++slot) {
    for (const auto& [family, value] : added) {
      const std::string key = family + std::to_string(slot);
      // The file already held this key, so it keeps "furlin" and would not match the default.
      if (key == "zindle7") continue;
      EXPECT_EQ(save::getSaveArray(key), value) << key;
    }
  }
  EXPECT_EQ(readJson(mainPath()), record) << "the migration alone writes nothing";
}

TEST_F(SaveStoresTest, ALoadedFileIsNotMergedWithDefaults) {
  // As time5 is present the migration is skipped, so the keys missing here stay missing and read
  // as null instead of taking a default.
  writeText(mainPath(), R"({"save":1,"time5":0,"zindle":"embrik"})");
  writeText(miscPath(), "[true]");

  load();

  // The one "Created" line is for the general array, the only file this test did not lay down.
  EXPECT_EQ(console.lines(), (Lines{"Created brastok Save File", "getSaveArray(time5)  = 0",
                                    "Saves Already BUILT"}));
  EXPECT_TRUE(save::getSaveArray("sound").is_null());
  EXPECT_TRUE(save::getSaveArray("level").is_null());
  EXPECT_TRUE(save::getSaveArray("zindle2").is_null());
  EXPECT_EQ(save::newSaveArray(), json::array({true}));
  save::setSaveArray("level", 2);
  EXPECT_EQ(readJson(mainPath()), json::parse(R"({"save":1,"time5":0,"zindle":"embrik","level":2})"));
}

TEST_F(SaveStoresTest, ArraysGrowWithNullHolesAndKeepTheirLength) {
  load();
  EXPECT_TRUE(save::getNewSaveArray(41).is_null()) << "beyond the end of a new misc array";
  // With no entry stored for the slot, health reads as full, so a short array needs no filling in
  // first.
  EXPECT_EQ(save::storedHealth(5), save::kFullHealth);

  // The array starts with 30 entries. Index 32 lengthens it to 32, then the health entry of slot
  // 5, index 41, lengthens it to 41 and leaves 33 to 40 as null.
  save::setNewSaveArray(32, false);
  save::setNewSaveArray(save::healthIndexBySlot[5], 120);
  const json misc = readJson(miscPath());
  ASSERT_TRUE(misc.is_array());
  ASSERT_EQ(misc.size(), 41u);
  for (int i = 33; i <= 40; ++i) {
    EXPECT_TRUE(misc[i - 1].is_null()) << i;
    EXPECT_TRUE(save::getNewSaveArray(i).is_null()) << i;
  }
  // Element 31 is index 32, the false stored before the array grew again.
  EXPECT_EQ(misc[31], false);
  EXPECT_EQ(save::storedHealth(5), 120);

  save::setNewNewSaveArray(7, "kit");
  // Storing null in an array empties the entry but keeps its place: the length stays 60 and the
  // neighbours do not shift. In the main store the same call removes the key.
  save::setNewNewSaveArray(7, nullptr);
  const json general = readJson(generalPath());
  ASSERT_EQ(general.size(), 60u);
  EXPECT_TRUE(general[6].is_null());
  EXPECT_EQ(general[5], false);
  EXPECT_TRUE(save::getNewNewSaveArray(7).is_null());
}

TEST_F(SaveStoresTest, IndicesOutsideTheArraysReadAsNoValueAndAreNeverWritten) {
  load();
  const std::string before = readText(miscPath());
  // The misc array has 30 entries, so 31 is the first index past its end. Reading there must not
  // lengthen the array.
  for (int index : {0, -1, 31, 1000}) EXPECT_TRUE(save::getNewSaveArray(index).is_null()) << index;
  // A set past the end grows the array, but one below 1 has no place to go and is dropped, leaving
  // both file and memory as they were.
  save::setNewSaveArray(0, true);
  save::setNewSaveArray(-3, true);
  EXPECT_EQ(readText(miscPath()), before);
  EXPECT_EQ(save::newSaveArray().size(), 30u);
}

TEST_F(SaveStoresTest, StoringNoValueRemovesAMainKey) {
  load();
  // The main store is an object, so null erases the key here instead of being stored as a JSON
  // null.
  save::setSaveArray("alert1", nullptr);
  EXPECT_TRUE(save::getSaveArray("alert1").is_null());
  EXPECT_FALSE(readJson(mainPath()).contains("alert1"));
}

TEST_F(SaveStoresTest, GetNewSaveArray2ReadsInsideAListOrMap) {
  load();
  save::setNewSaveArray(27, json::array());
  EXPECT_TRUE(save::getNewSaveArray2(27, 1).is_null()) << "no trainer counts as beaten";

  struct Case {
    json entry;
    int element;
    json expected;
  };
  // List elements count from 1, so element 3 of [true,null,true] is the last and element 0 is no
  // value. In a map the number is looked up as text, 3 as "3". An entry that is neither list nor
  // map yields null.
  const std::vector<Case> cases{
      {json::array({true, nullptr, true}), 1, true},
      {json::array({true, nullptr, true}), 2, nullptr},
      {json::array({true, nullptr, true}), 3, true},
      {json::array({true}), 0, nullptr},
      {json::array({true}), 9, nullptr},
      {json{{"3", true}}, 3, true},
      {json{{"3", true}}, 2, nullptr},
      {false, 1, nullptr},
      {"text", 1, nullptr},
  };
  for (const Case& c : cases) {
    save::setNewSaveArray(27, c.entry);
    EXPECT_EQ(save::getNewSaveArray2(27, c.element), c.expected)
        << c.entry.dump() << " element " << c.element;
  }
  save::setNewSaveArray(27, json{{"boss", "beaten"}});
  EXPECT_EQ(save::getNewSaveArray2(27, "boss"), "beaten");
  // Index 99 lies beyond the outer array, so there is no entry to look inside; that also reads as
  // null.
  EXPECT_TRUE(save::getNewSaveArray2(99, 1).is_null());
}

TEST_F(SaveStoresTest, EverySetWritesTheWholeStoreAndUnchangedSetsSkipTheDisk) {
  load();
  // Counts from here on, leaving out whatever the start itself wrote.
  engine::storage::resetWriteStats();

  // Two sets a while apart (each write lands before the next set).
  save::setSaveArray("hunger", 4);
  ASSERT_TRUE(engine::storage::flushPendingWrites());
  save::setSaveArray("happiness", 5);
  ASSERT_TRUE(engine::storage::flushPendingWrites());
  EXPECT_EQ(engine::storage::writeStats().written, 2u);
  const json onDisk = readJson(mainPath());
  EXPECT_EQ(onDisk.at("hunger"), 4);
  EXPECT_EQ(onDisk.at("happiness"), 5);
  EXPECT_EQ(onDisk, save::saveArray());
  // The .bak is one write behind the file: after two writes the file has hunger 4 and happiness 5,
  // the copy hunger 4 and the default happiness 0.
  const json bak = readJson(mainPath().string() + ".bak");
  EXPECT_EQ(bak.at("hunger"), 4) << ".bak is the whole store as the first set wrote it";
  EXPECT_EQ(bak.at("happiness"), 0);

  // A save that replaced the file would normally show up as a new inode number, so an equal number
  // backs up the skip count: the file was left alone.
  const ino_t inode = inodeOf(mainPath());
  save::setSaveArray("happiness", 5);
  ASSERT_TRUE(engine::storage::flushPendingWrites());
  EXPECT_EQ(engine::storage::writeStats().written, 2u);
  EXPECT_EQ(engine::storage::writeStats().skippedUnchanged, 1u);
  EXPECT_EQ(inodeOf(mainPath()), inode);
}

// The write fails in the background: the old file stays whole, the failure
// is told on the game's thread (the arrays with their own line too), the
// value stays in memory, and the write lands once the disk takes it.
TEST_F(SaveStoresTest, AWriteThatFailsHalfWayKeepsTheOldFileWhole) {
  struct Case {
    const char* name;
    fs::path path;
    std::function<void()> set;
    // Lines expected after the first one, which names the file and has the same form for all three
    // stores. The main store adds none of its own.
    Lines lines;
  };
  load();
  const std::vector<Case> cases{
      {"main", mainPath(), [] { save::setSaveArray("level", 9); }, {}},
      {"general", generalPath(), [] { save::setNewNewSaveArray(13, true); },
       {"newSaveArray save failed"}},
      {"misc", miscPath(), [] { save::setNewSaveArray(9, true); }, {"newSaveArray save failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Flushes as it reads, so nothing older is waiting when the fault is set and the failure
    // belongs to this case's own write.
    const std::string before = readText(c.path);
    // Makes the write break off in the middle. The general file is 361 bytes, 60 times "false"
    // with 59 commas and two brackets, so it fails at 180.
    engine::storage::setWriteFaultForTesting(before.size() / 2);
    console.clear();
    c.set();
    // The flush reports the failure by returning false, and the console lines are in place once it
    // returns.
    EXPECT_FALSE(engine::storage::flushPendingWrites());

    ASSERT_FALSE(console.lines().empty());
    const std::string name = c.path.filename().string();
    EXPECT_EQ(console.lines()[0].rfind(name + " could not be saved (write ", 0), 0u) << console.lines()[0];
    EXPECT_EQ(Lines(console.lines().begin() + 1, console.lines().end()), c.lines);
    // Uses readDisk because readText would flush first and so try the failing write again.
    EXPECT_EQ(readDisk(c.path), before);
    EXPECT_FALSE(fs::exists(c.path.string() + ".tmp"));

    // The failed write is still pending, so lifting the fault and flushing is enough: no second
    // set is needed.
    engine::storage::setWriteFaultForTesting(std::nullopt);
    EXPECT_TRUE(engine::storage::flushPendingWrites());
    EXPECT_NE(readDisk(c.path), before) << "tried again until the disk took it";
  }
  EXPECT_EQ(save::getSaveArray("level"), 9) << "the value stays in memory";
  EXPECT_EQ(readJson(mainPath()).at("level"), 9) << "and on disk";
}

struct Damage {
  const char* name;
  // A std::string with its own length, since one entry begins with a zero byte. That entry passes
  // the length 10 explicitly; built from the bare literal, it would end at the first zero and come
  // out empty. The oversized entry is 10 bytes of JSON plus 1048576 spaces, just over the limit.
  std::string bytes;
  const char* why;  // as the console line gives it
};
const std::vector<Damage>& damages() {
  static const std::vector<Damage> list{
      {"truncated", R"({"save":1,"zindle":"emb)", "not valid JSON"},
      {"empty", "", "not valid JSON"},
      {"binary", std::string("\x00\xff\x13garbage", 10), "not valid JSON"},
      // Valid JSON, but writing it back would recurse 65,000 deep.
      {"nested 65,000 deep", std::string(65000, '[') + std::string(65000, ']'), "nested deeper than 64"},
      // Valid JSON of the right form, but a store is a few KB: no save of ours.
      {"over 1 MiB", R"({"save":1})" + std::string(std::size_t{1} << 20, ' '), "is larger than 1048576 bytes"},
  };
  return list;
}

TEST_F(SaveStoresTest, ADamagedMainFileIsKeptAsideAndThePetComesBackFromBak) {
  for (const Damage& damage : damages()) {
    SCOPED_TRACE(damage.name);
    // A new folder for each damage keeps the count of files set aside at one.
    TempFolder folder;
    save::loadStores(folder.path());
    save::setSaveArray("zindle", "embrik");
    save::setSaveArray("level", 5);
    // Puts species and level on disk before the hunger set, so that set's write turns this very
    // state into the .bak.
    ASSERT_TRUE(engine::storage::flushPendingWrites());
    save::setSaveArray("hunger", 3);  // the file has hunger 3, its .bak hunger 0
    // The helper flushes the waiting hunger write before it lays down the damage. In the other
    // order that write could land later and replace the damaged file with a whole one.
    writeText(folder / "finalSave.txt", damage.bytes);

    console.clear();
    save::loadStores(folder.path());

    const auto aside = filesStartingWith(folder.path(), "finalSave.txt.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readText(aside[0]), damage.bytes) << "kept byte for byte";
    ASSERT_FALSE(console.lines().empty());
    EXPECT_EQ(console.lines()[0], "finalSave.txt is damaged (" + std::string(damage.why) + "); kept it as " +
                                      aside[0].filename().string() + ", loaded finalSave.txt.bak");
    ASSERT_GE(console.lines().size(), 2u);
    EXPECT_EQ(console.lines()[1], "Created File") << "the file is created anew";
    EXPECT_EQ(save::currentSpecies(), "embrik");
    EXPECT_EQ(save::currentSlotInt(save::levelKeys, 0), 5);
    // Hunger 0 instead of 3 shows that the values came from the .bak: recovery loses the last
    // write, but keeps species and level.
    EXPECT_EQ(save::getSaveArray("hunger"), 0);
    EXPECT_EQ(readJson(folder / "finalSave.txt").at("zindle"), "embrik")
        << "the store's file is whole again, so later sets are saved";
    // Recovery must leave a store that can still be saved, so one more set has to reach the new
    // file.
    save::setSaveArray("hunger", 6);
    EXPECT_EQ(readJson(folder / "finalSave.txt").at("hunger"), 6);
  }
}

TEST_F(SaveStoresTest, ADamagedArrayFileWithoutAGoodBakStartsFromDefaults) {
  struct Case {
    const char* name;
    std::string bakBytes;  // empty: no .bak at all
  };
  for (const Case& c : {Case{"no bak", ""}, Case{"bak damaged too", "[1,2"},
                        Case{"bak of the wrong form", "{}"}}) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    // Valid JSON, so it is the form and not the syntax that makes this file count as damaged.
    writeText(folder / "newSaveArray.1.1.txt", R"({"13":"ge"})");  // an object, not an array
    if (!c.bakBytes.empty()) writeText(folder / "newSaveArray.1.1.txt.bak", c.bakBytes);

    console.clear();
    save::loadStores(folder.path());

    const auto aside = filesStartingWith(folder.path(), "newSaveArray.1.1.txt.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readText(aside[0]), R"({"13":"ge"})");
    // Searched for among all lines, because the other two stores are created in the same start and
    // print lines of their own.
    EXPECT_TRUE(console.contains("newSaveArray.1.1.txt is damaged (not a JSON array); kept it as " +
                                 aside[0].filename().string() +
                                 ", no good newSaveArray.1.1.txt.bak, started from defaults"))
        << testing::PrintToString(console.lines());
    EXPECT_EQ(save::newSaveArray(), falses(30));
    EXPECT_EQ(readText(folder / "newSaveArray.1.1.txt"), falses(30).dump());
    if (!c.bakBytes.empty()) {
      // Creating the file anew must not touch a rejected .bak, neither replacing it with the
      // defaults nor deleting it.
      EXPECT_EQ(readText(folder / "newSaveArray.1.1.txt.bak"), c.bakBytes) << "left as found";
    }
  }
}

// Something other than a file in a store's place (made by hand, or by a
// broken copy): it is set aside whole and the file is created from the
// defaults, with the usual line after the one that says what was set aside.
// A pipe must not hold the start: reading one would wait for a writer forever.
TEST_F(SaveStoresTest, APipeOrAFolderInAStoresPlaceIsSetAsideAndTheFileCreated) {
  struct Kind {
    const char* name;
    std::function<void(const fs::path&)> make;
    // Tests the type of what was set aside, since a pipe or folder has no text to compare.
    std::function<bool(const fs::path&)> is;
  };
  const Kind kinds[] = {
      {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       [](const fs::path& p) { return fs::is_fifo(p); }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); },
       [](const fs::path& p) { return fs::is_directory(p); }},
  };
  const std::pair<const char*, const char*> stores[] = {
      {"newNewSaveArra.txt", "Created brastok Save File"},
      {"newSaveArray.1.1.txt", "Created brastok Save File"},
      {"finalSave.txt", "Created File"},
  };
  for (const Kind& kind : kinds) {
    // Two kinds in three places make six starts, each in its own folder with the other two stores
    // absent.
    for (const auto& [name, createdLine] : stores) {
      SCOPED_TRACE(std::string(kind.name) + " as " + name);
      TempFolder folder;
      kind.make(folder / name);

      console.clear();
      save::loadStores(folder.path());

      const auto aside = filesStartingWith(folder.path(), std::string(name) + ".corrupt-");
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(kind.is(aside[0])) << "kept as it was";
      const Lines& lines = console.lines();
      const auto damaged = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l == std::string(name) + " is damaged (is no regular file); kept it as " +
                        aside[0].filename().string() + ", no good " + name + ".bak, started from defaults";
      });
      ASSERT_NE(damaged, lines.end()) << testing::PrintToString(lines);
      // Guards the dereference below, in case the damage line is the last one.
      ASSERT_NE(damaged + 1, lines.end());
      // Only the line right after the damage line counts. Both array stores print the same
      // "Created" text, so a match elsewhere could belong to the other one.
      EXPECT_EQ(*(damaged + 1), createdLine);
      EXPECT_TRUE(fs::is_regular_file(folder / name));
      EXPECT_FALSE(readJson(folder / name).is_discarded());
    }
  }
}

TEST_F(SaveStoresTest, AMainFileOfTheWrongFormIsDamaged) {
  // A valid array where the main store needs an object is treated as damage. There is no .bak, so
  // the result equals a first start.
  writeText(mainPath(), "[1,2,3]");
  load();
  EXPECT_EQ(filesStartingWith(docs.path(), "finalSave.txt.corrupt-").size(), 1u);
  EXPECT_EQ(readJson(mainPath()), firstStartMainRecord());
  EXPECT_EQ(save::currentSpecies(), "nothing");
}

TEST_F(SaveStoresTest, FilesThatCannotBeCreatedLeaveTheStoresInMemory) {
  // The folder is never made, so no file can be created in it, and the last check confirms that
  // the start does not make it either.
  const fs::path missing = docs / "not-there";
  console.clear();
  save::loadStores(missing);

  // The two array stores each report the failure, the main store prints nothing, and the migration
  // still runs on the values in memory.
  EXPECT_EQ(console.lines(), (Lines{"Create brastok save File failed",
                                    "Create brastok save File failed",
                                    "getSaveArray(time5)  = null"}));
  EXPECT_EQ(save::newNewSaveArray(), falses(60));
  // Sets must go on working in memory without a file behind them.
  save::setSaveArray("level", 3);
  save::setNewSaveArray(1, true);
  EXPECT_EQ(save::getSaveArray("level"), 3);
  EXPECT_EQ(save::getNewSaveArray(1), true);
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(SaveStoresTest, AFileRemovedWhileRunningIsNotCreatedAgain) {
  load();
  fs::remove(generalPath());
  console.clear();
  // With its file gone the set changes memory only: it prints no line and does not bring the file
  // back.
  save::setNewNewSaveArray(19, true);
  EXPECT_TRUE(console.lines().empty());
  EXPECT_FALSE(fs::exists(generalPath()));
  EXPECT_EQ(save::getNewNewSaveArray(19), true);
}

}  // namespace
