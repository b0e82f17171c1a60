// The lobby's connection layer over a scripted transport: connect results,
// the reconnect back-off, the lobby's own disconnect, the user-name claim,
// the online-user waiters and the lists' resets.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/storage/storage.h"
#include "lobby/private_chat_message.h"
#include "save/save_stores.h"
#include "tests/lobby/fake_transport.h"

namespace test {
namespace {

using lobby::lobbyState;
using lobby::NameClaimState;

// Each call here finds no connection to use, and the later zero counts show that the requests are
// dropped rather than kept for a connection made afterwards.
TEST_F(LobbyTest, WithoutAConnectionNothingIsSentAndNoListenerIsCalled) {
  // No saved name: start-up makes no connection.
  lobby::startUpConnectCloudClient();
  advanceFrames(5);
  EXPECT_TRUE(transport->connects.empty());
  lobby::cloudClient.requestOnlineUsers();
  lobby::cloudClient.sendPrivateChat("Dana", lobby::groupChatMessage("hi"));
  lobby::cloudClient.subscribeLobby();
  advanceFrames(5);
  EXPECT_EQ(transport->userRequests, 0);
  EXPECT_TRUE(transport->sent.empty());
  EXPECT_FALSE(lobbyState().onlineUsersReceived);
  EXPECT_EQ(lobbyState().USER_NAME, "");
  EXPECT_TRUE(lobbyState().USER_NAMES.empty());
  // USER_TABLE is tested for holding a value at all: no value means that no user list has come,
  // which is different from a list with nobody in it.
  EXPECT_FALSE(lobbyState().USER_TABLE);
}

TEST_F(LobbyTest, AConnectionUnderTheSavedNameRegistersOnceAndKeepsItsPasswordPrivate) {
  connectAs("Dana", {"Dana", "Bo"});
  ASSERT_EQ(transport->connects.size(), 1u);
  EXPECT_EQ(transport->connects[0].account, services::cloud::accountOf("Dana"));
  // The account has no stored password yet, so the first connection has to register before it logs
  // in. The second connection of this test finds the stored one and must not register again.
  EXPECT_TRUE(transport->connects[0].registerFirst);
  EXPECT_EQ(transport->subscribes, 1);
  EXPECT_TRUE(lobbyState().lobbySubscribed);
  EXPECT_EQ(lobbyState().USER_NAME, "Dana");
  EXPECT_EQ(lobbyState().USER_NAMES, (std::vector<std::string>{"Dana", "Bo"}));

  const auto file = documents() / "lobbyAccounts.json";
  struct stat st{};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file-type bits of st_mode and leaves the permissions. 0600 lets only the
  // owner read and write the file, which holds the password in use.
  EXPECT_EQ(st.st_mode & 0777, 0600);
  const std::string password = transport->connects[0].password;
  EXPECT_GE(password.size(), 32u);
  // Nothing the connection prints may contain the password, so every console line up to here is
  // searched for it.
  for (const auto& line : consoleLines()) EXPECT_EQ(line.find(password), std::string::npos) << line;

  // The same name later logs in with the stored password.
  lobby::cloudClient.disconnect();
  // No frame runs between the disconnect and this call, so the second attempt must be made inside
  // the call itself, while the fake's requested Disconnected event is still queued.
  lobby::connectCloudClient();
  ASSERT_EQ(transport->connects.size(), 2u);
  EXPECT_FALSE(transport->connects[1].registerFirst);
  EXPECT_EQ(transport->connects[1].password, password);
}

TEST_F(LobbyTest, ConnectResultsOtherThanSuccessAndErrorChangeNothing) {
  // The list leaves out 0 and 5, the success and the error. Any other code, known or not, must
  // neither subscribe nor schedule an attempt.
  for (int result : {1, 2, 3, 4, 6, 99, -1}) lobby::connectDone(result);
  advanceFrames(30);
  EXPECT_TRUE(transport->connects.empty());
  EXPECT_EQ(transport->subscribes, 0);
  EXPECT_EQ(lobby::reconnectDelayMs(), 0);
  // A subscription answer with an error still counts.
  lobby::onSubscribeLobbyDone(5);
  EXPECT_TRUE(lobbyState().lobbySubscribed);
}

TEST_F(LobbyTest, ConnectionErrorsReconnectFromTheLoopWithABackOffDoublingToThirtySeconds) {
  connectAs("Dana");
  // The connection breaks, and each attempt fails.
  transport->arrive({.kind = TransportKind::Disconnected, .text = "gone"});
  std::vector<double> delays;
  for (int i = 0; i < 10; ++i) {
    advanceFrames(1);  // the error arrives; the attempt is scheduled, not made
    const std::size_t before = transport->connects.size();
    const double errorAt = nowMs();
    // The limit on this wait has to outlast the longest delay, 30000 ms, or the last rounds would
    // stop at the assertion.
    ASSERT_TRUE(advanceUntil([&] { return transport->connects.size() > before; }, 30 * 40));
    delays.push_back(nowMs() - errorAt);
    // The failure is only queued here. The single frame at the top of the next round delivers it,
    // and errorAt is read after that frame, so each delay runs from the moment the client handled
    // the error.
    transport->arrive({.kind = TransportKind::ConnectFailed, .text = "refused"});
  }
  // Doubling from 250 reaches 16000 at the seventh attempt. The next step would be 32000 and is
  // held at 30000, where it stays.
  const std::vector<double> expected{250, 500, 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_GE(delays[i], expected[i]) << i;
    // Attempts are made from the frame loop, so one can come a little after its time is due, but
    // never before it. Two frames of lateness are allowed.
    EXPECT_LT(delays[i], expected[i] + 2 * engine::kFrameMs) << i;
  }
  // A success starts the back-off over.
  advanceUntil([&] { return false; }, 30 * 31);
  // The wait above has a condition that is never true, so it runs its full length. In that time
  // the last queued failure is handled and its attempt is made, which gives this Connected an open
  // attempt to answer.
  transport->arrive({.kind = TransportKind::Connected});
  advanceFrames(1);
  EXPECT_EQ(lobby::reconnectDelayMs(), 0);
  // One subscription came from connectAs and one from this success. The failed attempts in between
  // added none.
  EXPECT_EQ(transport->subscribes, 2);
  // Refresh while an attempt waits does not hurry it.
  transport->arrive({.kind = TransportKind::Disconnected});
  advanceFrames(1);
  const std::size_t before = transport->connects.size();
  lobby::startUpConnectCloudClient();
  lobby::startUpConnectCloudClient();
  advanceFrames(3);
  EXPECT_EQ(transport->connects.size(), before);
  // The success put the delay back to its first step of 250 ms. The three frames before this stay
  // inside that step and these 300 ms go past it, so exactly one attempt is due, however many
  // start-up calls came meanwhile.
  advanceMs(300);
  EXPECT_EQ(transport->connects.size(), before + 1);
}

TEST_F(LobbyTest, TheLobbysOwnDisconnectIsNoConnectionErrorAndARefusedLoginIsReportedOnce) {
  connectAs("Dana");
  lobby::cloudClient.disconnect();
  // The fake marks the Disconnected event of a disconnect() call as requested, which sets it apart
  // from a broken connection. 2000 ms is far beyond the first back-off step of 250 ms, so an
  // attempt scheduled by mistake would be seen.
  advanceMs(2000);
  EXPECT_EQ(transport->connects.size(), 1u);  // nothing reconnected under the old name
  EXPECT_EQ(lobby::reconnectDelayMs(), 0);

  lobby::connectCloudClient();
  transport->arrive({.kind = TransportKind::ConnectFailed, .refused = true});
  // The refusal is still queued at this point, so clearing the console now leaves its line to be
  // counted from zero.
  clearConsole();
  // A minute is twice the longest back-off delay, enough for a retry to show at any step of it.
  advanceMs(60000);
  EXPECT_EQ(transport->connects.size(), 2u);  // not retried
  EXPECT_TRUE(printed("LOBBY CONNECT: the server refused the login of Dana"));
  // The check before this is met by one line or by several; the count rules out a repeat.
  EXPECT_EQ(std::count(consoleLines().begin(), consoleLines().end(), "LOBBY CONNECT: the server refused the login of Dana"), 1);
}

TEST_F(LobbyTest, AClaimedNameIsSavedOnlyOnceTheServerTookIt) {
  connectAs("Dana");
  // The claim comes first, so that the connection made after the disconnect goes out under the
  // claimed name and not under the saved one. Entry 7 of the save keeps the old name until the
  // claim is accepted.
  lobby::claimUserName("Dana Two");
  lobby::cloudClient.disconnect();
  lobby::connectCloudClient();
  EXPECT_EQ(lobby::nameClaim().state, NameClaimState::Waiting);
  EXPECT_EQ(save::getNewNewSaveArray(7), "Dana");  // not yet
  ASSERT_EQ(transport->connects.back().account, services::cloud::accountOf("Dana Two"));
  EXPECT_TRUE(transport->connects.back().registerFirst);
  transport->arrive({.kind = TransportKind::Registered});
  advanceFrames(1);
  // Registration alone does not settle the claim. The name is saved when the login that follows it
  // succeeds, so a connection lost between the two leaves the old name in place.
  EXPECT_EQ(save::getNewNewSaveArray(7), "Dana");
  transport->arrive({.kind = TransportKind::Connected});
  advanceFrames(1);
  EXPECT_EQ(lobby::nameClaim().state, NameClaimState::Accepted);
  EXPECT_EQ(save::getNewNewSaveArray(7), "Dana Two");
  EXPECT_EQ(lobbyState().USER_NAME, "Dana Two");
}

TEST_F(LobbyTest, ATakenNameGoesBackWithItsMessageAndTheOldNameConnectsAgain) {
  connectAs("Dana");
  lobby::claimUserName("Bo");
  lobby::cloudClient.disconnect();
  lobby::connectCloudClient();
  transport->arrive({.kind = TransportKind::RegistrationTaken});
  advanceFrames(2);
  EXPECT_EQ(lobby::nameClaim().state, NameClaimState::Taken);
  EXPECT_EQ(lobby::nameClaim().message, "Username Already In Use");
  EXPECT_EQ(save::getNewNewSaveArray(7), "Dana");
  // No account may stay behind for the refused name. A stored one makes a connection log in
  // without registering, as the reconnect under "Dana" shows, and "Bo" belongs to someone else.
  EXPECT_FALSE(lobby::cloudClient.hasAccountFor("Bo"));
  EXPECT_EQ(transport->connects.back().account, services::cloud::accountOf("Dana"));
}

TEST_F(LobbyTest, AClaimWithNoAnswerEndsWithAMessageInsteadOfWaitingForEver) {
  lobby::claimUserName("Dana");
  lobby::connectCloudClient();
  // The claim is looked at 100 ms before its limit and again 100 ms after it, so both a limit that
  // is too short and one that never ends would fail.
  advanceMs(lobby::kNameClaimTimeoutMs - 100);
  EXPECT_EQ(lobby::nameClaim().state, NameClaimState::Waiting);
  advanceMs(200);
  EXPECT_EQ(lobby::nameClaim().state, NameClaimState::Failed);
  EXPECT_EQ(lobby::nameClaim().message, "Connection Error");
  EXPECT_GE(transport->disconnects, 1);
  // No name was saved before the claim, and a failed claim must not write one, so the entry still
  // holds no string.
  EXPECT_FALSE(save::getNewNewSaveArray(7).is_string());
}

TEST_F(LobbyTest, OneOnlineUserAnswerReleasesOnlyTheFirstOfTwoWaiters) {
  connectAs("Dana");
  auto& s = lobbyState();
  // Two waiters as the group-chat send and the players list run them: clear
  // the flag, ask, and look once a frame; the first to find it clears it.
  std::vector<std::string> released;
  auto waiter = [&](std::string name) {
    s.onlineUsersReceived = false;
    lobby::cloudClient.requestOnlineUsers();
    // The listener has to remove itself, but its id is known only after addEnterFrameListener
    // returns. The shared pointer lets the closure, which is made earlier, read the id that is
    // stored afterwards. The name is captured by value because the parameter is gone by the time a
    // frame runs.
    auto id = std::make_shared<engine::ListenerId>();
    *id = engine::runtime::addEnterFrameListener([&, name, id](const engine::FrameEvent&) {
      if (!s.onlineUsersReceived) return;
      s.onlineUsersReceived = false;
      released.push_back(name);
      engine::runtime::removeListener(*id);
    });
  };
  waiter("group chat");
  waiter("players list");
  EXPECT_EQ(transport->userRequests, 2);
  transport->arrive({.kind = TransportKind::OnlineUsers, .accounts = {services::cloud::accountOf("Bo")}});
  // Both listeners run in the frame that brings the answer. "group chat" was added first, finds
  // the flag set and clears it, so "players list" sees it cleared and needs a second answer.
  advanceFrames(3);
  EXPECT_EQ(released, std::vector<std::string>{"group chat"});
  transport->arrive({.kind = TransportKind::OnlineUsers, .accounts = {services::cloud::accountOf("Bo")}});
  advanceFrames(3);
  EXPECT_EQ(released, (std::vector<std::string>{"group chat", "players list"}));
  EXPECT_EQ(*s.USER_TABLE, std::vector<std::string>{"Bo"});
}

TEST_F(LobbyTest, ErasingTheNameEmptiesConversationsAndInvitesButKeepsTheGroupChat) {
  connectAs("An", {"An", "Dana"});
  receive("Dana", lobby::groupChatMessage("hello"));
  receive("Dana", R"({"invite":"r1"})");
  receive("Dana", lobby::privateChatMessage("An", "Dana", "psst"));
  // The pending claim is there to be dropped: eraseLobbyLists has to put its state back to None as
  // well as empty the lists.
  lobby::claimUserName("Other");
  lobby::eraseLobbyLists();
  auto& s = lobbyState();
  EXPECT_TRUE(s.CHATS.empty());
  EXPECT_TRUE(s.INVITES.empty());
  // keepTrack counts the invitations filed and numbers their slots, so it starts again together
  // with the emptied list.
  EXPECT_EQ(s.keepTrack, 0);
  EXPECT_EQ(s.LIVECHAT.size(), 1u);
  EXPECT_EQ(s.USER_NAMES, (std::vector<std::string>{"An", "Dana"}));
  EXPECT_EQ(lobby::nameClaim().state, NameClaimState::None);

  // With the name gone, the next connection is none, and no name is shown.
  save::setNewNewSaveArray(7, save::Value());
  lobby::cloudClient.disconnect();
  const std::size_t before = transport->connects.size();
  lobby::connectCloudClient();
  advanceFrames(3);
  EXPECT_EQ(transport->connects.size(), before);
  EXPECT_EQ(s.USER_NAME, "");
}

TEST_F(LobbyTest, SendsOverFourKibibytesAreRefusedBeforeTheyLeave) {
  connectAs("An");
  // The first text is one byte over the limit and the second exactly at it. One entry in the sent
  // list therefore shows that the limit itself is still allowed.
  lobby::cloudClient.sendPrivateChat("Dana", std::string(services::cloud::kMaxMessageBytes + 1, 'a'));
  lobby::cloudClient.sendPrivateChat("Dana", std::string(services::cloud::kMaxMessageBytes, 'a'));
  clearConsole();
  advanceFrames(1);
  EXPECT_EQ(transport->sent.size(), 1u);
}

TEST_F(LobbyTest, AMessageFromAnAccountThatIsNoUserNameIsDropped) {
  connectAs("An");
  transport->arrive({.kind = TransportKind::PrivateMessage, .from = "v1234abcd", .text = lobby::groupChatMessage("x")});
  transport->arrive({.kind = TransportKind::PrivateMessage, .from = "uzz", .text = lobby::groupChatMessage("x")});
  // An account made outside the game, whose name no player could type.
  transport->arrive({.kind = TransportKind::PrivateMessage, .from = services::cloud::accountOf("bell\x07"),
                     .text = lobby::groupChatMessage("x")});
  transport->arrive({.kind = TransportKind::OnlineUsers,
                     .accounts = {services::cloud::accountOf("Bo"), services::cloud::accountOf("\xff")}});
  // The transport hands over all its queued events in one step, so a single frame handles the
  // three messages and the user list. In the list only the bad account is dropped; "Bo" beside it
  // is kept.
  advanceFrames(1);
  EXPECT_TRUE(lobbyState().LIVECHAT.empty());
  EXPECT_EQ(lobbyState().USER_NAMES, std::vector<std::string>{"Bo"});
}

}  // namespace
}  // namespace test
