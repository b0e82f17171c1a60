#pragma once
// Label sizes of the settings screens by language. The settings menu and
// the save-slot list read the language code (misc entry 13) each time they
// open; a code other than the nine, or none, gets the English sizes.
#include <string_view>

namespace care {

struct LanguageLayout {
  float rowLabelX = 20;           // the settings rows' labels (textx2)
  float rowLabelSize = 38;        // the same for every language
  float fileSaveLabelSize = 42;   // "File Save n" in the save-slot list
};

// The sizes for a language code: "File Save" labels 34 for "fr", 37 for
// "ge" and "sp", 42 otherwise.
LanguageLayout languageLayoutFor(std::string_view code);

// applyLanguageLayout: the sizes for the stored language code.
LanguageLayout applyLanguageLayout();

}  // namespace care
