// The lobby's chats, inbox and players list over the pet screen: what they
// show, what they send, where their buttons lead, that each screen's Back
// leaves nothing running, and the invitation's hand-over to the online
// battle.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "battle/banners.h"
#include "battle/run_flags.h"
#include "care/mode_entries.h"
#include "lobby/private_chat_message.h"
#include "lobby/private_chat_receiver.h"
#include "lobby/user_name_rules.h"
#include "tests/lobby/screens_fixture.h"

namespace test {
namespace {

using lobby::lobbyState;

// Signs in as "an" over the pet screen, with "dana" and "Bo" also online. Messages go out through
// the recorded transport and come in through receive(), so a test drives both ends of a chat by
// taps and typed text and then reads what the screen shows.
class LobbyChatTest : public LobbyScreensTest {
 protected:
  void SetUp() override {
    LobbyScreensTest::SetUp();
    // The start of the online battle is replaced by a recorder, so YES on an invitation only adds
    // an entry to `started` and no battle runs over the lobby.
    care::modeEntries().startOnlineBattle = [this](care::OnlineStart how) { started.push_back(how); };
    buildPetScreen();
    online = {"an", "dana", "Bo"};
    signIn("an");
  }

  // Objects of that name that are not Text are skipped. The order found is kept, and callers
  // compare whole vectors, so the order of the rows is checked as well as their texts.
  std::vector<std::string> rows(const char* name) const {
    std::vector<std::string> out;
    for (const auto& o : findAllByName(name)) {
      if (auto t = std::dynamic_pointer_cast<engine::Text>(o)) out.push_back(t->text());
    }
    return out;
  }
  // Taps a row of a list by its text (its bar takes the touch).
  bool tapRow(const std::string& text) {
    // A missing row gives false instead of a tap in the wrong place; callers wrap the call in
    // ASSERT_TRUE so the test stops there.
    auto row = findByText(text);
    if (!row) return false;
    const engine::Bounds b = row->contentBounds();
    tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    return true;
  }
  // Types into the chat's box once it has the keyboard.
  void typeChat(const std::string& text) {
    // Text typed before the box has the focus would not land in it, hence the wait. A failed
    // ASSERT here leaves only this helper, not the calling test, which then goes on without the
    // typed text.
    ASSERT_TRUE(advanceUntil([this] { return engine::native::keyboardFocus() == findByName("chatTextBox"); }, 30));
    typeText(text);
  }
  // Both at() and parse() throw, so a message that was never sent or is not JSON fails the test
  // instead of comparing as something empty.
  nlohmann::json sentJson(std::size_t i) const { return nlohmann::json::parse(transport->sent.at(i).text); }

