#pragma once
// The three save stores. Each lives in memory for the whole run and is
// written through: every set hands that store's whole file to the atomic
// save layer before the setter returns. The layer puts it on disk in the
// background, so a frame never waits for the device; reads of the file see
// it at once, and it is on disk by the next suspend or the exit.
//
//   main     saveArray        "finalSave.txt"         one JSON object, text keys
//   general  newNewSaveArray  "newNewSaveArra.txt"    one JSON array, entries 1..60
//   misc     newSaveArray     "newSaveArray.1.1.txt"  one JSON array, entries 1..52
//
// Values are JSON. "No value" is JSON null: in the arrays it is written as a
// null hole; in the main record storing it removes the key. In the arrays
// false and no value both mean "never set"; the typed readers in
// save/typed_readers.h turn that, and any value of the wrong type, into the
// reader's default. None of these operations throws or reports an error.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace save {

using Value = nlohmann::json;

inline constexpr std::string_view saveFile = "finalSave.txt";
inline constexpr std::string_view newNewFile = "newNewSaveArra.txt";
inline constexpr std::string_view newSaveFile = "newSaveArray.1.1.txt";

inline constexpr int kGeneralEntriesAtCreation = 60;
inline constexpr int kMiscEntriesAtCreation = 30;

// Start-up: opens (or creates) the three stores in documentsDir in their
// fixed order, writes each back once, prints the migration marker and runs
// the sixteen-slot migration. Everything held before is dropped, so tests
// may call it again to start afresh on another folder.
void loadStores(const std::filesystem::path& documentsDir);

// Drops every store and forgets the documents folder: the stores are empty
// and no write reaches a disk until loadStores runs.
void resetStores();

// The main record.
Value getSaveArray(std::string_view key);
void setSaveArray(std::string_view key, const Value& value);

// The general array, by entry number from 1.
Value getNewNewSaveArray(int index);
void setNewNewSaveArray(int index, const Value& value);

// The misc array, by entry number from 1.
Value getNewSaveArray(int index);
void setNewSaveArray(int index, const Value& value);
// The misc entry itself, to be edited in place: its changes are in the store
// at once and reach the file with the next write of the misc store, whoever
// makes it (saveNewArray writes it as it stands). The array grows with null
// holes to hold the index. Fetch it anew for each use: a later write that
// grows the array moves its entries. An index below 1 gives a scratch value
// that belongs to no store.
Value& editNewSaveArray(int index);
// Element j of the list (1-based) or map (key "j") held at misc entry i;
// no value when the entry holds neither or lacks the element.
Value getNewSaveArray2(int index, int element);
Value getNewSaveArray2(int index, std::string_view key);

// The whole stores as they stand in memory (read-only views for checks).
const Value& saveArray();
const Value& newNewSaveArray();
const Value& newSaveArray();

// The open and write steps of each store. loadStores runs the opens, in
// order, once; the setters run the writes. A write never creates a missing
// file: its change then stays in memory only.
void openNewNewSaveFile();
void openNewSaveFile();
void openSaveFile();
void saveNewNewArray();
void saveNewArray();
void writeSaveFile();

}  // namespace save
