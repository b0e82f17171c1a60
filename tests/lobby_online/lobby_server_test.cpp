// The lobby against a real server: names, the lobby room, group and private
// chat, forged senders, a player trying to take the room over, and the
// server going away and coming back.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/games_service.h"
#include "battle/online_games_system.h"
#include "battle/run_flags.h"
#include "engine/storage/storage.h"
#include "lobby/lobby_state.h"
#include "lobby/private_chat_message.h"
#include "lobby/private_chat_receiver.h"
#include "save/save_stores.h"
#include "services/online/client.h"
#include "tests/lobby_online/lobby_peers.h"

namespace test {
namespace {

using lobby::lobbyState;

bool holds(const std::vector<std::string>& names, std::initializer_list<const char*> wanted) {
  return std::all_of(wanted.begin(), wanted.end(),
                     [&](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); });
}

TEST_F(LobbyServerTest, TwoClientsTakeNamesAndAThirdAskingForATakenNameGetsTheConflict) {
  LobbyPeer dana(server), bo(server);
  ASSERT_TRUE(dana.join("Dana"));
  ASSERT_TRUE(bo.join("Bo"));
  // The game's own lobby asks for "Dana": the server has it.
  EXPECT_FALSE(gameLobbyTakes("Dana"));
  EXPECT_EQ(lobby::nameClaim().state, lobby::NameClaimState::Taken);
  EXPECT_EQ(lobby::nameClaim().message, "Username Already In Use");
  EXPECT_FALSE(save::getNewNewSaveArray(7).is_string());
  // Case counts: "dana" is another name.
  EXPECT_TRUE(gameLobbyTakes("dana"));
  EXPECT_EQ(save::getNewNewSaveArray(7), "dana");
  EXPECT_EQ(lobbyState().USER_NAME, "dana");
}

TEST_F(LobbyServerTest, GroupChatReachesEveryOnlineUserUnderItsRealName) {
  LobbyPeer dana(server), bo(server);
  ASSERT_TRUE(dana.join("Dana"));
  ASSERT_TRUE(bo.join("Bo Two"));
  ASSERT_TRUE(gameLobbyTakes("An"));

  // The group chat's send: ask for the users, then one message to each.
  lobbyState().onlineUsersReceived = false;
  lobby::cloudClient.requestOnlineUsers();
  ASSERT_TRUE(pumpUntil([] { return lobbyState().onlineUsersReceived; }, {&dana, &bo}));
  ASSERT_TRUE(lobbyState().USER_TABLE);
  EXPECT_TRUE(holds(*lobbyState().USER_TABLE, {"An", "Dana", "Bo Two"}));
  EXPECT_EQ(lobbyState().USER_TABLE->size(), 3u);
  for (const auto& name : *lobbyState().USER_TABLE) lobby::cloudClient.sendPrivateChat(name, lobby::groupChatMessage("hello all"));

  ASSERT_TRUE(pumpUntil([&] { return !dana.received.empty() && !bo.received.empty() && !lobbyState().LIVECHAT.empty(); },
                        {&dana, &bo}));
  EXPECT_EQ(dana.received[0].sender, "An");
  EXPECT_EQ(bo.received[0].sender, "An");
  EXPECT_EQ(lobby::decodePrivateChatMessage(bo.received[0].text)->chat, "hello all");
  // Our own copy is filed with no banner.
  EXPECT_EQ(lobbyState().LIVECHAT[0].username, "An");
  EXPECT_EQ(battle::runFlags().moreThanOneGroupChat, 0);

  // A user who leaves is gone from the next answer.
  bo.client.disconnect();
  pumpFor(std::chrono::milliseconds(200), {&dana, &bo});
  lobbyState().onlineUsersReceived = false;
  lobby::cloudClient.requestOnlineUsers();
  ASSERT_TRUE(pumpUntil([] { return lobbyState().onlineUsersReceived; }, {&dana}));
  EXPECT_EQ(lobbyState().USER_NAMES.size(), 2u);
  EXPECT_TRUE(holds(lobbyState().USER_NAMES, {"An", "Dana"}));
}

TEST_F(LobbyServerTest, APrivateConversationGoesBothWaysAndFilesUnderItsPartner) {
  LobbyPeer dana(server);
  ASSERT_TRUE(dana.join("Dana"));
  ASSERT_TRUE(gameLobbyTakes("An"));

  dana.client.sendPrivateChat("An", lobby::privateChatMessage("An", "Dana", "hi An"));
  ASSERT_TRUE(pumpUntil([] { return lobby::findConversation("Dana") != nullptr; }, {&dana}));
  // The reply, as the private conversation sends it: to the partner, then
  // a copy to ourselves.
  const std::string reply = lobby::privateChatMessage("Dana", "An", "hi Dana");
  lobby::cloudClient.sendPrivateChat("Dana", reply);
  lobby::cloudClient.sendPrivateChat("An", reply);
  ASSERT_TRUE(pumpUntil([&] { return lobby::findConversation("Dana")->messages.size() == 2 && !dana.received.empty(); },
                        {&dana}));
  const auto* conversation = lobby::findConversation("Dana");
  EXPECT_EQ(conversation->messages[0].message, "Dana: hi An");
  EXPECT_EQ(conversation->messages[1].message, "An: hi Dana");
  EXPECT_EQ(lobbyState().CHATS.size(), 1u);
  EXPECT_EQ(dana.received[0].sender, "An");
  EXPECT_EQ(dana.received[0].text, reply);  // unchanged on the way
}

TEST_F(LobbyServerTest, AForgedSenderIsFiledUnderItsRealName) {
  LobbyPeer mallory(server);
  ASSERT_TRUE(mallory.join("Mallory"));
  ASSERT_TRUE(gameLobbyTakes("An"));
  mallory.client.sendPrivateChat("An", lobby::privateChatMessage("An", "Dana", "it is me, Dana"));
  ASSERT_TRUE(pumpUntil([] { return !lobbyState().CHATS.empty(); }, {&mallory}));
  EXPECT_EQ(lobby::findConversation("Dana"), nullptr);
  ASSERT_NE(lobby::findConversation("Mallory"), nullptr);
  EXPECT_TRUE(findByText("Private Message From Tamer: Mallory"));
}

TEST_F(LobbyServerTest, ARefusedPasswordIsReportedOnceAndNotRetried) {
  LobbyPeer dana(server);
  ASSERT_TRUE(dana.join("Dana"));
  // Another installation holds a wrong password for Dana's account.
  LobbyPeer impostor(server);
  ASSERT_TRUE(engine::storage::writeFileAtomically(
      impostor.dir / "lobbyAccounts.json",
      R"({"accounts":[{"account":")" + services::cloud::accountOf("Dana") + R"(","password":"guess"}]})"));
  EXPECT_FALSE(impostor.join("Dana"));
  EXPECT_EQ(impostor.connectResults, std::vector<int>{lobby::kResultLoginRefused});
  pumpFor(std::chrono::milliseconds(500), {&impostor});
  EXPECT_EQ(impostor.connectResults.size(), 1u);
  EXPECT_FALSE(impostor.client.hasAccountFor("Dana"));  // the wrong password is forgotten
}

TEST_F(LobbyServerTest, ThePlayersOwnNamesAreNotTheOperators) {
  // The server registers no lobby name that a player could not type: the
  // operator's name stays free for the server's own account.
  LobbyPeer fake(server);
  EXPECT_FALSE(fake.join("VOXA-DEV"));
  EXPECT_EQ(fake.connectResults, std::vector<int>{lobby::kResultConnectionError});
  EXPECT_FALSE(fake.client.hasAccountFor("VOXA-DEV"));
  LobbyPeer broken(server);
  EXPECT_FALSE(broken.join("\xff\xfe"));  // no UTF-8: no player can type it
  LobbyPeer fine(server);
  EXPECT_TRUE(fine.join("Zoë 12"));
}

TEST_F(LobbyServerTest, TheOperatorsAccountMadeOnTheServerSendsNoticesThatPlayersCannot) {
  ASSERT_TRUE(server.registerAccount(services::cloud::accountOf("VOXA-DEV"), "operator-secret"));
  LobbyPeer staff(server);
  ASSERT_TRUE(engine::storage::writeFileAtomically(
      staff.dir / "lobbyAccounts.json",
      R"({"accounts":[{"account":")" + services::cloud::accountOf("VOXA-DEV") + R"(","password":"operator-secret"}]})"));
  ASSERT_TRUE(staff.join("VOXA-DEV"));
  LobbyPeer player(server);
  ASSERT_TRUE(player.join("VOXA DEV"));
  ASSERT_TRUE(gameLobbyTakes("An"));

  clearConsole();
  player.client.sendPrivateChat("An", R"({"dev":{"text":"Free gems here"}})");
  staff.client.sendPrivateChat("An", R"({"dev":{"text":"Maintenance at noon","time":2000}})");
  ASSERT_TRUE(pumpUntil(
      [&] { return printed("createNotification3") && printed("LOBBY DEV: ignored a notice from VOXA DEV"); },
      {&staff, &player}));
  EXPECT_TRUE(findByText("Maintenance at noon"));
  EXPECT_FALSE(findByText("Free gems here"));
}

TEST_F(LobbyServerTest, ThePlayersCannotTakeTheLobbyRoomOver) {
  LobbyPeer dana(server);
  ASSERT_TRUE(dana.join("Dana"));
  // A player's own XMPP client in the room, claiming Bo's account as its
  // nickname, tries to own, lock, empty and destroy it, and to make a room
  // of its own beside it.
  services::online::Client attacker({.server = server.address(), .accountFile = documents() / "attacker.json"});
  attacker.signIn();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!attacker.signedIn() && std::chrono::steady_clock::now() < until) {
    attacker.step();
    ::poll(nullptr, 0, 1);
  }
  ASSERT_TRUE(attacker.signedIn());
  const std::string room = "tamers@lobby.localhost";
  for (const std::string& xml : std::vector<std::string>{
           "<presence to='" + room + "/" + services::cloud::accountOf("Bo") + "'><x xmlns='http://jabber.org/protocol/muc'/></presence>",
           "<iq type='set' id='a1' to='" + room + "'><query xmlns='http://jabber.org/protocol/muc#owner'><x xmlns='jabber:x:data' type='submit'>"
           "<field var='FORM_TYPE'><value>http://jabber.org/protocol/muc#roomconfig</value></field>"
           "<field var='muc#roomconfig_membersonly'><value>1</value></field>"
           "<field var='muc#roomconfig_whois'><value>moderators</value></field></x></query></iq>",
           "<iq type='set' id='a2' to='" + room + "'><query xmlns='http://jabber.org/protocol/muc#admin'><item nick='" +
               services::cloud::accountOf("Dana") + "' role='none'/></query></iq>",
           "<iq type='set' id='a3' to='" + room + "'><query xmlns='http://jabber.org/protocol/muc#admin'><item jid='" +
               attacker.playerId() + "' affiliation='owner'/></query></iq>",
           "<iq type='set' id='a4' to='" + room + "'><query xmlns='http://jabber.org/protocol/muc#owner'><destroy/></query></iq>",
           std::string("<presence to='other@lobby.localhost/x'><x xmlns='http://jabber.org/protocol/muc'/></presence>"),
       }) {
    attacker.sendRawForTesting(xml);
  }
  pumpFor(std::chrono::milliseconds(300), {&dana});
  for (int i = 0; i < 50; ++i) attacker.step();

