// The rules the lobby applies before anything leaves this phone: the word
// filter, the user-name rules and the players list's search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "lobby/players_search.h"
#include "lobby/user_name_rules.h"
#include "lobby/word_filter.h"

namespace {

using lobby::TextCheck;

TEST(WordFilter, JudgesATableOfTexts) {
  struct Case {
    std::string text;
    TextCheck expected;
  };
  const Case cases[] = {
      {"", TextCheck::Clean},
      {"hello there", TextCheck::Clean},
      {"shit", TextCheck::Offensive},
      {"SHIT", TextCheck::Offensive},
      {"sHiT happens", TextCheck::Offensive},    // any case: the text is lower-cased
      {"bullshitter", TextCheck::Offensive},     // inside a longer word
      {"a blow job", TextCheck::Offensive},      // a phrase
      {"blowjob", TextCheck::Offensive},         // the phrase as one word
      {"blow  job", TextCheck::Clean},           // not the phrase
      {"call 0123456789", TextCheck::PhoneNumber},   // 10 figures
      {"call 012345678", TextCheck::Clean},          // 9 figures
      {"123 then 45678901234", TextCheck::Clean},    // only the first run counts
      {"fuck 01234567890", TextCheck::PhoneNumber},  // the number wins over a word
      {"tel:0123-456-7890", TextCheck::Clean},       // runs of 4, 3, 4
      {"\xE2\x9D\xA4 \xF0\x9F\x98\x80", TextCheck::Clean},  // emoji
  };
  for (const Case& c : cases) EXPECT_EQ(lobby::checkText(c.text), c.expected) << c.text;
  EXPECT_EQ(lobby::checkText(), TextCheck::Nothing);
}

// The list as data: 128 entries that are 45 strings once case is ignored, 41
// families (four two-word phrases listed also as one word), each entry 3 to
// 12 letters and spaces in one of its case forms.
TEST(WordFilter, ItsListHasTheShapeOfItsDescription) {
  const auto words = lobby::filterWords();
  EXPECT_EQ(words.size(), 128u);
  std::set<std::string> distinct, families;
  std::size_t phrases = 0;
  for (std::string_view w : words) {
    EXPECT_GE(w.size(), 3u) << w;
    EXPECT_LE(w.size(), 12u) << w;
    EXPECT_TRUE(std::all_of(w.begin(), w.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == ' '; }))
        << w;
    std::string lower(w), joined;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find(' ') != std::string::npos && !distinct.count(lower)) ++phrases;
    distinct.insert(lower);
    for (char c : lower) {
      if (c != ' ') joined += c;
    }
    families.insert(joined);
    // Each form is one of lower, upper, capitalised or words capitalised.
    std::string upper = lower, capital = lower, words = lower;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    capital[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capital[0])));
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (i == 0 || words[i - 1] == ' ') words[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[i])));
    }
    EXPECT_TRUE(w == lower || w == upper || w == capital || w == words) << w;
  }
  EXPECT_EQ(distinct.size(), 45u);
  EXPECT_EQ(families.size(), 41u);
  EXPECT_EQ(phrases, 4u);
  // Every entry is found by the filter, in any case.
  for (std::string_view w : words) EXPECT_EQ(lobby::checkText(std::string("xx") + std::string(w) + "yy"), TextCheck::Offensive) << w;
}

TEST(UserNameRules, RefuseWithTheLastFailingRule) {
  const std::vector<std::string> online = {"Dana", "an", "Tamer 7", "Tam-er"};
  struct Case {
    std::string name;
    std::optional<std::string> message;
  };
  const Case cases[] = {
      {"Abcdefghij12", std::nullopt},                           // 12 letters and figures
      {"Abcdefghij123", lobby::kMsgTooLong},                    // 13
      {"Two Words", std::nullopt},                              // an inner space
      {" padded ", std::nullopt},                               // outer spaces
      {"   ", lobby::kMsgNoUsername},                           // spaces only
      {"under_score", lobby::kMsgUseLettersAndFigures},
      {"hy-phen", lobby::kMsgUseLettersAndFigures},
      {"full.stop", lobby::kMsgUseLettersAndFigures},
      {"abcdefghijk-m", lobby::kMsgTooLong},                    // two rules fail: the later one
      {"Tamer-7", lobby::kMsgUseLettersAndFigures},
      {"Tam-er", lobby::kMsgUseLettersAndFigures},              // rule 1 fails: in-use is not tested
      {"0123456789", lobby::kMsgNoPhoneNumbers},
      {"012345678", std::nullopt},
      {"MyShitName", lobby::kMsgKeepItClean},
      {"myshitnamexyz", lobby::kMsgTooLong},                    // clean rule, then length: the later one
      {"dana", std::nullopt},                                   // case differs: accepted
      {"DANA", std::nullopt},
      {"Dana", lobby::kMsgInUse},
      {"Tamer 7", lobby::kMsgInUse},
      {"tab\tname", lobby::kMsgUseLettersAndFigures},           // a control character
      {"del\x7f", lobby::kMsgUseLettersAndFigures},
      {"Z\xC3\xBC" "rich", std::nullopt},                       // bytes above 127, valid UTF-8
      {"\xF0\x9F\x98\x80", std::nullopt},                       // an emoji
      {"bad\xC3", lobby::kMsgUseLettersAndFigures},             // cut UTF-8
      {"\xC0\xAF", lobby::kMsgUseLettersAndFigures},            // an overlong form
      {"c1\xC2\x85", lobby::kMsgUseLettersAndFigures},          // a C1 control character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lobby::userNameRefusal(c.name, online), c.message) << "[" << c.name << "]";
  }
}

TEST(PlayersSearch, ListsOthersByPrefixWithoutPatterns) {
  const std::vector<std::string> online = {"me", "Abby", "ABC", "Cab", "A", "50%off", "[x]", "a.b", "axb", "abby2"};
  struct Case {
    std::optional<std::string> search;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {std::nullopt, {"Abby", "ABC", "Cab", "A", "50%off", "[x]", "a.b", "axb", "abby2"}},
      {"ab", {"Abby", "ABC", "abby2"}},
      {"AB", {"Abby", "ABC", "abby2"}},
      {"50%", {"50%off"}},
      {"[", {"[x]"}},
      {"a.", {"a.b"}},  // the full stop is no wildcard
      {"", {"Abby", "ABC", "Cab", "A", "50%off", "[x]", "a.b", "axb", "abby2"}},
      {"me", {}},       // never this player
      {"abbyy", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(lobby::listedPlayers(online, "me", c.search), c.expected) << c.search.value_or("<none>");
}

TEST(PlayersSearch, WithoutASearchOnlyTheFirstThousandEntriesAreLookedAt) {
  std::vector<std::string> online;
  for (int i = 0; i < 1200; ++i) online.push_back("p" + std::to_string(i));
  online[10] = "me";
  EXPECT_EQ(lobby::listedPlayers(online, "me", std::nullopt).size(), 999u);
  EXPECT_EQ(lobby::listedPlayers(online, "me", std::string()).size(), 1199u);
  EXPECT_EQ(lobby::listedPlayers(online, "me", std::string("p11")).size(), 111u);  // p11, p110-119, p1100-1199
}

}  // namespace