  std::vector<care::OnlineStart> started;
};

TEST_F(LobbyChatTest, TheGroupChatShowsEveryonesLinesAndSendsToEveryOnlineUser) {
  receive("dana", lobby::groupChatMessage("hello tamers"));
  receive("Bo", lobby::groupChatMessage("hi dana"));
  openLobbyFromMenu();
  ASSERT_TRUE(tapText("VOXA-GROUPCHAT"));
  EXPECT_EQ(lobby::shownScreen(), lobby::kGroupChatScreen);
  EXPECT_EQ(lines(), (std::vector<std::string>{"dana: hello tamers\n", "Bo: hi dana\n"}));
  EXPECT_EQ(shownText("sendBuffer"), "Enter Text");
  typeChat("good morning");
  EXPECT_EQ(shownText("sendBuffer"), "good morning") << "the prompt went at the focus";
  ASSERT_TRUE(tapText("Send"));
  // The wait ends as soon as three messages are out; the exact count after it catches a fourth
  // sent along with them.
  ASSERT_TRUE(advanceUntil([this] { return transport->sent.size() >= 3; }, 30));
  ASSERT_EQ(transport->sent.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // One copy goes to each online user in the list's order, the sender included: "an", then
    // "dana", then "Bo". The copy to "an" is the one that makes the own line appear.
    EXPECT_EQ(sentMessages()[i].first, online[i]);
    EXPECT_EQ(sentJson(i), nlohmann::json({{"chat", "good morning"}}));
  }
  // A successful send empties both the buffer and the box. A refused one empties the buffer alone,
  // as the next test shows.
  EXPECT_EQ(shownText("sendBuffer"), "");
  EXPECT_EQ(std::dynamic_pointer_cast<engine::native::TextField>(findByName("chatTextBox"))->text(), "");
  // The own copy comes back through the receiver and shows.
  ASSERT_TRUE(advanceUntil([this] { return lines().size() == 3; }, 10));
  EXPECT_EQ(lines().back(), "an: good morning\n");
  receive("dana", lobby::groupChatMessage("morning an"));
  advanceFrames(1);
  EXPECT_EQ(lines().back(), "dana: morning an\n");
  screenshot(shots() / "group-chat.png");
}

TEST_F(LobbyChatTest, SendRefusesUncleanTextsOnTheSendersSideAndLineBreaksAreNotSent) {
  openLobbyFromMenu();
  ASSERT_TRUE(tapText("VOXA-GROUPCHAT"));
  auto box = std::dynamic_pointer_cast<engine::native::TextField>(findByName("chatTextBox"));
  struct Case {
    std::string typed;
    std::string message;
  };
  // Each case runs type, refuse, edit, reset. The two texts are refused for different reasons and
  // must show different messages: the first for its wording, the second for its run of eleven
  // digits.
  for (const Case& c : {Case{"you shithead", lobby::kMsgKeepItClean}, Case{"ring 01234567890", lobby::kMsgNoPhoneNumbers}}) {
    typeChat(c.typed);
    ASSERT_TRUE(tapText("Send"));
    // The frames give a wrongly accepted text time to go out; without them the empty transport
    // below would prove little.
    advanceFrames(3);
    EXPECT_EQ(shownText("chatMessage"), c.message);
    EXPECT_EQ(shownText("sendBuffer"), "");
    EXPECT_EQ(box->text(), c.typed) << "the box keeps what it shows";
    EXPECT_TRUE(transport->sent.empty());
    typeText("x");  // an edit clears the message
    EXPECT_EQ(shownText("chatMessage"), "");
    // The box still holds the refused text plus the "x". Box and buffer are both brought back to
    // empty here, or the next case would be typed onto the end of this one.
    box->setText("");
    box->deliver({.phase = engine::native::InputPhase::Editing, .text = "", .target = box});
  }
  // A text the keyboard hands over with a control character, or cut UTF-8,
  // would break the stream: refused as an unclean one.
  for (const std::string& bad : {std::string("bell\x07"), std::string("cut \xE2\x82")}) {
    // The texts are delivered straight to the box as editing events, since they are not ordinary
    // key presses. The second ends after two bytes of a character whose lead byte E2 announces
    // three.
    box->deliver({.phase = engine::native::InputPhase::Editing, .text = bad, .target = box});
    ASSERT_TRUE(tapText("Send"));
    advanceFrames(3);
    EXPECT_EQ(shownText("chatMessage"), lobby::kMsgKeepItClean);
    EXPECT_TRUE(transport->sent.empty());
  }
  // After a refusal, Send again sends the emptied buffer.
  ASSERT_TRUE(tapText("Send"));
  ASSERT_TRUE(advanceUntil([this] { return !transport->sent.empty(); }, 30));
  // An empty text is not refused: it goes out as a chat line with nothing in it, although the box
  // still showed something.
  EXPECT_EQ(sentJson(0), nlohmann::json({{"chat", ""}}));
  // Cleared so that index 0 is again the first message of the next send.
  transport->sent.clear();
  // Line breaks typed into the box are not sent; a text of 408 bytes or
  // more never reaches the buffer.
  typeText("two");
  textKey("return");
  typeText("lines");
  ASSERT_TRUE(tapText("Send"));
  ASSERT_TRUE(advanceUntil([this] { return !transport->sent.empty(); }, 30));
  EXPECT_EQ(sentJson(0), nlohmann::json({{"chat", "twolines"}}));
  transport->sent.clear();
  // The limit from both sides: 407 bytes are taken into the buffer, then the 408-byte text is
  // ignored as a whole, and the buffer still holds the 407 from before.
  box->deliver({.phase = engine::native::InputPhase::Editing, .text = std::string(407, 'a'), .target = box});
  box->deliver({.phase = engine::native::InputPhase::Editing, .text = std::string(408, 'a'), .target = box});
  EXPECT_EQ(shownText("sendBuffer"), std::string(407, 'a'));
}

TEST_F(LobbyChatTest, AGroupChatSendStillWaitingWhenThePlayerLeavesIsDropped) {
  openLobbyFromMenu();
  ASSERT_TRUE(tapText("VOXA-GROUPCHAT"));
  typeChat("late");
  // With the server down the list of online users does not arrive, so Send has no one to address
  // yet and stays waiting. This has to be set before the tap, or the list could come in time.
  serverUp = false;
  ASSERT_TRUE(tapText("Send"));
  ASSERT_TRUE(tapText("Back"));
  EXPECT_EQ(lobby::shownScreen(), lobby::kMenuScreen);
  // The late answer is handed in after the player has left. A send still alive would now write to
  // all three users; instead nothing goes out and the received flag stays set, because nobody took
  // the list.
  lobby::onGetOnlineUsersDone(0, online);
  advanceFrames(3);
  EXPECT_TRUE(transport->sent.empty());
  EXPECT_TRUE(lobbyState().onlineUsersReceived) << "left for the next waiter";
}

// "an" and "dana": the conversation's name "danaan" holds "an" twice; the
// row reads the partner stored with it, and the conversation opened from
// it is dana's, replies going to dana.
TEST_F(LobbyChatTest, ThePlayersMenuOpensAPrivateConversationAndTheInboxFindsItByItsPartner) {
  openLobbyFromMenu();
  ASSERT_TRUE(tapText("VOXA-TAMERS ONLINE"));
  advanceFrames(3);
  ASSERT_TRUE(tapRow("dana"));
  EXPECT_EQ(lobby::shownScreen(), lobby::kPlayerMenuScreen);
  ASSERT_TRUE(tapText("Private Message"));
  EXPECT_EQ(lobby::shownScreen(), lobby::kPrivateChatScreen);
  // Banners are held back while a private conversation is open; the flag has to fall again on the
  // way out, which is checked after Back.
  EXPECT_TRUE(battle::runFlags().noNotify);
  EXPECT_EQ(shownText("conversationTitle"), "dana");
  EXPECT_TRUE(lines().empty()) << "no conversation yet";
  typeChat("hello dana");
  ASSERT_TRUE(tapText("Send"));
  advanceFrames(1);
  // A private message is sent twice, first to the partner and then to the sender. The second copy
  // is what files the line here, through the receiver.
  ASSERT_EQ(sentMessages().size(), 2u);
  EXPECT_EQ(sentMessages()[0].first, "dana");
  EXPECT_EQ(sentMessages()[1].first, "an");
  EXPECT_EQ(sentMessages()[0].second, lobby::privateChatMessage("dana", "an", "hello dana"));
  // The own copy files the conversation, which the screen then finds.
  ASSERT_TRUE(advanceUntil([this] { return lines().size() == 1; }, 30));
  EXPECT_EQ(lines(), (std::vector<std::string>{"an: hello dana\n"}));
  ASSERT_EQ(lobbyState().CHATS.size(), 1u);
  // The name is the recipient followed by the sender of the first message, "dana" + "an". The
  // reply below carries "andana" but joins the same conversation, since it is found by the partner
  // and keeps its first name.
  EXPECT_EQ(lobbyState().CHATS[0].username, "danaan");
  receive("dana", lobby::privateChatMessage("an", "dana", "hi an"));
  advanceFrames(1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"an: hello dana\n", "dana: hi an\n"}));
  EXPECT_EQ(findByName("messageView")->height(), 310);
  screenshot(shots() / "private-conversation.png");
  // Back leads to dana's menu, and banners show again.
  ASSERT_TRUE(tapText("Back"));
  EXPECT_EQ(lobby::shownScreen(), lobby::kPlayerMenuScreen);
  EXPECT_FALSE(battle::runFlags().noNotify);
  ASSERT_TRUE(tapText("Back"));
  advanceFrames(3);
  ASSERT_TRUE(tapText("Back"));
  EXPECT_EQ(lobby::shownScreen(), lobby::kMenuScreen);

