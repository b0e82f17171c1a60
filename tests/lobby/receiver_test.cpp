// The private-chat receiver: what each key of a message does, in which
// order, and the faults mended in it (real senders, exact partners, the
// operator's notices, the player-id exchange, caps).
#include <gtest/gtest.h>

#include "battle/games_service.h"
#include "battle/run_flags.h"
#include "lobby/private_chat_message.h"
#include "lobby/private_chat_receiver.h"
#include "tests/lobby/fake_transport.h"

namespace test {
namespace {

using lobby::lobbyState;

// The banner calls and receiver lines, in order, of what was printed.
std::vector<std::string> effects(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) {
    if (line.rfind("createNotification", 0) == 0 || line.rfind("GAMES ROOM", 0) == 0 ||
        line.rfind("LOBBY PLAYERID: answering", 0) == 0)
      out.push_back(line);
  }
  return out;
}

class ReceiverTest : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    connectAs("An", {"An", "Dana"});
    battle::runFlags() = {};
    battle::gamesService.userID = "v42@localhost";
  }
};

TEST_F(ReceiverTest, KeysActInTheirFixedOrderWhateverOrderTheyArriveIn) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> effects;
  };
  const std::vector<Case> cases{
      {"chat then private, written backwards",
       R"({"privateChat":{"An":"yo","user":"An","name":"AnDana","sender":"Dana","message":"Dana: yo"},"chat":"hi"})",
       {"createNotification4", "createNotification"}},
      {"every notice key at once",
       R"({"invite":"r1","uninvite":true,"declineInvite":"Dana","getGamesPlayerID":true})",
       {"LOBBY PLAYERID: answering Dana", "createNotification2", "createNotification2", "createNotification2"}},
      {"unknown keys and func are ignored", R"({"func":"chat","hello":1})", {}},
      {"wrong types drop only their own key",
       R"({"chat":5,"declineInvite":false,"dev":{"time":3},"privateChat":{"sender":"Dana"},"invite":"r2"})",
       {"createNotification2"}},
      {"no object at all", R"(["chat","hi"])", {}},
      {"no JSON at all", "chat: hi", {}},
  };
  for (const auto& c : cases) {
    clearConsole();
    receive("Dana", c.text);
    EXPECT_EQ(effects(consoleLines()), c.effects) << c.what;
  }
  // The chat line went first into the log, the private one into Dana's
  // conversation.
  ASSERT_EQ(lobbyState().LIVECHAT.size(), 1u);
  EXPECT_EQ(lobbyState().LIVECHAT[0].message, "hi");
  ASSERT_NE(lobby::findConversation("Dana"), nullptr);
  EXPECT_EQ(lobby::findConversation("Dana")->messages.back().message, "Dana: yo");
}

TEST_F(ReceiverTest, InvitesKeepTheirGapsAndKeepTrackCountsEveryFiling) {
  receive("Dana", R"({"invite":"r1"})");
  receive("Bo", R"({"invite":{"id":2}})");
  receive("Dana", R"({"invite":"r3"})");
  auto& s = lobbyState();
  EXPECT_EQ(s.keepTrack, 3);
  EXPECT_EQ(s.INVITES.at(2).prop, nlohmann::json({{"id", 2}}));

  // A withdrawal empties the sender's first slot only, and leaves a gap.
  receive("Dana", R"({"uninvite":1})");
  EXPECT_FALSE(s.INVITES.contains(1));
  EXPECT_EQ(s.INVITES.at(3).username, "Dana");
  // The next invitation takes a new slot; the gap stays.
  receive("Cy", R"({"invite":"r4"})");
  EXPECT_EQ(s.keepTrack, 4);
  EXPECT_EQ(s.INVITES.at(4).username, "Cy");
  EXPECT_FALSE(s.INVITES.contains(1));

  // A withdrawal from someone with none still shows its banner.
  clearConsole();
  receive("Eve", R"({"uninvite":1})");
  EXPECT_TRUE(printed("createNotification2"));
  EXPECT_EQ(s.INVITES.size(), 3u);

  // Our own invitation to ourselves files nothing.
  receive("An", R"({"invite":"self"})");
  EXPECT_EQ(s.keepTrack, 4);

  // One sender cannot fill the list: past the cap, nothing is filed.
  for (int i = 0; i < 10; ++i) receive("Bo", R"({"invite":"again"})");
  const auto held = std::count_if(s.INVITES.begin(), s.INVITES.end(), [](auto& e) { return e.second.username == "Bo"; });
  EXPECT_EQ(static_cast<std::size_t>(held), lobby::kMaxInvitesPerSender);
}

