#pragma once
// The game's localised texts: nine parallel tables of 116 entries each.
// Entry n of every table is that language's text for the same place on
// screen. The tables are constant data built into the program.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace text {

inline constexpr int kEntryCount = 116;

struct StringEntry {
  int entry;
  std::string_view text;
};

class StringTable {
 public:
  // Entries not listed hold the empty text. An entry number outside 1..116
  // does not compile (the tables are constant-initialised).
  constexpr StringTable(std::string_view code, std::initializer_list<StringEntry> entries)
      : code_(code) {
    for (const StringEntry& e : entries) {
      if (e.entry < 1 || e.entry > kEntryCount) throw "string table entry out of range";
      texts_[static_cast<std::size_t>(e.entry - 1)] = e.text;
    }
  }

  // The text of an entry; the empty text for a number outside 1..116.
  constexpr std::string_view operator[](int entry) const {
    if (entry < 1 || entry > kEntryCount) return {};
    return texts_[static_cast<std::size_t>(entry - 1)];
  }
  // The language code that selects this table ("en", "fr", "ge", ...).
  constexpr std::string_view code() const { return code_; }

 private:
  std::string_view code_;
  std::array<std::string_view, kEntryCount> texts_{};
};

// The entries the game shows, by the names screens use for them.
inline constexpr int strApple = 1;
inline constexpr int strPizza = 2;
inline constexpr int strLevel1 = 6;
inline constexpr int strLevel2 = 7;
inline constexpr int strLevel3 = 8;
inline constexpr int strLevel4 = 9;
inline constexpr int strLevel5 = 10;
inline constexpr int strLevel6 = 11;
inline constexpr int strComingSoon = 12;
inline constexpr int strLevel = 14;
inline constexpr int strSpeed = 15;
inline constexpr int strPower = 16;
inline constexpr int strDefence = 17;
inline constexpr int strHealth = 18;
inline constexpr int strHappy = 19;
inline constexpr int strHungry = 20;
inline constexpr int strChangeBackground = 25;
inline constexpr int strChangeButtons = 26;
inline constexpr int strSound = 30;
inline constexpr int strFamily = 72;
inline constexpr int strShakeTip = 74;
inline constexpr int strDodgeTip = 75;
inline constexpr int strPlay = 78;
inline constexpr int strRed = 79;
inline constexpr int strYellow = 80;
inline constexpr int strGreen = 81;
inline constexpr int strBlue = 82;
inline constexpr int strPurple = 83;
inline constexpr int strBlueAndPurple = 84;
inline constexpr int strBlackAndRed = 85;
inline constexpr int strBlackAndPurple = 86;
inline constexpr int strBlackAndGreen = 87;
inline constexpr int strBlackAndBlue = 88;
inline constexpr int strDarkBlue = 89;
inline constexpr int strTapToChoose = 90;
inline constexpr int strReplay = 91;
inline constexpr int strHome = 92;

// Every entry number that appears on screen, in order.
inline constexpr std::array<int, 37> kShownEntries{
    1,  2,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 25, 26, 30,
    72, 74, 75, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92};

extern const StringTable stringsEn;
extern const StringTable stringsFr;
extern const StringTable stringsGe;
extern const StringTable stringsIt;
extern const StringTable stringsSp;
extern const StringTable stringsPo;
extern const StringTable stringsCh;
extern const StringTable stringsJa;
extern const StringTable stringsKo;

}  // namespace text