  // A second conversation, with Bo, started by Bo.
  receive("Bo", lobby::privateChatMessage("an", "Bo", "yo"));
  ASSERT_TRUE(tapText("VOXA-MESSAGES"));
  EXPECT_EQ(rows("inboxRow"), (std::vector<std::string>{"dana", "Bo"}));
  screenshot(shots() / "inbox.png");
  ASSERT_TRUE(tapRow("dana"));
  EXPECT_EQ(lobby::shownScreen(), lobby::kPrivateChatScreen);
  EXPECT_EQ(shownText("conversationTitle"), "dana");
  ASSERT_TRUE(advanceUntil([this] { return lines().size() == 2; }, 30));
  // Earlier sends are dropped so that the first recipient read below belongs to this reply.
  transport->sent.clear();
  typeChat("bye");
  ASSERT_TRUE(tapText("Send"));
  advanceFrames(1);
  ASSERT_EQ(sentMessages().size(), 2u);
  EXPECT_EQ(sentMessages()[0].first, "dana") << "the reply goes to the partner, not to a cut of the name";
  ASSERT_TRUE(tapText("Back"));
  // The same conversation screen has two ways back: to the inbox when opened from there, to the
  // player's menu when opened from that menu.
  EXPECT_EQ(lobby::shownScreen(), lobby::kInboxScreen);
  ASSERT_TRUE(tapText("Back"));
  EXPECT_EQ(lobby::shownScreen(), lobby::kMenuScreen);
}

