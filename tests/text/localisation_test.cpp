// The language pick at start and the nine string tables.
#include "text/localisation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "save/save_stores.h"
#include "tests/save/save_fixture.h"

namespace {

using namespace savetest;
using nlohmann::json;

// Fixture for the tests of the start-up pick: it puts a language code into the misc file, loads
// the stores and applies the language, in the order applyLanguage depends on.
class LanguagePickTest : public SaveTest {
 protected:
  // Starts the app on a misc file with the given content (none: first start).
  void startWithMisc(const std::optional<json>& misc) {
    if (misc) writeText(miscPath(), misc->dump());
    load();
    // Drops whatever loading printed, so the console afterwards holds only the lines of
    // applyLanguage.
    console.clear();
    text::applyLanguage();
  }
  static json miscWithCode(const json& code) {
    json misc(30, json(false));
    // The code sits at index 12, the 13th entry, so an array needs at least 13 entries to hold
    // one.
    misc[12] = code;
    return misc;
  }
};

// Checks for each code the table picked, one of its texts, the silent console and the code
// reported back.
TEST_F(LanguagePickTest, EachOfTheNineCodesPicksItsTable) {
  struct Case {
    const char* code;
    const text::StringTable* table;
    const char* speed;
  };
  const std::vector<Case> cases{
      {"en", &text::stringsEn, "Speed"},     {"fr", &text::stringsFr, "Rapidité"},
      {"ge", &text::stringsGe, "Geschwindigkeit"}, {"it", &text::stringsIt, "Velocità"},
      {"sp", &text::stringsSp, "Velocidad"}, {"po", &text::stringsPo, "Velocidade"},
      {"ch", &text::stringsCh, "速度"},      {"ja", &text::stringsJa, "速度"},
      {"ko", &text::stringsKo, "속도"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    startWithMisc(miscWithCode(c.code));
    // Compares addresses, which tells apart tables that share a text: Chinese and Japanese have
    // the same word for speed.
    EXPECT_EQ(&text::currentStrings(), c.table);
    EXPECT_EQ(text::currentStrings()[text::strSpeed], c.speed);
    EXPECT_TRUE(console.lines().empty());
    EXPECT_EQ(text::languageCode(), c.code);
  }
}

// Runs the pick on misc files without a usable code. Each case must end in English with exactly
// one console line and leave the file as it was.
TEST_F(LanguagePickTest, AMissingOrUnknownCodeMeansEnglishWithAConsoleLine) {
  struct Case {
    const char* name;
    std::optional<json> misc;
  };
  // A code must match exactly: capitals, a trailing blank or "de" in place of the game's own "ge"
  // don't count. The short array does contain "fr" and "ge", but at indexes 3 and 4, where the
  // pick must not look.
  const std::vector<Case> cases{
      {"first start", std::nullopt},
      {"capitals", miscWithCode("GE")},
      {"ISO code", miscWithCode("de")},
      {"number", miscWithCode(5)},
      {"empty text", miscWithCode("")},
      {"code with a blank", miscWithCode("fr ")},
      {"no value", miscWithCode(nullptr)},
      {"a list", miscWithCode(json::array({"fr"}))},
      {"array shorter than 13", json::array({false, false, false, "fr", "ge"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start from a table that is not English, so a pick that did nothing shows.
    startWithMisc(miscWithCode("ko"));
    ASSERT_EQ(&text::currentStrings(), &text::stringsKo);

    // A new folder for each case, because the fixture's own misc file now holds "ko". In the first
    // start case the folder stays without a misc file.
    TempFolder folder;
    if (c.misc) writeText(folder / "newSaveArray.1.1.txt", c.misc->dump());
    save::loadStores(folder.path());
    // Read after loading, so the comparison at the end covers applyLanguage alone.
    const std::string miscBefore = readText(folder / "newSaveArray.1.1.txt");
    console.clear();
    text::applyLanguage();

    EXPECT_EQ(&text::currentStrings(), &text::stringsEn);
    EXPECT_EQ(console.lines(), std::vector<std::string>{"lag en default"});
    EXPECT_EQ(readText(folder / "newSaveArray.1.1.txt"), miscBefore) << "the pick writes nothing";
  }
}

// Pins the English text of the shown entries, by the entry numbers the game uses, which have gaps.
TEST(StringTables, EnglishTextsAreTheGamesOwn) {
  const std::vector<std::pair<int, std::string>> english{
      {1, "Apple"}, {2, "Pizza"}, {6, "Level 1"}, {7, "Level 2"}, {8, "Level 3"},
      {9, "Level 4"}, {10, "Level 5"}, {11, "Level 6"}, {12, "Coming Soon"},
      {14, "Level"}, {15, "Speed"}, {16, "Power"}, {17, "Defence"}, {18, "Health"},
      {19, "Happy"}, {20, "Hungry"}, {25, "Change Background"}, {26, "Change Buttons"},
      {30, "Sound"}, {72, "Family"}, {74, "Shake During 'Count'"},
      {75, "Tap your Zindle right before the enemy attack hits to dodge. One try per attack."},
      {78, "Play"}, {79, "Red"}, {80, "Yellow"}, {81, "Green"}, {82, "Blue"}, {83, "Purple"},
      {84, "Blue and Purple"}, {85, "Black and Red"}, {86, "Black and Purple"},
      {87, "Black and Green"}, {88, "Black and Blue"}, {89, "Dark Blue"},
      {90, "Tap A ZINDLE To Choose!"}, {91, "REPLAY"}, {92, "Home"}};
  // Ties the list to kShownEntries by size: showing one more entry fails here until its English
  // text is added above. ASSERT stops the test, as the lists no longer belong together.
  ASSERT_EQ(english.size(), text::kShownEntries.size());
  for (const auto& [entry, expected] : english) EXPECT_EQ(text::stringsEn[entry], expected) << entry;
}

// Pins seven neighbouring texts for each of the eight languages other than English, so a shifted
// or swapped entry in a table shows up.
TEST(StringTables, TheStatsPanelRowsStandAsGiven) {
  // Entries 14 to 20 in French, German, Italian, Spanish, Portuguese, Chinese, Japanese, Korean.
  const std::vector<std::pair<const text::StringTable*, std::vector<std::string>>> rows{
      {&text::stringsFr, {"Niveau", "Rapidité", "Puissance", "Défense", "Santé", "Content", "Affamé"}},
      {&text::stringsGe, {"Ebene", "Geschwindigkeit", "Power", "Verteidigung", "Gesundheit", "Glücklich", "Hungrig"}},
      {&text::stringsIt, {"Livello", "Velocità", "Energia", "Difesa", "Salute", "Contento", "Affamato"}},
      {&text::stringsSp, {"Nivel", "Velocidad", "Energía", "Defensa", "Salud", "Feliz", "Hambriento"}},
      {&text::stringsPo, {"Nível", "Velocidade", "Poder", "Defesa", "Saúde", "Feliz", "faminto"}},
      {&text::stringsCh, {"水平", "速度", "功率", "防御", "健康", "快乐", "饥饿"}},
      {&text::stringsJa, {"レベル", "速度", "力", "防衛", "健康", "ハッピー", "ハングリー"}},
      {&text::stringsKo, {"수평", "속도", "권력", "방어", "건강", "행복", "배고픈"}},
  };
  for (const auto& [table, texts] : rows) {
    for (int entry = 14; entry <= 20; ++entry) {
      // Entry 14 is texts[0] and entry 20 is texts[6], so each row above needs exactly seven texts
      // in entry order.
      EXPECT_EQ((*table)[entry], texts[static_cast<std::size_t>(entry - 14)])
          << table->code() << " entry " << entry;
    }
  }
}

// Looks for shown entries that were left empty or left in English.
TEST(StringTables, EveryShownEntryIsTranslatedInEveryLanguage) {
  // Where the other language really uses the English word.
  const std::set<std::pair<std::string, int>> sameAsEnglish{
      {"fr", text::strPizza}, {"ge", text::strPizza}, {"it", text::strPizza},
      {"sp", text::strPizza}, {"po", text::strPizza}, {"ge", text::strPower}};
  for (const text::StringTable* table : text::allStringTables()) {
    for (int entry : text::kShownEntries) {
      SCOPED_TRACE(std::string(table->code()) + " entry " + std::to_string(entry));
      EXPECT_FALSE((*table)[entry].empty());
      // English would equal itself in every entry, so it is only checked for empty texts.
      if (table == &text::stringsEn) continue;
      const bool mayMatch = sameAsEnglish.count({std::string(table->code()), entry}) > 0;
      // Works both ways: a text equal to the English one fails unless its pair is listed, and a
      // listed pair fails once its text differs. An outdated exception therefore can't stay in the
      // set unnoticed.
      EXPECT_EQ((*table)[entry] == text::stringsEn[entry], mayMatch) << (*table)[entry];
    }
  }
}

// Entries count from 1, so 0 is outside just like a negative number or one past the end. Each
// gives an empty text, and callers need no range check of their own.
TEST(StringTables, LookupsOutsideTheTableGiveTheEmptyText) {
  EXPECT_TRUE(text::stringsEn[0].empty());
  EXPECT_TRUE(text::stringsEn[117].empty());
  EXPECT_TRUE(text::stringsEn[-1].empty());
  EXPECT_EQ(text::tableForCode("ge"), &text::stringsGe);
  // tableForCode is case-sensitive and answers an unknown code with null; falling back to English
  // is left to applyLanguage.
  EXPECT_EQ(text::tableForCode("Ge"), nullptr);
}

}  // namespace