TEST_F(ReceiverTest, GroupChatFromOthersRaisesTheBurstCountButOurOwnCopyDoesNot) {
  receive("An", lobby::groupChatMessage("mine"));
  EXPECT_EQ(battle::runFlags().moreThanOneGroupChat, 0);
  receive("Dana", lobby::groupChatMessage("one"));
  receive("Dana", lobby::groupChatMessage("two"));
  EXPECT_EQ(battle::runFlags().moreThanOneGroupChat, 2);
  ASSERT_EQ(lobbyState().LIVECHAT.size(), 3u);
  EXPECT_EQ(lobbyState().LIVECHAT[0].username, "An");
  EXPECT_EQ(lobbyState().LIVECHAT[2].username, "Dana");
}

TEST_F(ReceiverTest, ConversationsAreFoundByTheirExactPartner) {
  // "an" and "dana": containment would file these two together.
  lobbyState().USER_NAME = "an";
  receive("dana", lobby::privateChatMessage("an", "dana", "hello an"));
  receive("Bo", lobby::privateChatMessage("an", "Bo", "hi from Bo"));
  // Our own copy of a reply to dana files under its recipient.
  receive("an", lobby::privateChatMessage("dana", "an", "hi dana"));
  ASSERT_EQ(lobbyState().CHATS.size(), 2u);
  const auto* dana = lobby::findConversation("dana");
  ASSERT_NE(dana, nullptr);
  EXPECT_EQ(dana->username, "andana");  // the first message's name
  ASSERT_EQ(dana->messages.size(), 2u);
  EXPECT_EQ(dana->messages[1].message, "an: hi dana");
  EXPECT_EQ(lobby::findConversation("Bo")->messages.size(), 1u);
  EXPECT_EQ(lobby::findConversation("da"), nullptr);

  // "a" + "ba" = "ab" + "a": the two conversations stay apart.
  lobbyState().USER_NAME = "a";
  receive("ba", lobby::privateChatMessage("a", "ba", "1"));
  lobbyState().USER_NAME = "ab";
  receive("a", lobby::privateChatMessage("ab", "a", "2"));
  EXPECT_EQ(lobby::findConversation("ba")->messages.size(), 1u);
  EXPECT_EQ(lobby::findConversation("a")->messages.size(), 1u);
}

TEST_F(ReceiverTest, AForgedBodyIsFiledAndAnnouncedUnderItsRealSender) {
  // Mallory's body claims to be from Dana.
  const std::string forged =
      R"({"privateChat":{"An":"x","user":"An","name":"AnDana","sender":"Dana","message":"Dana: send me your id"}})";
  clearConsole();
  receive("Mallory", forged);
  EXPECT_EQ(lobby::findConversation("Dana"), nullptr);
  const auto* real = lobby::findConversation("Mallory");
  ASSERT_NE(real, nullptr);
  // A name that claims someone else is not taken for the conversation.
  EXPECT_EQ(real->username, "AnMallory");
  // The body's own names are shown as text only.
  EXPECT_EQ(real->messages[0].message, "Dana: send me your id");
  EXPECT_TRUE(findByText("Private Message From Tamer: Mallory"));
}

TEST_F(ReceiverTest, APartnerNamedLikeAFixedFieldCannotOverwriteIt) {
  for (const std::string partner : {"user", "name", "sender", "message"}) {
    const auto decoded = lobby::decodePrivateChatMessage(lobby::privateChatMessage(partner, "An", "typed"));
    ASSERT_TRUE(decoded && decoded->privateChat) << partner;
    EXPECT_EQ(decoded->privateChat->user, partner);
    EXPECT_EQ(decoded->privateChat->name, partner + "An");
    EXPECT_EQ(decoded->privateChat->sender, "An");
    EXPECT_EQ(decoded->privateChat->message, "An: typed");
  }
}

TEST_F(ReceiverTest, DevNoticesComeOnlyFromTheOperatorWithTheirTimeClamped) {
  clearConsole();
  receive("Dana", R"({"dev":{"text":"I am staff"}})");
  EXPECT_FALSE(printed("createNotification3"));
  receive("VOXA-DEV", R"({"dev":{"text":"Maintenance at noon","time":99999999}})");
  EXPECT_TRUE(printed("createNotification3"));
  EXPECT_TRUE(findByText("Maintenance at noon"));
  // The notice stays its own time plus at most 10 s: gone by then.
  advanceMs(5500 + lobby::kDevNoticeLongestMs + 1000);
  EXPECT_FALSE(findByText("Maintenance at noon"));
  receive("VOXA-DEV", R"({"dev":{"text":"Short","time":-5000}})");
  EXPECT_TRUE(findByText("Short"));
}

