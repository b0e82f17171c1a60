#pragma once
// The string table in force for the whole run, picked once at start from
// the language code that the misc save array may hold.
#include <array>
#include <string>
#include <string_view>

#include "text/string_table.h"

namespace text {

// The misc save array's entry that may hold a language code.
inline constexpr int kLanguageCodeIndex = 13;

// The nine tables in the order their codes are tried.
const std::array<const StringTable*, 9>& allStringTables();

// The table whose code equals code exactly (case-sensitive), or null.
const StringTable* tableForCode(std::string_view code);

// Reads the stored language code and sets currentStrings; a missing or
// unknown code selects English and writes "lag en default". Writes nothing
// back to the save.
void applyLanguage();

// The table in force (English until applyLanguage has run).
const StringTable& currentStrings();

// The stored language code as text, or "" when none is stored or it is not
// a text. Screens that size their labels by language read it.
std::string languageCode();

}  // namespace text
