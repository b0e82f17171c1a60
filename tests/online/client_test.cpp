// The online client against a real server (started per test on free ports).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/log.h"
#include "engine/storage/storage.h"
#include "services/online/jid.h"
#include "tests/online/online_players.h"

namespace test {
namespace {

TEST_F(OnlineTest, TwoInstallationsRegisterSignInAndKeepTheirPasswordsPrivate) {
  // Capturing starts before the clients exist, so whatever registration logs is among the lines
  // searched for the password below.
  engine::ConsoleCapture console;
  TestPlayer alice(server, "Alice"), bob(server, "Bob");
  ASSERT_TRUE(signInAll({&alice, &bob}));
  EXPECT_NE(alice.client.playerId(), bob.client.playerId());
  EXPECT_TRUE(alice.client.playerId().ends_with("@localhost")) << alice.client.playerId();
  // The nickname is only shown: it is never the login.
  EXPECT_EQ(alice.client.playerId().find("Alice"), std::string::npos);

  const auto file = alice.dir / "onlineAccount.json";
  struct stat st{};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // st_mode also carries the file type, so the mask 0777 keeps just the permission bits: 0600 is
  // read and write for the owner and nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600);
  const auto stored = engine::storage::readFile(file);
  ASSERT_TRUE(stored);
  const auto at = stored->find("\"password\":\"");
  ASSERT_NE(at, std::string::npos);
  // The key text found above is 12 characters long: quote, eight letters, quote, colon, quote. So
  // at + 12 is the first character of the value, and the 32 characters from there are what the
  // console must not contain.
  const std::string password = stored->substr(at + 12, 32);
  for (const auto& line : console.lines()) EXPECT_EQ(line.find(password), std::string::npos) << line;

  // The same installation later signs in to the same account.
  TestPlayer again(server, "Alice");
  // Only this player's folder is used; its own client is never signed in. copy_file without
  // options fails when the target already exists.
  std::filesystem::copy_file(file, again.dir / "onlineAccount.json");
  services::online::Client reused({.server = server.address(), .accountFile = again.dir / "onlineAccount.json"});
  reused.signIn();
  // A bare client has no TestPlayer around it, so pumpUntil can't step it; this loop does, and
  // throws its events away. The time limit turns a sign-in that never ends into a failed check
  // instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!reused.signedIn() && std::chrono::steady_clock::now() < deadline) reused.step();
  EXPECT_TRUE(reused.signedIn());
  EXPECT_EQ(reused.playerId(), alice.client.playerId());
}

// The server is fresh for each test and nobody registered this login on it, so the stored account
// is bound to be refused. Being signed in under another id then shows that a new account took its
// place.
TEST_F(OnlineTest, AStoredAccountTheServerRefusesIsReplacedByANewOne) {
  // The server's data was reset: it no longer knows the stored account.
  TempDir dir("voxa-player");
  const auto file = dir / "onlineAccount.json";
  ASSERT_TRUE(engine::storage::writeFileAtomically(
      file, R"({"server":")" + server.address() + R"(","login":"v0123456789abcdef@localhost","password":"gone"})"));
  services::online::Client client({.server = server.address(), .accountFile = file});
  client.signIn();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!client.signedIn() && std::chrono::steady_clock::now() < deadline) client.step();
  ASSERT_TRUE(client.signedIn());
  EXPECT_NE(client.playerId(), "v0123456789abcdef@localhost");
}

TEST_F(OnlineTest, APickedPlayerIsInvitedWithTheSendersNicknameAndBothExchangeMessages) {
  TestPlayer alice(server, "Alice"), bob(server, "Bob");
  ASSERT_TRUE(signInAll({&alice, &bob}));
  // Bob is in Alice's list of players online, by his nickname.
  ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return !alice.client.onlinePlayers().empty(); }));
  EXPECT_EQ(alice.client.onlinePlayers().front().playerId, bob.client.playerId());
  EXPECT_EQ(alice.client.onlinePlayers().front().name, "Bob");

  alice.client.createRoomWith(bob.client.playerId());
  ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return bob.has(Kind::Invitation); }));
  // of() returns a temporary vector, so the event is copied out; a plain reference into it would
  // dangle after this line.
  const auto invitation = bob.of(Kind::Invitation).front();
  EXPECT_EQ(invitation.name, "Alice");
  EXPECT_EQ(invitation.room, alice.client.roomId());
  // The sender may carry a resource after a slash, as in name@localhost/phone, so it is cut to the
  // bare address before the comparison with the account id.
  EXPECT_EQ(services::online::bareJid(invitation.sender), alice.client.playerId());

  bob.client.joinRoom(invitation.room);
  ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.has(Kind::PeerConnected) && bob.has(Kind::PeerConnected); }));
  EXPECT_TRUE(alice.has(Kind::RoomConnected));
  EXPECT_TRUE(bob.has(Kind::RoomConnected));
  // participantId names the other player, not oneself: in room r@host, with Bob signed in as
  // v01@localhost, Alice reads r@host/v01.
  EXPECT_EQ(alice.client.participantId(), alice.client.roomId() + "/" + services::online::localOf(bob.client.playerId()));

  EXPECT_TRUE(alice.client.send("Message Test"));
  EXPECT_TRUE(bob.client.send("Message Test"));
  ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.has(Kind::Payload) && bob.has(Kind::Payload); }));
  // The wait above ends at the first payload on each side. These 100 ms give a duplicate or an
  // echo time to arrive and spoil the comparisons below.
  pumpFor({&alice, &bob}, std::chrono::milliseconds(100));
  // Each sees the other's once, and never its own echo.
  EXPECT_EQ(alice.payloads(), std::vector<std::string>{"Message Test"});
  EXPECT_EQ(bob.payloads(), std::vector<std::string>{"Message Test"});
}