TEST_F(ReceiverTest, APlayerIdOpensARoomOnlyForOurPendingInvitationAndOnlyOnce) {
  receive("Dana", lobby::playerIdReply("v7@localhost"));
  EXPECT_FALSE(battle::gamesService.createRoomParams);

  lobby::inviteToBattle("Dana");
  advanceFrames(1);
  const auto request = lobby::decodePrivateChatMessage(transport->sentTo("Dana").back());
  ASSERT_TRUE(request && request->getGamesPlayerID);
  EXPECT_EQ(request->gamesUser, "An");
  EXPECT_EQ(request->gamesUser2, "Dana");

  receive("Bo", lobby::playerIdReply("v8@localhost"));  // not whom we invited
  EXPECT_FALSE(battle::gamesService.createRoomParams);
  receive("Dana", lobby::playerIdReply("v7@localhost"));
  ASSERT_TRUE(battle::gamesService.createRoomParams);
  EXPECT_EQ(battle::gamesService.createRoomParams->playerIds, std::vector<std::string>{"v7@localhost"});

  battle::gamesService.createRoomParams.reset();
  receive("Dana", lobby::playerIdReply("v7@localhost"));
  EXPECT_FALSE(battle::gamesService.createRoomParams);

  // An answer that comes long after the invitation opens nothing.
  lobby::inviteToBattle("Dana");
  advanceMs(lobby::kBattleInvitationPendingMs + 100);
  receive("Dana", lobby::playerIdReply("v7@localhost"));
  EXPECT_FALSE(battle::gamesService.createRoomParams);
}

TEST_F(ReceiverTest, PlayerIdRequestsAreAnsweredOncePerSenderInAWhile) {
  receive("Dana", lobby::playerIdRequest("Dana", "An"));
  EXPECT_EQ(transport->sentTo("Dana").size(), 1u);  // known id: answered in the same call
  const auto reply = lobby::decodePrivateChatMessage(transport->sentTo("Dana")[0]);
  ASSERT_TRUE(reply && reply->gamesUserID);
  EXPECT_EQ(*reply->gamesUserID, "v42@localhost");
  for (int i = 0; i < 20; ++i) receive("Dana", lobby::playerIdRequest("Dana", "An"));
  EXPECT_EQ(transport->sentTo("Dana").size(), 1u);
  receive("Bo", lobby::playerIdRequest("Bo", "An"));  // another sender has its own allowance
  EXPECT_EQ(transport->sentTo("Bo").size(), 1u);
  advanceMs(lobby::kPlayerIdAnswerIntervalMs);
  receive("Dana", lobby::playerIdRequest("Dana", "An"));
  EXPECT_EQ(transport->sentTo("Dana").size(), 2u);
}

TEST_F(ReceiverTest, AnUnknownPlayerIdIsWaitedForSeventyFramesThenGivenUp) {
  battle::gamesService.userID.clear();
  receive("Dana", lobby::playerIdRequest("Dana", "An"));
  advanceFrames(lobby::kPlayerIdWaitFrames + 2);
  EXPECT_TRUE(transport->sentTo("Dana").empty());
  EXPECT_NE(battle::gamesService.logText().find("games-service user id was not found"), std::string::npos);

  // Known meanwhile: the first frame that has it answers.
  advanceMs(lobby::kPlayerIdAnswerIntervalMs);
  receive("Dana", lobby::playerIdRequest("Dana", "An"));
  advanceFrames(3);
  battle::gamesService.userID = "v42@localhost";
  advanceFrames(1);
  EXPECT_EQ(transport->sentTo("Dana").size(), 1u);
}

TEST_F(ReceiverTest, TextThatWouldBreakTheStreamIsDroppedAndTheListsAreCapped) {
  receive("Dana", R"({"chat":"bell\u0007"})");
  receive("Dana", "{\"chat\":\"\xff\xfe\"}");
  EXPECT_TRUE(lobbyState().LIVECHAT.empty());
  receive("Dana", R"({"chat":"emoji 👩‍👩‍👧 ok"})");
  EXPECT_EQ(lobbyState().LIVECHAT.size(), 1u);

  for (std::size_t i = 0; i < lobby::kMaxLiveChatLines + 5; ++i) lobby::saveToLIVECHAT("Dana", std::to_string(i));
  EXPECT_EQ(lobbyState().LIVECHAT.size(), lobby::kMaxLiveChatLines);
  EXPECT_EQ(lobbyState().LIVECHAT.back().message, std::to_string(lobby::kMaxLiveChatLines + 4));
  EXPECT_EQ(lobbyState().liveChatFiled, lobby::kMaxLiveChatLines + 6);

  for (std::size_t i = 0; i < lobby::kMaxConversationMessages + 3; ++i)
    receive("Dana", lobby::privateChatMessage("An", "Dana", std::to_string(i)));
  const auto* dana = lobby::findConversation("Dana");
  ASSERT_NE(dana, nullptr);
  EXPECT_EQ(dana->messages.size(), lobby::kMaxConversationMessages);
  EXPECT_EQ(dana->messages.front().message, "Dana: 3");
  EXPECT_EQ(dana->filed, lobby::kMaxConversationMessages + 3);
}

}  // namespace
}  // namespace test