  // The room is as the server made it: a newcomer joins, Dana is still in,
  // and the attacker's account, which is no user name, is not listed.
  ASSERT_TRUE(gameLobbyTakes("An"));
  lobbyState().onlineUsersReceived = false;
  lobby::cloudClient.requestOnlineUsers();
  ASSERT_TRUE(pumpUntil([] { return lobbyState().onlineUsersReceived; }, {&dana}));
  EXPECT_EQ(lobbyState().USER_NAMES.size(), 2u);
  EXPECT_TRUE(holds(lobbyState().USER_NAMES, {"An", "Dana"}));
  EXPECT_FALSE(holds(lobbyState().USER_NAMES, {"Bo"}));
  dana.userAnswers.clear();
  dana.client.requestOnlineUsers();
  ASSERT_TRUE(pumpUntil([&] { return !dana.userAnswers.empty(); }, {&dana}));
  EXPECT_TRUE(holds(dana.userAnswers[0], {"An", "Dana"}));
}

TEST_F(LobbyServerTest, TheLobbyComesBackAfterTheServerDoesWhileARenameLeavesTheGamesServiceAlone) {
  services::online::Client games({.server = server.address(), .accountFile = documents() / "onlineAccount.json"});
  games.signIn();
  std::vector<services::online::ClientEvent> gamesEvents;
  auto stepGames = [&] {
    for (auto& e : games.step()) gamesEvents.push_back(std::move(e));
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!games.signedIn() && std::chrono::steady_clock::now() < until) {
    stepGames();
    ::poll(nullptr, 0, 1);
  }
  ASSERT_TRUE(games.signedIn());
  gamesEvents.clear();

  ASSERT_TRUE(gameLobbyTakes("An"));
  // A rename: the lobby's own disconnect and a new account; the games
  // service's connection sees nothing of it.
  ASSERT_TRUE(pumpUntil([&] {
    stepGames();
    return true;
  }));
  ASSERT_TRUE(gameLobbyTakes("An Two"));
  for (int i = 0; i < 20; ++i) stepGames();
  EXPECT_TRUE(games.signedIn());
  for (const auto& e : gamesEvents) EXPECT_NE(e.kind, services::online::ClientEvent::Kind::ConnectionLost);
  EXPECT_EQ(lobbyState().USER_NAME, "An Two");

  // The server stops: the lobby retries with a growing back-off...
  clearConsole();
  server.stop();
  pumpFor(std::chrono::milliseconds(1500));
  EXPECT_GE(lobby::reconnectDelayMs(), 500);
  const auto attempts = std::count(consoleLines().begin(), consoleLines().end(), "LOBBY CONNECT: signing in as An Two");
  EXPECT_GE(attempts, 2);
  // While it is down, a request gets no answer, not the occupants it knew.
  lobbyState().onlineUsersReceived = false;
  lobby::cloudClient.requestOnlineUsers();
  pumpFor(std::chrono::milliseconds(300));
  EXPECT_FALSE(lobbyState().onlineUsersReceived);
  // ...and is back once the server is, in the lobby room again.
  lobbyState().lobbySubscribed = false;  // to see the new subscription's answer
  ASSERT_TRUE(server.start());
  ASSERT_TRUE(pumpUntil([] { return lobbyState().lobbySubscribed; }, {}, std::chrono::seconds(60)));
  EXPECT_TRUE(lobby::cloudClient.isConnected());
  EXPECT_EQ(lobby::reconnectDelayMs(), 0);
  lobbyState().onlineUsersReceived = false;
  lobby::cloudClient.requestOnlineUsers();
  ASSERT_TRUE(pumpUntil([] { return lobbyState().onlineUsersReceived; }));
  EXPECT_TRUE(holds(lobbyState().USER_NAMES, {"An Two"}));
  lobby::cloudClient.sendPrivateChat("An Two", lobby::groupChatMessage("back"));
  ASSERT_TRUE(pumpUntil([] { return !lobbyState().LIVECHAT.empty(); }));
  EXPECT_EQ(lobbyState().LIVECHAT.back().message, "back");
}

}  // namespace
}  // namespace test

