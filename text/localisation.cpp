/*
 * Keeps one pointer to the string table in use, which applyLanguage sets from the saved code and
 * currentStrings reads.
 */
#include "text/localisation.h"

#include "engine/core/log.h"
#include "save/typed_readers.h"

namespace text {
namespace {
// Returns the pointer itself by reference so applyLanguage can reassign it; it starts at English
// and is never set to null, so currentStrings can dereference it unchecked.
const StringTable*& tableInForce() {
  static const StringTable* table = &stringsEn;
  return table;
}
}  // namespace

const std::array<const StringTable*, 9>& allStringTables() {
  static const std::array<const StringTable*, 9> tables{&stringsEn, &stringsFr, &stringsGe,
                                                        &stringsIt, &stringsSp, &stringsPo,
                                                        &stringsCh, &stringsJa, &stringsKo};
  return tables;
}

const StringTable* tableForCode(std::string_view code) {
  for (const StringTable* table : allStringTables()) {
    if (table->code() == code) return table;
  }
  return nullptr;
}

void applyLanguage() {
  const save::Value stored = save::getNewSaveArray(kLanguageCodeIndex);
  // The type check comes first because get would throw on a value that is not a string.
  const StringTable* table = stored.is_string() ? tableForCode(stored.get<std::string>()) : nullptr;
  if (!table) {
    engine::print("lag en default");
    table = &stringsEn;
  }
  tableInForce() = table;
}

const StringTable& currentStrings() { return *tableInForce(); }

// Reads the save, not the table in force: an unknown stored code comes back unchanged although
// English is shown.
std::string languageCode() { return save::miscString(kLanguageCodeIndex, ""); }

}  // namespace text