TEST_F(LobbyChatTest, TheInboxIsDrawnOnceAndSaysSoWhenItIsEmpty) {
  openLobbyFromMenu();
  ASSERT_TRUE(tapText("VOXA-MESSAGES"));
  EXPECT_TRUE(findByText("No MESSAGES"));
  receive("Bo", lobby::privateChatMessage("an", "Bo", "yo"));
  // The frames would let a redraw happen if there were one. The new conversation shows only once
  // the inbox has been left and opened again.
  advanceFrames(2);
  EXPECT_TRUE(rows("inboxRow").empty()) << "drawn once";
  ASSERT_TRUE(tapText("Back"));
  ASSERT_TRUE(tapText("VOXA-MESSAGES"));
  EXPECT_EQ(rows("inboxRow"), (std::vector<std::string>{"Bo"}));
}

TEST_F(LobbyChatTest, ThePlayersListShowsTheOthersAndSearchesAndRefreshes) {
  online = {"an", "Abby", "ABC", "Cab", "A", "dana"};
  openLobbyFromMenu();
  ASSERT_TRUE(tapText("VOXA-TAMERS ONLINE"));
  EXPECT_EQ(shownText("playersStatus"), "LOADING...");
  advanceFrames(3);
  // The player's own name is left out, so six online users give five rows and "TAMERS: 5", in the
  // order the list came in.
  EXPECT_EQ(rows("playerRow"), (std::vector<std::string>{"Abby", "ABC", "Cab", "A", "dana"}));
  EXPECT_EQ(shownText("playersStatus"), "TAMERS: 5");
  ASSERT_TRUE(tapRow("dana"));
  EXPECT_TRUE(findByText("Private Message"));
  EXPECT_TRUE(findByText("Invite to Battle"));
  EXPECT_EQ(shownText("playerMenuName"), "dana");
  screenshot(shots() / "player-menu.png");
  ASSERT_TRUE(tapText("Back"));
  advanceFrames(3);
  screenshot(shots() / "players-list.png");

  // The search: the label follows the typing, the submission lists by prefix.
  ASSERT_TRUE(tapText("Search"));
  EXPECT_EQ(shownText("Search"), "<none>");
  typeText("ab");
  EXPECT_TRUE(findByText("ab"));
  textKey("return");
  advanceFrames(3);
  // Case does not matter but the start does: "ab" finds "Abby" and "ABC", not "Cab", which only
  // contains it, nor "A", which is shorter than the search.
  EXPECT_EQ(rows("playerRow"), (std::vector<std::string>{"Abby", "ABC"}));
  EXPECT_EQ(shownText("playersStatus"), "TAMERS: 2");

  // Refresh: "Refreshing", Back does nothing for 1500 ms, then a new list
  // without the search.
  ASSERT_TRUE(tapText("Refresh"));
  EXPECT_EQ(shownText("playersStatus"), "Refreshing");
  ASSERT_TRUE(tapText("Back"));
  EXPECT_EQ(lobby::shownScreen(), lobby::kPlayersScreen);
  // Just past the 1500 ms during which Back was ignored. The five rows that follow show that the
  // search for "ab" has gone too.
  advanceMs(1550);
  advanceFrames(3);
  EXPECT_EQ(rows("playerRow").size(), 5u);
  ASSERT_TRUE(tapText("Back"));
  EXPECT_EQ(lobby::shownScreen(), lobby::kMenuScreen);
}