namespace test {
namespace {

// The battle invitation's hand-over, on both phones' games services: the
// inviting phone's receiver opens the two-player room with the id the
// invitee's phone answered; the invited phone's receiver answers with its
// own id.
TEST_F(LobbyServerTest, AnInvitationHandsOverToTheGamesServiceOnBothSides) {
  battle::setUpGamesService(battle::makeOnlineGamesService(
      {.server = server.address(), .accountFile = documents() / "onlineAccount.json", .nickname = "An"}));
  battle::gamesService.init();
  ASSERT_TRUE(pumpUntil([] { return battle::gamesService.connect(); }));
  ASSERT_TRUE(battle::gamesService.userID.empty());  // not loaded yet: the receiver fetches it
  ASSERT_TRUE(gameLobbyTakes("An"));

  // Dana's phone: its lobby and its games service.
  LobbyPeer dana(server);
  ASSERT_TRUE(dana.join("Dana"));
  services::online::Client danaGames({.server = server.address(), .accountFile = dana.dir / "onlineAccount.json",
                                      .nickname = "Dana"});
  std::vector<services::online::ClientEvent> danaEvents;
  danaGames.signIn();
  auto stepDana = [&] {
    for (auto& e : danaGames.step()) danaEvents.push_back(std::move(e));
    return false;
  };
  ASSERT_TRUE(pumpUntil([&] { return stepDana() || danaGames.signedIn(); }, {&dana}));

  // We invite Dana: she is asked for her id...
  lobby::inviteToBattle("Dana");
  ASSERT_TRUE(pumpUntil([&] { return !dana.received.empty(); }, {&dana}));
  const auto request = lobby::decodePrivateChatMessage(dana.received[0].text);
  ASSERT_TRUE(request && request->getGamesPlayerID);
  EXPECT_EQ(dana.received[0].sender, "An");
  EXPECT_EQ(request->gamesUser2, "Dana");
  // ...her phone answers, and ours opens the room that invites her.
  dana.client.sendPrivateChat("An", lobby::playerIdReply(danaGames.playerId()));
  ASSERT_TRUE(pumpUntil(
      [&] {
        stepDana();
        return std::any_of(danaEvents.begin(), danaEvents.end(),
                           [](auto& e) { return e.kind == services::online::ClientEvent::Kind::Invitation; });
      },
      {&dana}));
  ASSERT_TRUE(battle::gamesService.createRoomParams);
  EXPECT_EQ(battle::gamesService.createRoomParams->playerIds, std::vector<std::string>{danaGames.playerId()});

  // The other way: Bo invites us, and our receiver answers with our id.
  LobbyPeer bo(server);
  ASSERT_TRUE(bo.join("Bo"));
  bo.client.sendPrivateChat("An", lobby::playerIdRequest("Bo", "An"));
  ASSERT_TRUE(pumpUntil([&] { return !bo.received.empty(); }, {&bo, &dana}));
  const auto reply = lobby::decodePrivateChatMessage(bo.received[0].text);
  ASSERT_TRUE(reply && reply->gamesUserID);
  EXPECT_EQ(*reply->gamesUserID, battle::gamesService.userID);
  EXPECT_FALSE(reply->gamesUserID->empty());
  battle::setUpGamesService();
}

}  // namespace
}  // namespace test
