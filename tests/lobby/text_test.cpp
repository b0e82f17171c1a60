// What text the lobby lets through, how JSON is written, and how user names
// become accounts.
#include <gtest/gtest.h>

#include "lobby/lobby_text.h"
#include "lobby/private_chat_message.h"
#include "services/cloud/lobby_transport.h"

namespace test {
namespace {

TEST(LobbyText, CleanTextIsValidUtf8WithoutControlCharacters) {
  struct Case {
    std::string text;
    bool clean;
  };
  const std::vector<Case> cases{
      {"", true},
      {"Dana 12", true},
      {"Zoë", true},
      {"中文名字", true},
      {"👩‍👩‍👧 family", true},            // emoji with zero-width joiners
      {"a\u200Db", true},                  // a joiner alone
      {"tab\there", false},
      {"line\nbreak", false},
      {std::string("nul\0in", 6), false},
      {"del\x7f", false},
      {"c1 \xc2\x85", false},              // U+0085, a C1 control
      {"\xff", false},
      {"\xc3", false},                     // cut short
      {"\xc0\xaf", false},                 // overlong '/'
      {"\xed\xa0\x80", false},             // a surrogate
      {"\xf4\x90\x80\x80", false},         // past U+10FFFF
      {"\x80", false},                     // a continuation byte first
  };
  for (const auto& c : cases) EXPECT_EQ(lobby::isCleanText(c.text), c.clean) << c.text;
}

TEST(LobbyText, JsonIsWrittenWithInvalidBytesReplacedNeverThrown) {
  std::string written;
  ASSERT_NO_THROW(written = lobby::groupChatMessage("ok \xff\xfe end"));
  const auto decoded = lobby::decodePrivateChatMessage(written);
  ASSERT_TRUE(decoded && decoded->chat);
  EXPECT_EQ(*decoded->chat, "ok \xEF\xBF\xBD\xEF\xBF\xBD end");
  ASSERT_NO_THROW(lobby::privateChatMessage("\xff", "An", "\xc3"));
}

TEST(LobbyText, UserNamesMapToAccountsKeepingCaseAndSpaces) {
  EXPECT_EQ(services::cloud::accountOf("Dana"), "u44616e61");
  EXPECT_NE(services::cloud::accountOf("dana"), services::cloud::accountOf("Dana"));
  for (const std::string name : {"Dana", "dana", " a b ", "Zoë", "中文", "👩‍👩‍👧"})
    EXPECT_EQ(services::cloud::userNameOf(services::cloud::accountOf(name)), name);
  for (const std::string node : {"", "u", "u4", "v44616e61", "u44616E61", "u4g", "online-server-probe"})
    EXPECT_FALSE(services::cloud::userNameOf(node)) << node;
}

}  // namespace
}  // namespace test
