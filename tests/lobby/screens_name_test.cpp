// The lobby over the pet screen: its menu, the erase confirmation and the
// user-name screen with its check, its confirmation and the server's word
// on the name, driven on the virtual clock.
#include <gtest/gtest.h>

#include "care/battle_menu.h"
#include "care/care_state.h"
#include "engine/time/timer.h"
#include "lobby/private_chat_message.h"
#include "lobby/user_name_rules.h"
#include "tests/lobby/screens_fixture.h"

namespace test {
namespace {

using lobby::lobbyState;

class LobbyNameTest : public LobbyScreensTest {
 protected:
  // A name submitted on the user-name screen, opened without the erase so
  // that the saved name's connection stays up, to a server that has stopped
  // answering.
  void submitToASilentServer(const std::string& name) {
    buildPetScreen();
    signIn("an");
    serverUp = false;
    openLobbyFromMenu();
    lobby::getUserName();
    advanceFrames(1);
    typeAndSubmit(name);
  }
};

TEST_F(LobbyScreensTest, TheMenuLiesOverTheHeldPetScreenAndItsBackGivesItBack) {
  buildPetScreen();
  signIn("an");
  const auto before = pet::screenScope().counts();
  openLobbyFromMenu();
  EXPECT_TRUE(pet::build().isBusy);
  EXPECT_FALSE(engine::timer::isPaused(pet::careTickTimer)) << "the lobby leaves the care tick alone";
  EXPECT_FALSE(pet::petSprite->isRemoved());
  EXPECT_EQ(care::battleButtonHandler(), care::BattleButtonHandler::None);
  // Six panels on P, from 565 x 541 to 640 x 616, in the lobby's blue.
  for (int i = 1; i <= 6; ++i) {
    auto panel = findByName("lobbyPanel" + std::to_string(i));
    ASSERT_TRUE(panel) << i;
    EXPECT_FLOAT_EQ(panel->width(), 550 + 15.0f * i);
    EXPECT_FLOAT_EQ(panel->height(), 526 + 15.0f * i);
    EXPECT_FLOAT_EQ(panel->x, 320);
    EXPECT_FLOAT_EQ(panel->y, 345.6f);
    EXPECT_FLOAT_EQ(panel->fill.from.g, 95.0f / 255);
    EXPECT_FLOAT_EQ(panel->fill.from.a, 0.8f);
  }
  struct Placed {
    const char* text;
    float x, y;
  };
  for (const Placed& p : {Placed{"VOXA-ONLINE", 320, 75.6f}, Placed{"Username: an", 320, 105.6f},
                          Placed{"VOXA-TAMERS ONLINE", 320, 235.6f}, Placed{"VOXA-GROUPCHAT", 320, 335.6f},
                          Placed{"VOXA-MESSAGES", 320, 435.6f}, Placed{"Erase Username", 537.5f, 625.6f},
                          Placed{"Back", 320, 690.6f}}) {
    auto t = findByText(p.text);
    ASSERT_TRUE(t) << p.text;
    EXPECT_NEAR(t->x, p.x, 0.01) << p.text;
    EXPECT_NEAR(t->y, p.y, 0.01) << p.text;
  }
  auto entry = findByName("VOXA-GROUPCHAT outline");
  EXPECT_FLOAT_EQ(entry->width(), 590);
  EXPECT_FLOAT_EQ(entry->y, 332.6f);
  // The menu's first showing is written 500 ms after it is built.
  EXPECT_FALSE(save::getNewNewSaveArray(6) == save::Value(true));
  advanceMs(520);
  EXPECT_EQ(save::getNewNewSaveArray(6), save::Value(true));
  screenshot(shots() / "menu.png");
  // The battle button does nothing while the lobby is up.
  ASSERT_TRUE(tap(pet::build().battleButtonTouch));
  advanceMs(150);
  EXPECT_FALSE(findByName("battleMenu"));

  ASSERT_TRUE(tapText("Back"));
  EXPECT_FALSE(lobby::lobbyIsOpen());
  EXPECT_FALSE(findByName("lobbyPanel1"));
  EXPECT_FALSE(findByText("VOXA-GROUPCHAT"));
  EXPECT_FALSE(pet::build().isBusy);
  EXPECT_EQ(care::battleButtonHandler(), care::BattleButtonHandler::BattleButtonTouch);
  advanceMs(500);
  EXPECT_EQ(pet::screenScope().counts(), before) << "nothing of the lobby is left running";
  ASSERT_TRUE(tap(pet::build().battleButtonTouch));
  advanceMs(150);
  EXPECT_TRUE(findByName("battleMenu")) << "the battle button works again";
}

TEST_F(LobbyScreensTest, ErasingTheNameEmptiesConversationsAndInvitesAndOpensTheUserNameScreen) {
  buildPetScreen();
  signIn("an");
  receive("dana", lobby::privateChatMessage("an", "dana", "hi"));
  receive("dana", R"({"invite": "i1"})");
  receive("dana", lobby::groupChatMessage("hello all"));
  ASSERT_EQ(lobbyState().CHATS.size(), 1u);
  ASSERT_EQ(lobbyState().keepTrack, 1);
  openLobbyFromMenu();
  ASSERT_TRUE(tapText("Erase Username"));
  EXPECT_EQ(lobby::shownScreen(), lobby::kEraseScreen);
  EXPECT_FALSE(findByText("VOXA-GROUPCHAT"));
  for (const char* text : {"an", "Erase Username?", "All Messages and Invites Will Be Erased.", "YES", "NO"}) {
    EXPECT_TRUE(findByText(text)) << text;
  }
  EXPECT_NEAR(findByText("Erase Username?")->y, 230.4, 0.01);
  EXPECT_FLOAT_EQ(findByName("YES outline")->contentWidth(), 128);
  // NO: the menu again, nothing erased.
  ASSERT_TRUE(tapText("NO"));
  EXPECT_EQ(lobby::shownScreen(), lobby::kMenuScreen);
  EXPECT_EQ(lobbyState().CHATS.size(), 1u);

  ASSERT_TRUE(tapText("Erase Username"));
  const int disconnects = transport->disconnects;
  ASSERT_TRUE(tapText("YES"));
  EXPECT_TRUE(lobbyState().CHATS.empty());
  EXPECT_TRUE(lobbyState().INVITES.empty());
  EXPECT_EQ(lobbyState().keepTrack, 0);
  EXPECT_EQ(lobbyState().LIVECHAT.size(), 1u) << "the group chat stays";
  EXPECT_EQ(lobbyState().USER_NAMES, online) << "the online list stays";
  EXPECT_TRUE(save::getNewNewSaveArray(7).is_null());
  EXPECT_EQ(transport->disconnects, disconnects + 1);
  EXPECT_EQ(lobby::shownScreen(), lobby::kUserNameScreen) << "at once, before the reconnect";
  const std::size_t connects = transport->connects.size();
  advanceMs(500);
  EXPECT_EQ(transport->connects.size(), connects) << "no name: no connection";
  EXPECT_EQ(lobbyState().USER_NAME, "");
  EXPECT_TRUE(findByText("Create UserName"));
  EXPECT_EQ(engine::native::keyboardFocus(), findByName("userNameField"));
}

// From the erase to a new name, through refusals, a name the server finds
// taken and one it takes.
TEST_F(LobbyScreensTest, ANewNameIsCheckedConfirmedAndTakenOnlyWhenTheServerHasIt) {
  buildPetScreen();
  online = {"Bob", "Tam-er"};
  taken = {"Dana"};
  openLobbyFromMenu();
  ASSERT_TRUE(tapText("Erase Username"));
  ASSERT_TRUE(tapText("YES"));
  advanceMs(500);
  typeText("Tamer");
  screenshot(shots() / "user-name-screen.png");
  for (int i = 0; i < 5; ++i) textKey("backspace");
  lobby::getUserName();
  advanceFrames(1);

  // Submitting nothing rebuilds the screen without a message and checks nothing.
  clearConsole();
  textKey("return");
  EXPECT_EQ(lobby::shownScreen(), lobby::kUserNameScreen);
  EXPECT_EQ(shownText("userNameMessage"), "");
  EXPECT_FALSE(printed("0"));

  struct Case {
    std::string typed;
    std::string message;
  };
  for (const Case& c : {Case{"hy-phen", lobby::kMsgUseLettersAndFigures}, Case{"   ", lobby::kMsgNoUsername},
                        Case{"abcdefghijklm", lobby::kMsgTooLong}, Case{"0123456789", lobby::kMsgNoPhoneNumbers},
                        Case{"ShitHead", lobby::kMsgKeepItClean}}) {
    typeAndSubmit(c.typed);
    advanceFrames(2);
    EXPECT_EQ(lobby::shownScreen(), lobby::kUserNameScreen) << c.typed;
    EXPECT_EQ(shownText("userNameMessage"), c.message) << c.typed;
    // The message goes at the first edit.
    typeText("x");
    EXPECT_EQ(shownText("userNameMessage"), "");
    textKey("backspace");
  }

  // Fifteen bytes are kept: shortening the field afterwards changes nothing.
  typeText("abcdefghijklmno");
  for (int i = 0; i < 10; ++i) textKey("backspace");
  EXPECT_EQ(shownText("takenUserName"), "abcdefghijklmno");
  textKey("return");
  advanceFrames(2);
  EXPECT_EQ(shownText("userNameMessage"), lobby::kMsgTooLong);

  // A name the server has already: NO first, then YES.
  typeAndSubmit("Dana");
  advanceFrames(2);
  EXPECT_EQ(lobby::shownScreen(), lobby::kConfirmNameScreen);
  EXPECT_TRUE(findByText("Are You Sure?"));
  advanceMs(400);
  EXPECT_NEAR(findByName("newUserName")->y, 230.4, 0.01);
  screenshot(shots() / "user-name-are-you-sure.png");
  ASSERT_TRUE(tapText("NO"));
  EXPECT_EQ(lobby::shownScreen(), lobby::kUserNameScreen);
  EXPECT_EQ(shownText("userNameMessage"), "");
  typeAndSubmit("Dana");
  advanceFrames(2);
  ASSERT_TRUE(tapText("YES"));
  EXPECT_FALSE(findByText("Are You Sure?"));
  ASSERT_TRUE(advanceUntil([] { return lobby::shownScreen() == lobby::kUserNameScreen; }, 60));
  EXPECT_EQ(shownText("userNameMessage"), lobby::kMsgInUse);
  EXPECT_TRUE(save::getNewNewSaveArray(7).is_null()) << "nothing stored for a refused name";

  // A free name: the menu with it, stored once the server took it.
  typeAndSubmit("Bo Two");
  advanceFrames(2);
  ASSERT_TRUE(tapText("YES"));
  ASSERT_TRUE(advanceUntil([] { return lobby::shownScreen() == lobby::kMenuScreen; }, 60));
  EXPECT_TRUE(findByText("Username: Bo Two"));
  EXPECT_EQ(save::getNewNewSaveArray(7), save::Value("Bo Two"));
  EXPECT_EQ(lobbyState().USER_NAME, "Bo Two");
  EXPECT_FALSE(lobbyState().onlineUsersReceived);
}

TEST_F(LobbyScreensTest, ANameInUseIsRefusedBeforeYesAndANameDifferingInCaseIsNot) {
  buildPetScreen();
  online = {"Bob"};
  signIn("an");
  openLobbyFromMenu();
  ASSERT_TRUE(tapText("Erase Username"));
  ASSERT_TRUE(tapText("YES"));
  // The erase disconnected; the last list still holds "Bob".
  typeAndSubmit("Bob");
  advanceFrames(2);
  EXPECT_EQ(shownText("userNameMessage"), lobby::kMsgInUse);
  typeAndSubmit("bob");
  advanceFrames(2);
  EXPECT_EQ(lobby::shownScreen(), lobby::kConfirmNameScreen);
}

// While the connection under a saved name cannot answer, each check waits
// 2000 ms of its own and ends with "Connection Error"; the screen stays.
TEST_F(LobbyNameTest, ACheckWithoutAnAnswerEndsWithAConnectionErrorAfterTwoSeconds) {
  submitToASilentServer("Bo");
  advanceMs(1900);
  EXPECT_EQ(shownText("userNameMessage"), "");
  advanceMs(200);
  EXPECT_EQ(shownText("userNameMessage"), lobby::kMsgConnectionError);
  EXPECT_EQ(lobby::shownScreen(), lobby::kUserNameScreen);
  textKey("return");  // the same taken text, checked again
  EXPECT_EQ(shownText("userNameMessage"), lobby::kMsgConnectionError);
  advanceMs(1900);
  EXPECT_EQ(shownText("userNameMessage"), lobby::kMsgConnectionError);
  // An answer at last: the rules run on it.
  serverUp = true;
  lobby::onGetOnlineUsersDone(0, {"an"});
  advanceFrames(2);
  EXPECT_EQ(lobby::shownScreen(), lobby::kConfirmNameScreen);
}

TEST_F(LobbyScreensTest, YesWithNoServerComesBackWithAConnectionErrorInsteadOfWaitingForEver) {
  buildPetScreen();
  serverUp = false;
  openLobbyFromMenu();
  ASSERT_TRUE(tapText("Erase Username"));
  ASSERT_TRUE(tapText("YES"));
  typeAndSubmit("Bo");
  advanceFrames(2);
  ASSERT_TRUE(tapText("YES"));
  EXPECT_EQ(lobby::shownScreen(), lobby::kNameWaitScreen);
  advanceMs(lobby::kNameClaimTimeoutMs - 500);
  EXPECT_EQ(lobby::shownScreen(), lobby::kNameWaitScreen);
  advanceMs(1000);
  EXPECT_EQ(lobby::shownScreen(), lobby::kUserNameScreen);
  EXPECT_EQ(shownText("userNameMessage"), lobby::kMsgConnectionError);
  EXPECT_TRUE(save::getNewNewSaveArray(7).is_null());
}

TEST_F(LobbyNameTest, TheUserNameScreensBackLeavesTheLobbyAndAPendingCheckActsOnNothing) {
  submitToASilentServer("Bo");
  ASSERT_TRUE(tapText("Back"));
  EXPECT_FALSE(lobby::lobbyIsOpen());
  EXPECT_FALSE(pet::build().isBusy);
  EXPECT_EQ(engine::native::keyboardFocus(), nullptr);
  lobby::onGetOnlineUsersDone(0, {"an"});
  advanceMs(2500);
  EXPECT_FALSE(lobby::lobbyIsOpen());
  EXPECT_FALSE(findByText("Are You Sure?"));
  EXPECT_FALSE(findByText(lobby::kMsgConnectionError));
}

}  // namespace
}  // namespace test
