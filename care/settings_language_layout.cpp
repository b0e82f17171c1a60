/*
 * Starts from the English sizes and changes only the save-label size for three codes, so an
 * unknown or empty code needs no case.
 */
#include "care/settings_language_layout.h"

#include "text/localisation.h"

namespace care {

LanguageLayout languageLayoutFor(std::string_view code) {
  LanguageLayout layout;
  if (code == "fr") {
    layout.fileSaveLabelSize = 34;
  } else if (code == "ge" || code == "sp") {
    layout.fileSaveLabelSize = 37;
  }
  return layout;
}

LanguageLayout applyLanguageLayout() { return languageLayoutFor(text::languageCode()); }

}  // namespace care