TEST_F(OnlineTest, AutomatchPairsTwoWaitingPlayers) {
  TestPlayer alice(server, "Alice"), bob(server, "Bob");
  ASSERT_TRUE(signInAll({&alice, &bob}));
  alice.client.automatch();
  ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.has(Kind::AutomatchWaiting); }));
  // Bob asks only once Alice is known to be waiting, which fixes who waits and who is matched to
  // her.
  bob.client.automatch();
  ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.has(Kind::PeerConnected) && bob.has(Kind::PeerConnected); }));
  EXPECT_EQ(alice.client.roomId(), bob.client.roomId());
  EXPECT_FALSE(bob.has(Kind::Invitation));  // taken by itself: no inbox for an automatch
  EXPECT_FALSE(alice.has(Kind::Invitation));
}

TEST_F(OnlineTest, AThousandPayloadsEachWayArriveWholeInOrderAndOnce) {
  TestPlayer alice(server, "Alice"), bob(server, "Bob");
  ASSERT_TRUE(signInAll({&alice, &bob}));
  ASSERT_TRUE(openRoom(alice, bob));
  std::vector<std::string> fromAlice, fromBob;
  // The texts hold what an XML stream could damage: quotes, an ampersand, angle brackets and a
  // two-byte UTF-8 letter. Nothing is stepped inside the loop, so all 1000 payloads of both
  // players are handed over before any pumping starts.
  for (int i = 0; i < 1000; ++i) {
    fromAlice.push_back("{\"turn\":" + std::to_string(i) + ",\"who\":\"a&b <c>\"}");
    fromBob.push_back("bob " + std::to_string(i) + " \xC3\xA9");
    alice.client.send(fromAlice.back());
    bob.client.send(fromBob.back());
  }
  // At least 1000, not exactly: a duplicate, or several payloads in one step, could push the count
  // past it. The comparison of whole vectors then catches extra, lost or reordered ones.
  ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.payloads().size() >= 1000 && bob.payloads().size() >= 1000; },
                        std::chrono::seconds(30)));
  pumpFor({&alice, &bob}, std::chrono::milliseconds(100));
  EXPECT_EQ(bob.payloads(), fromAlice);
  EXPECT_EQ(alice.payloads(), fromBob);
}

TEST_F(OnlineTest, NoOneButTheRoomsOtherPlayerReachesThePayloads) {
  TestPlayer alice(server, "Alice"), bob(server, "Bob"), mallory(server, "Mallory");
  ASSERT_TRUE(signInAll({&alice, &bob, &mallory}));
  ASSERT_TRUE(openRoom(alice, bob));
  const std::string room = alice.client.roomId();
  // Alice's participantId is the address of her peer, so this is Bob's address in the room.
  const std::string bobInRoom = alice.client.participantId();

  // Not a member: the room turns her away, and what she sends into it is refused.
  mallory.client.joinRoom(room);
  ASSERT_TRUE(pumpUntil({&alice, &bob, &mallory}, [&] { return mallory.has(Kind::RoomError); }));
  mallory.client.sendRawForTesting("<message type='groupchat' to='" + room + "'><body>forged</body></message>");
  // A message that names the peer's room address as its sender: the server
  // stamps her own address on it (and turns a groupchat to a person away).
  mallory.client.sendRawForTesting("<message type='groupchat' from='" + bobInRoom + "' to='" + alice.client.playerId() +
                                   "'><body>forged</body></message>");
  mallory.client.sendRawForTesting("<message type='chat' to='" + alice.client.playerId() +
                                   "'><body>forged</body></message>");
  ASSERT_TRUE(pumpUntil({&alice, &bob, &mallory}, [&] { return alice.has(Kind::Dropped); }));
  // The genuine message goes last, so that the forged ones have had their chance by the time it
  // arrives; the list must then hold this text alone.
  bob.client.send("real");
  ASSERT_TRUE(pumpUntil({&alice, &bob, &mallory}, [&] { return alice.has(Kind::Payload); }));
  pumpFor({&alice, &bob, &mallory}, std::chrono::milliseconds(100));
  EXPECT_EQ(alice.payloads(), std::vector<std::string>{"real"});
  EXPECT_TRUE(bob.payloads().empty());
}

