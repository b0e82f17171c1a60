/*
 * Keeps three JSON values in memory beside the descriptions of their files and moves data between
 * the two. loadStores fills them in a fixed order and then decides on the slot migration; from
 * then on a setter changes memory first and passes the whole store to writeStore. Everything works
 * on one shared Stores object. The value getters hand out copies, while editNewSaveArray and the
 * whole-store views give references into that object, so what they show changes with the next load
 * or reset.
 */
#include "save/save_stores.h"

#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/storage.h"
#include "save/slot_keys.h"
#include "save/store_file.h"

namespace save {
namespace {

using detail::JsonForm;
using detail::StoreFile;

// The file paths start empty, and writeStore returns at once on an empty path, so a set made
// before any open step changes memory only.
struct Stores {
  Value main = Value::object();
  Value general = Value::array();
  Value misc = Value::array();
  StoreFile mainFile{std::string(saveFile), JsonForm::Object, false, {}, false};
  StoreFile generalFile{std::string(newNewFile), JsonForm::Array, true, {}, false};
  StoreFile miscFile{std::string(newSaveFile), JsonForm::Array, true, {}, false};
  std::filesystem::path documentsDir;
};

// Built on the first call, so code that runs during static start-up in another file still finds it
// complete.
Stores& stores() {
  static Stores s;
  return s;
}

// The per-slot families with the value a never-used slot holds.
struct FamilyDefault {
  const SlotKeyTable* keys;
  Value value;
};
// Shared by mainDefaults (slots 1 to 4) and the migration (slots 5 to 16). A family added here
// therefore reaches new records, but a record that already has time5 skips the migration and lacks
// the new keys.
const std::vector<FamilyDefault>& slotFamilies() {
  static const std::vector<FamilyDefault> families{
      {&speciesKeys, "nothing"}, {&levelKeys, 0},      {&expKeys, 1},
      {&hungerKeys, 0},          {&happinessKeys, 0},  {&poopKeys, 0},
      {&pizzaCountKeys, 0},      {&appleCountKeys, 0}, {&sickKeys, 0},
  };
  return families;
}

// Has no time5 key, so loadStores takes a fresh record for an older one and lets the migration add
// slots 5 to 16 to it.
Value mainDefaults() {
  Value record = {
      {"save", 1},          {"speed", 0},         {"power", 0},      {"defence", 0},
      {"HP", 0},            {"bgColor", "nothing"}, {"buttonColor", "nothing"},
      {"sound", true},      {"time2", 0},         {"time3", 0},      {"settingsClicked", 0},
      {"alert1", false},    {"alert2", false},
  };
  for (int slot = 1; slot <= 4; ++slot) {
    for (const auto& family : slotFamilies()) record[(*family.keys)[slot]] = family.value;
  }
  return record;
}

// The round brackets pick the count-and-value constructor: a count of 3 gives [false, false,
// false], where braces would give the list [3, false].
Value falseArray(int count) { return Value(static_cast<std::size_t>(count), Value(false)); }

Value arrayEntry(const Value& array, int index) {
  if (index < 1 || !array.is_array() || static_cast<std::size_t>(index) > array.size()) {
    return nullptr;
  }
  return array[static_cast<std::size_t>(index - 1)];
}

// Stores value at 1-based index, growing the array with null holes. Returns
// false for an index that no array entry can have.
bool putArrayEntry(Value& array, int index, const Value& value) {
  if (index < 1) return false;
  if (!array.is_array()) array = Value::array();
  // Index 5 on an array of two entries: position is 4, the loop pushes three nulls, and the last
  // of them is replaced by the value.
  const auto position = static_cast<std::size_t>(index - 1);
  while (array.size() <= position) array.push_back(nullptr);
  array[position] = value;
  return true;
}

// The value as a console text: texts bare, everything else as JSON.
std::string valueText(const Value& value) {
  return value.is_string() ? value.get<std::string>() : detail::encode(value);
}

// Slots 5 to 16 arrived after the first release: give an older record their
// keys (in memory; they reach the file with the next set). Keys already
// present keep their values.
void migrateToSixteenSlots() {
  Value& record = stores().main;
  for (int slot = 5; slot <= kSlotCount; ++slot) {
    for (const auto& family : slotFamilies()) {
      const std::string key = (*family.keys)[slot];
      if (!record.contains(key)) record[key] = family.value;
    }
    const std::string timeKey = "time" + std::to_string(slot);
    if (!record.contains(timeKey)) record[timeKey] = 0;
  }
}

}  // namespace

void resetStores() {
  // Writes still waiting belong to the stores being dropped: they reach the
  // disk now, not after a later load has begun.
  engine::storage::flushPendingWrites();
  stores() = Stores{};
}

void loadStores(const std::filesystem::path& documentsDir) {
  resetStores();
  // Has to stand after resetStores, which clears the folder, and before the opens, which build
  // their file paths from it.
  stores().documentsDir = documentsDir;
  openNewNewSaveFile();
  saveNewNewArray();
  openNewSaveFile();
  saveNewArray();
  openSaveFile();
  writeSaveFile();

  const Value marker = getSaveArray("time5");
  engine::print("getSaveArray(time5)  = " + valueText(marker));
  // Migrated keys stay in memory until a set of the main record. If a run makes none, the next
  // start finds no time5 again and adds the same defaults once more.
  if (marker.is_null()) {
    migrateToSixteenSlots();
  } else {
    engine::print("Saves Already BUILT");
  }
}

void openNewNewSaveFile() {
  Stores& s = stores();
  s.general = detail::openStore(s.generalFile, s.documentsDir, falseArray(kGeneralEntriesAtCreation));
}
void openNewSaveFile() {
  Stores& s = stores();
  s.misc = detail::openStore(s.miscFile, s.documentsDir, falseArray(kMiscEntriesAtCreation));
}
void openSaveFile() {
  Stores& s = stores();
  s.main = detail::openStore(s.mainFile, s.documentsDir, mainDefaults());
}

void saveNewNewArray() { detail::writeStore(stores().generalFile, stores().general); }
void saveNewArray() { detail::writeStore(stores().miscFile, stores().misc); }
void writeSaveFile() { detail::writeStore(stores().mainFile, stores().main); }

Value getSaveArray(std::string_view key) {
  const Value& record = stores().main;
  const auto it = record.find(key);
  return it == record.end() ? Value() : *it;
}

void setSaveArray(std::string_view key, const Value& value) {
  Value& record = stores().main;
  // Erasing keeps nulls out of the record, so a removed key and one never set read the same.
  if (value.is_null()) {
    record.erase(std::string(key));
  } else {
    record[std::string(key)] = value;
  }
  writeSaveFile();
}

Value getNewNewSaveArray(int index) { return arrayEntry(stores().general, index); }

void setNewNewSaveArray(int index, const Value& value) {
  // A refused index leaves the array as it was, so no write is started for it.
  if (putArrayEntry(stores().general, index, value)) saveNewNewArray();
}

Value getNewSaveArray(int index) { return arrayEntry(stores().misc, index); }

Value& editNewSaveArray(int index) {
  static Value scratch;
  if (index < 1) {
    // Cleared on each bad index, so an edit made through an earlier bad call does not show up in
    // this one.
    scratch = nullptr;
    return scratch;
  }
  Value& misc = stores().misc;
  if (!misc.is_array()) misc = Value::array();
  const auto position = static_cast<std::size_t>(index - 1);
  while (misc.size() <= position) misc.push_back(nullptr);
  return misc[position];
}

void setNewSaveArray(int index, const Value& value) {
  if (putArrayEntry(stores().misc, index, value)) saveNewArray();
}

Value getNewSaveArray2(int index, int element) {
  // arrayEntry returns a temporary copy; binding it to a const reference keeps it alive until the
  // function ends.
  const Value& entry = arrayEntry(stores().misc, index);
  if (entry.is_array()) return arrayEntry(entry, element);
  // A map has text keys, so element 3 is looked up as "3".
  if (entry.is_object()) return getNewSaveArray2(index, std::to_string(element));
  return nullptr;
}

Value getNewSaveArray2(int index, std::string_view key) {
  const Value entry = arrayEntry(stores().misc, index);
  if (!entry.is_object()) return nullptr;
  const auto it = entry.find(key);
  return it == entry.end() ? Value() : *it;
}

const Value& saveArray() { return stores().main; }
const Value& newNewSaveArray() { return stores().general; }
const Value& newSaveArray() { return stores().misc; }

}  // namespace save
