// The lobby's long lists: a peer's chat text is filed as far as the game's
// own box could have sent it, and a redraw of the chat's lines or of the
// players list's rows, which keeps the texts it already shows (laid out
// once), looks exactly like a fresh drawing of the same list.
#include <gtest/gtest.h>

#include "lobby/chat_kit.h"
#include "lobby/lobby_state.h"
#include "lobby/private_chat_message.h"
#include "tests/lobby/screens_fixture.h"

namespace test {
namespace {

using lobby::lobbyState;

// Where the lists stand on the 640 x 1152 picture (the pet walks on under
// the panels, so only they are compared): the chats' message view, left 20,
// top 100, 600 x 340, and the players list's, left 20, top 150, 600 x 400.
struct Area {
  int left, right, top, bottom;
};
constexpr Area kMessageView{20, 620, 100, 440};
constexpr Area kPlayersView{20, 620, 150, 550};

class ChatLinesTest : public LobbyScreensTest {
 protected:
  void SetUp() override {
    LobbyScreensTest::SetUp();
    buildPetScreen();
    online = {"an", "dana", "Bo"};
    signIn("an");
  }
  // Where two pictures differ inside the area, or "" when they do not.
  static std::string differences(const engine::headless::Picture& a, const engine::headless::Picture& b,
                                 const Area& area = kMessageView) {
    if (a.empty() || a.rgba.size() != b.rgba.size()) return "pictures of different sizes";
    int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
        if (std::equal(&a.rgba[i], &a.rgba[i] + 4, &b.rgba[i])) continue;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    }
    if (x1 < 0) return "";
    return "differences within x " + std::to_string(x0) + ".." + std::to_string(x1) + ", y " + std::to_string(y0) +
           ".." + std::to_string(y1);
  }
  // What the screen shows once its scroll and any banner are over.
  engine::headless::Picture settledPicture() {
    advanceMs(12000);
    return picture();
  }
};

// "é" is two bytes: a cut never splits it.
const std::string kAccent = "\xc3\xa9";

TEST_F(ChatLinesTest, APeersTextIsFiledAsFarAsTheGamesOwnBoxCouldHaveSentIt) {
  const std::size_t box = lobby::kLongestChatText;  // 407: what Send can send
  struct Case {
    const char* what;
    std::string text;
    std::string filed;
  };
  const Case cases[] = {
      {"as long as the box sends: whole", std::string(box, 'a'), std::string(box, 'a')},
      {"one byte more: cut", std::string(box + 1, 'b'), std::string(box, 'b')},
      {"the longest a message holds: cut", std::string(4000, 'c'), std::string(box, 'c')},
      {"a character across the cut goes whole", std::string(box - 1, 'd') + kAccent + "dd", std::string(box - 1, 'd')},
      {"a character just inside stays", std::string(box - 2, 'e') + kAccent + "ee", std::string(box - 2, 'e') + kAccent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    receive("dana", lobby::groupChatMessage(c.text));
    ASSERT_FALSE(lobbyState().LIVECHAT.empty());
    EXPECT_EQ(lobbyState().LIVECHAT.back().message, c.filed);
    EXPECT_EQ(lobbyState().LIVECHAT.back().username, "dana");
  }
  // A private line is its writer's name, ": " and the text: cut to the
  // longest name and the box's text.
  const std::size_t line = lobby::kLongestUserName + 2 + box;
  receive("dana", lobby::privateChatMessage("an", "dana", std::string(1900, 'p')));
  const lobby::Conversation* c = lobby::findConversation("dana");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->messages.size(), 1u);
  EXPECT_EQ(c->messages.back().message, "dana: " + std::string(line - 6, 'p'));
  receive("dana", lobby::privateChatMessage("an", "dana", std::string(box, 'q')));
  EXPECT_EQ(c->messages.back().message, "dana: " + std::string(box, 'q')) << "a whole line stays whole";
}

TEST_F(ChatLinesTest, ARedrawLooksExactlyLikeAFreshDrawingOfTheSameLines) {
  // The log at its cap, with repeated texts, so that later lines push the
  // oldest out and a kept line has twins.
  for (std::size_t i = 0; i < lobby::kMaxLiveChatLines; ++i) {
    lobby::saveToLIVECHAT(i % 3 ? "dana" : "Bo", i % 7 ? "line " + std::to_string(i) : "again");
  }
  openLobbyFromMenu();
  ASSERT_TRUE(tapText("VOXA-GROUPCHAT"));
  advanceFrames(2);
  for (const char* text : {"again", "a new line that runs long enough to wrap onto a second row of the view", "x"}) {
    receive("dana", lobby::groupChatMessage(text));
  }
  std::vector<std::string> expected;
  for (const auto& l : lobbyState().LIVECHAT) expected.push_back(l.username + ": " + l.message + "\n");
  EXPECT_EQ(lines(), expected);
  const auto redrawn = settledPicture();

  ASSERT_TRUE(tapText("Back"));
  advanceFrames(1);
  ASSERT_TRUE(tapText("VOXA-GROUPCHAT"));
  EXPECT_EQ(lines(), expected);
  const auto fresh = settledPicture();
  ASSERT_FALSE(fresh.empty());
  EXPECT_EQ(differences(redrawn, fresh), "") << "the kept lines stand where fresh ones would";
}

TEST_F(ChatLinesTest, AConversationsRebuiltViewLooksExactlyLikeAFreshOne) {
  for (int i = 0; i < 12; ++i) receive("dana", lobby::privateChatMessage("an", "dana", "word " + std::to_string(i)));
  openLobbyFromMenu();
  lobby::showPrivateChat("dana");
  advanceFrames(5);  // found, drawn
  receive("dana", lobby::privateChatMessage("an", "dana", "word 3"));  // a twin of a kept line
  receive("dana", lobby::privateChatMessage("an", "dana", "and one more"));
  EXPECT_EQ(findAllByName("messageView").size(), 1u) << "the old view is gone";
  const auto redrawn = settledPicture();
  lobby::showPrivateChat("dana");
  advanceFrames(5);
  const auto fresh = settledPicture();
  ASSERT_FALSE(fresh.empty());
  EXPECT_EQ(differences(redrawn, fresh), "");
}

TEST_F(ChatLinesTest, APlayersListLaidOutAgainLooksExactlyLikeAFreshOne) {
  online = {"an", "Abby", "ABC", "Cab", "A", "dana", "Abby"};
  openLobbyFromMenu();
  ASSERT_TRUE(tapText("VOXA-TAMERS ONLINE"));
  advanceFrames(3);
  // A later answer while the list is up: some names again, in another
  // order, one twice, one gone, one new.
  const std::vector<std::string> later = {"an", "dana", "Zed", "Abby", "A", "Abby"};
  lobby::onGetOnlineUsersDone(0, later);
  advanceFrames(2);
  const std::vector<std::string> shown = {"dana", "Zed", "Abby", "A", "Abby"};
  std::vector<std::string> rows;
  for (const auto& o : findAllByName("playerRow")) rows.push_back(std::dynamic_pointer_cast<engine::Text>(o)->text());
  EXPECT_EQ(rows, shown);
  EXPECT_EQ(findAllByName("playerBar").size(), shown.size());
  const auto laidOutAgain = settledPicture();

  ASSERT_TRUE(tapText("Back"));
  advanceFrames(1);
  online = later;
  ASSERT_TRUE(tapText("VOXA-TAMERS ONLINE"));
  advanceFrames(3);
  const auto fresh = settledPicture();
  EXPECT_EQ(differences(laidOutAgain, fresh, kPlayersView), "");
  // A row that was kept still opens its player's menu.
  const auto zed = findByText("Zed");
  ASSERT_TRUE(zed);
  const engine::Bounds b = zed->contentBounds();
  tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  EXPECT_EQ(lobby::shownScreen(), lobby::kPlayerMenuScreen);
  EXPECT_EQ(shownText("playerMenuName"), "Zed");
}

}  // namespace
}  // namespace test