TEST_F(OnlineTest, LeavingTheRoomTellsThePeerAndLaterEventsOfThatRoomChangeNothing) {
  TestPlayer alice(server, "Alice"), bob(server, "Bob");
  ASSERT_TRUE(signInAll({&alice, &bob}));
  ASSERT_TRUE(openRoom(alice, bob));
  bob.client.send("late");  // crosses the leave
  // Alice isn't stepped between Bob's send and her leave, so his message can reach her events only
  // after the room id is gone. The id is empty right after the call: leaving doesn't wait for the
  // server.
  alice.client.leaveRoom();
  EXPECT_TRUE(alice.client.roomId().empty());
  ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return bob.has(Kind::PeersDisconnected); }));
  pumpFor({&alice, &bob}, std::chrono::milliseconds(100));
  EXPECT_TRUE(alice.payloads().empty());
  // A refused send is reported twice: false at once, and a SendFailed event that a later step
  // hands out.
  EXPECT_FALSE(alice.client.send("after"));
  EXPECT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.has(Kind::SendFailed); }));
}

TEST_F(OnlineTest, AServerKilledMidMatchIsReportedAndALaterSignInSucceeds) {
  TestPlayer alice(server, "Alice"), bob(server, "Bob");
  ASSERT_TRUE(signInAll({&alice, &bob}));
  ASSERT_TRUE(openRoom(alice, bob));
  server.kill();
  ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.has(Kind::ConnectionLost) && bob.has(Kind::ConnectionLost); }));
  EXPECT_FALSE(alice.client.signedIn());
  EXPECT_FALSE(alice.client.send("lost"));
  EXPECT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.has(Kind::SendFailed); }));
  EXPECT_TRUE(alice.client.roomId().empty());

  // The clients got the server's address when they were built, so signing in again works only if
  // the restarted server answers at the same one.
  ASSERT_TRUE(server.start()) << server.output();
  alice.client.signIn();
  bob.client.signIn();
  EXPECT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.client.signedIn() && bob.client.signedIn(); },
                        std::chrono::seconds(20)));
}

TEST_F(OnlineTest, APlayerSetsOnlyTheirOwnScore) {
  TestPlayer alice(server, "Alice"), bob(server, "Bob");
  ASSERT_TRUE(signInAll({&alice, &bob}));
  const std::string board = "voxa-r9.highest-level";
  alice.client.submitScore(board, 12);
  bob.client.submitScore(board, 7);
  // Both rows must exist before the forgeries, or a refused overwrite couldn't be told from a row
  // not yet written.
  ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.has(Kind::ScoreSubmitted) && bob.has(Kind::ScoreSubmitted); }));
  EXPECT_TRUE(alice.of(Kind::ScoreSubmitted).front().ok);
  EXPECT_TRUE(bob.of(Kind::ScoreSubmitted).front().ok);

  // A forged publish of Bob's row, and a forged retract of it.
  alice.client.sendRawForTesting(
      "<iq type='set' id='forge1' to='board.localhost'><pubsub xmlns='http://jabber.org/protocol/pubsub'>"
      "<publish node='" + board + "'><item id='" + bob.client.playerId() +
      "'><score xmlns='urn:voxa-r9:score' name='Bob'>999</score></item></publish></pubsub></iq>");
  alice.client.sendRawForTesting(
      "<iq type='set' id='forge2' to='board.localhost'><pubsub xmlns='http://jabber.org/protocol/pubsub'>"
      "<retract node='" + board + "'><item id='" + bob.client.playerId() + "'/></retract></pubsub></iq>");
  // The board is asked for after both forged requests were sent. Had one worked, Bob's row would
  // show 999 or be missing, so the size, order and scores below cover both.
  alice.client.loadBoard(board);
  ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return alice.has(Kind::BoardLoaded); }));
  const auto loaded = alice.of(Kind::BoardLoaded).front();
  ASSERT_TRUE(loaded.ok) << loaded.text;
  ASSERT_EQ(loaded.board.size(), 2u);
  EXPECT_EQ(loaded.board[0].playerId, alice.client.playerId());
  EXPECT_EQ(loaded.board[0].name, "Alice");
  EXPECT_EQ(loaded.board[0].score, 12);
  EXPECT_EQ(loaded.board[1].playerId, bob.client.playerId());
  EXPECT_EQ(loaded.board[1].score, 7);
}

}  // namespace
}  // namespace test