TEST_F(LobbyChatTest, BackFromAPlayersMenuRestoresTheListsScrollPositionOnlyPastThirtyFiveUnits) {
  online = {"an"};
  // Thirty others make the list long enough to be scrolled by 200 units.
  for (int i = 1; i <= 30; ++i) online.push_back("Tamer " + std::to_string(i));
  openLobbyFromMenu();
  struct Case {
    float scrolled, expected;
  };
  // Offsets are negative when scrolled down. 200 units are past the threshold of 35 and come back;
  // 30 are not, and the list opens at its top.
  for (const Case& c : {Case{-200, -200}, Case{-30, 0}}) {
    SCOPED_TRACE(c.scrolled);
    ASSERT_TRUE(tapText("VOXA-TAMERS ONLINE"));
    advanceFrames(3);
    auto view = std::dynamic_pointer_cast<engine::widget::ScrollView>(findByName("playersView"));
    ASSERT_TRUE(view);
    view->scrollToPosition(std::nullopt, c.scrolled, 0);
    advanceFrames(2);
    ASSERT_TRUE(lobby::listScrollY());
    EXPECT_FLOAT_EQ(*lobby::listScrollY(), c.scrolled);
    // A row inside the view, then the menu's Back.
    ASSERT_TRUE(tapRow("Tamer 6"));
    ASSERT_EQ(lobby::shownScreen(), lobby::kPlayerMenuScreen);
    ASSERT_TRUE(tapText("Back"));
    advanceMs(200);
    // The view is looked up again because the list has been left and reopened; the pointer from
    // before need not be the one on screen.
    view = std::dynamic_pointer_cast<engine::widget::ScrollView>(findByName("playersView"));
    EXPECT_FLOAT_EQ(view->getContentPosition().y, c.expected);
    ASSERT_TRUE(tapText("Back"));
  }
}

TEST_F(LobbyChatTest, YesOnTheInvitationClosesTheLobbyAndStartsTheOnlineBattleInInvitationMode) {
  openLobbyFromMenu();
  ASSERT_TRUE(tapText("VOXA-TAMERS ONLINE"));
  advanceFrames(3);
  ASSERT_TRUE(tapRow("dana"));
  ASSERT_TRUE(tapText("Invite to Battle"));
  EXPECT_EQ(lobby::shownScreen(), lobby::kConfirmInviteScreen);
  EXPECT_TRUE(findByText("dana"));
  ASSERT_TRUE(tapText("NO"));
  // NO returns to the menu of the same player and must leave no trace: the single start and single
  // message checked after YES would otherwise count two.
  EXPECT_EQ(lobby::shownScreen(), lobby::kPlayerMenuScreen);
  EXPECT_EQ(shownText("playerMenuName"), "dana");
  ASSERT_TRUE(tapText("Invite to Battle"));
  ASSERT_TRUE(tapText("YES"));
  EXPECT_FALSE(lobby::lobbyIsOpen());
  EXPECT_FALSE(findByName("lobbyPanel1"));
  ASSERT_EQ(started, (std::vector<care::OnlineStart>{care::OnlineStart::Invite}));
  // The invitee is remembered because the receiver opens a room only for a player id that comes
  // from the one invited.
  EXPECT_EQ(lobby::pendingBattleInvitee(), "dana");
  ASSERT_EQ(sentMessages().size(), 1u);
  EXPECT_EQ(sentMessages()[0].first, "dana");
  // Compared as parsed JSON, so the order of the keys in the text does not matter.
  EXPECT_EQ(sentJson(0), nlohmann::json::parse(lobby::playerIdRequest("an", "dana")));
}

// Each screen's way back leaves what the menu had: no timer, listener or
// object of the screen before it runs on.
TEST_F(LobbyChatTest, EachScreensBackLeavesNothingRunning) {
  receive("dana", lobby::privateChatMessage("an", "dana", "hi"));
  openLobbyFromMenu();
  advanceMs(600);
  // The baseline is taken after the menu has settled for 600 ms, and each trip waits as long
  // before comparing. It is taken once, so a leftover from one trip also fails the trips after it.
  const auto menu = pet::screenScope().counts();
  struct Trip {
    const char* name;
    std::vector<std::string> taps;
  };
  // Each trip must end on the menu, since the next one starts there: there are as many steps back
  // as screens opened. The conversation with "dana" received above gives the inbox its row.
  const Trip trips[] = {
      {"group chat", {"VOXA-GROUPCHAT", "Back"}},
      {"inbox", {"VOXA-MESSAGES", "Back"}},
      {"conversation from the inbox", {"VOXA-MESSAGES", "dana", "Back", "Back"}},
      {"players list", {"VOXA-TAMERS ONLINE", "Back"}},
      {"player menu", {"VOXA-TAMERS ONLINE", "dana", "Back", "Back"}},
      {"conversation from the player menu", {"VOXA-TAMERS ONLINE", "dana", "Private Message", "Back", "Back", "Back"}},
      {"invitation's NO", {"VOXA-TAMERS ONLINE", "dana", "Invite to Battle", "NO", "Back", "Back"}},
      {"erase's NO", {"Erase Username", "NO"}},
  };
  for (const Trip& t : trips) {
    SCOPED_TRACE(t.name);
    for (const std::string& label : t.taps) {
      advanceFrames(3);
      const bool row = label == "dana";
      ASSERT_TRUE(row ? tapRow(label) : tapText(label)) << label;
    }
    advanceMs(600);
    EXPECT_EQ(lobby::shownScreen(), lobby::kMenuScreen);
    // Equality catches both something left running and something of the menu's own that was
    // removed on the way.
    EXPECT_EQ(pet::screenScope().counts(), menu);
    EXPECT_FALSE(battle::runFlags().noNotify);
  }
}

// The four banners over the lobby, as the receiver shows them.
TEST_F(LobbyChatTest, TheBannersShowOverTheLobby) {
  openLobbyFromMenu();
  struct Shot {
    const char* file;
    std::string from, text;
    const char* expected;
  };
  // The trailing underscore matters: a local called `shots` would hide the fixture's shots(),
  // which the loop calls for the folder.
  const Shot shots_[] = {
      {"banner-invite.png", "dana", R"({"invite": "i9"})", "Battle Invite From Tamer: dana"},
      {"banner-private.png", "dana", lobby::privateChatMessage("an", "dana", "psst"), "Private Message From Tamer: dana"},
      {"banner-group-chat.png", "Bo", lobby::groupChatMessage("hey"), "New Group Chat Message"},
      {"banner-declined.png", "Bo", R"({"declineInvite": "Bo"})", "Bo  :Declined Battle Invite"},
  };
  for (const Shot& s : shots_) {
    receive(s.from, s.text);
    // `expected` is a plain C string, so one side is made a std::string to compare the characters
    // and not the pointers.
    advanceMs(s.expected == std::string("New Group Chat Message") ? 150 : 400);
    EXPECT_TRUE(findByText(s.expected)) << s.expected;
    screenshot(shots() / s.file);
    advanceMs(6000);
  }
  // Called directly, not through receive(), where such a notice is taken only from the operator's
  // name.
  battle::createNotification3("A notice from the operator: the server restarts at noon.", 0);
  advanceMs(400);
  screenshot(shots() / "banner-notice.png");
}

}  // namespace
}  // namespace test
