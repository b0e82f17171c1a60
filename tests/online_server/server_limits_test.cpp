// The server's limits, against a hostile client: registrations from one
// address, the size of a stanza, what a connection may send a second, the
// rooms one account may hold, and the leaderboard's scores and names.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "services/online/client.h"
#include "tests/online_server/raw_client.h"
#include "tests/support/online_server.h"
#include "tests/support/temp_dir.h"

namespace test {
namespace {

using namespace std::chrono_literals;

TEST(ServerLimits, RegistrationsFromOneAddressStopAtTheThrottleUnlessTheAddressIsAllowed) {
  struct Case {
    std::vector<std::string> settings;
    int allowed;  // of six registrations in a row from loopback
  };
  for (const Case& c : std::vector<Case>{
           // The start-up probe's own account counts against the three.
           {{"VOXA_SERVER_REGISTRATIONS=3"}, 2},
           {{"VOXA_SERVER_REGISTRATIONS=3", "VOXA_SERVER_REGISTRATION_ALLOWLIST=10.0.0.1 127.0.0.1"}, 6},
       }) {
    OnlineServer server(c.settings);
    ASSERT_TRUE(server.ready()) << server.output();
    RawClient flood(server);
    std::vector<std::string> answers;
    for (int i = 0; i < 6; ++i) answers.push_back(flood.registerInBand("flood" + std::to_string(i), "pw-" + std::to_string(i)));
    std::vector<std::string> expected(6, "policy-violation");
    std::fill(expected.begin(), expected.begin() + c.allowed, "");
    EXPECT_EQ(answers, expected) << c.settings.back();
  }
}

TEST(ServerLimits, AStanzaAboveTheCapEndsTheStreamAndOneBelowItPasses) {
  // The default cap, 16 KiB: the server reads 8 KiB at a time and checks
  // what it holds of an unfinished stanza after each read.
  OnlineServer server;
  ASSERT_TRUE(server.ready()) << server.output();
  ASSERT_TRUE(server.registerAccount("big", "big-secret"));
  RawClient big(server);
  ASSERT_TRUE(big.signIn("big", "big-secret"));
  big.send("<presence/>");  // available, so that messages to itself arrive
  auto toSelf = [&](const std::string& id, std::size_t bytes) {
    return "<message id='" + id + "' to='" + big.jid() + "'><body>" + std::string(bytes, 'x') + "</body></message>";
  };
  const Answer small = big.ask("small", toSelf("small", 12000));
  EXPECT_EQ(small.name, "message");
  EXPECT_NE(small.type, "error");
  ASSERT_TRUE(big.connected());
  const Answer large = big.ask("large", toSelf("large", 40000));
  EXPECT_TRUE(large.name.empty()) << "a 40-KB stanza came back: " << large.text.substr(0, 80);
  EXPECT_FALSE(big.connected());
}

TEST(ServerLimits, AConnectionSendsNoFasterThanTheRate) {
  OnlineServer server({"VOXA_SERVER_RATE_KB=20"});
  ASSERT_TRUE(server.ready()) << server.output();
  ASSERT_TRUE(server.registerAccount("fast", "fast-secret"));
  RawClient fast(server);
  ASSERT_TRUE(fast.signIn("fast", "fast-secret"));
  // 100 kB, then a ping: the server reads the ping only after the rest.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i)
    fast.send("<message to='nobody@localhost'><body>" + std::string(10000, 'y') + "</body></message>");
  const Answer answer = fast.ask("ping", "<iq type='get' id='ping' to='localhost'><ping xmlns='urn:xmpp:ping'/></iq>");
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(answer.type, "result");
  EXPECT_GE(took, 3s) << "100 kB at 20 kB/s";
}

TEST(ServerLimits, AnAccountHoldsNoMoreRoomsThanTheCapUntilOneIsGone) {
  OnlineServer server({"VOXA_SERVER_ROOMS_PER_ACCOUNT=2"});
  ASSERT_TRUE(server.ready()) << server.output();
  ASSERT_TRUE(server.registerAccount("maker", "maker-secret"));
  RawClient maker(server);
  ASSERT_TRUE(maker.signIn("maker", "maker-secret"));
  auto make = [&](const std::string& name) { return maker.enter(name + "@rooms.localhost/maker"); };
  EXPECT_NE(make("one").type, "error");
  EXPECT_NE(make("two").type, "error");
  const Answer third = make("three");
  EXPECT_EQ(third.type, "error") << third.text;
  EXPECT_EQ(third.condition, "policy-violation");
  // Leaving a room ends it (no room there outlives its last occupant): one more.
  maker.send("<presence type='unavailable' to='one@rooms.localhost/maker'/>");
  maker.pumpFor(200ms);
  const Answer fourth = make("four");
  EXPECT_NE(fourth.type, "error") << fourth.text;
  // A room cannot be kept alive empty by making it persistent.
  const Answer persistent = maker.ask(
      "p", "<iq type='set' id='p' to='two@rooms.localhost'><query xmlns='http://jabber.org/protocol/muc#owner'>"
           "<x xmlns='jabber:x:data' type='submit'><field var='FORM_TYPE'><value>"
           "http://jabber.org/protocol/muc#roomconfig</value></field>"
           "<field var='muc#roomconfig_persistentroom'><value>1</value></field></x></query></iq>");
  EXPECT_EQ(persistent.text.find("code=\"104\""), std::string::npos) << persistent.text;
  maker.send("<presence type='unavailable' to='two@rooms.localhost/maker'/>");
  maker.pumpFor(200ms);
  EXPECT_NE(make("five").type, "error");
}

// The leaderboard: a game publishes its own row; the stranger's forged
// rows are refused, and the board shows the game's.
TEST(ServerLimits, TheBoardTakesOnlyAReachableLevelUnderThePublishersOwnNickname) {
  OnlineServer server;
  ASSERT_TRUE(server.ready()) << server.output();
  const std::string board = "voxa-r9.highest-level";
  TempDir dir{"voxa-game"};
  services::online::Client gamey({.server = server.address(), .accountFile = dir / "onlineAccount.json", .nickname = "Gamey"});
  std::vector<services::online::ClientEvent> events;
  auto pumpUntil = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      for (auto& e : gamey.step()) events.push_back(std::move(e));
      ::poll(nullptr, 0, 1);
    }
    return done();
  };
  auto has = [&](services::online::ClientEvent::Kind kind) {
    return std::find_if(events.begin(), events.end(), [&](auto& e) { return e.kind == kind; }) != events.end();
  };
  gamey.signIn();
  ASSERT_TRUE(pumpUntil([&] { return gamey.signedIn(); }));
  gamey.submitScore(board, 12);
  ASSERT_TRUE(pumpUntil([&] { return has(services::online::ClientEvent::Kind::ScoreSubmitted); }));
  for (const auto& e : events) {
    if (e.kind == services::online::ClientEvent::Kind::ScoreSubmitted) {
      EXPECT_TRUE(e.ok) << e.text;
    }
  }

  ASSERT_TRUE(server.registerAccount("mallory", "mallory-secret"));
  RawClient mallory(server);
  ASSERT_TRUE(mallory.signIn("mallory", "mallory-secret"));
  auto publish = [&](const std::string& id, const std::string& name, const std::string& score) {
    return mallory.ask(id, "<iq type='set' id='" + id +
                               "' to='board.localhost'><pubsub xmlns='http://jabber.org/protocol/pubsub'><publish node='" +
                               board + "'><item id='" + mallory.jid() + "'><score xmlns='urn:voxa-r9:score' name='" +
                               name + "'>" + score + "</score></item></publish></pubsub></iq>");
  };
  // Not yet in the room of everyone online: it has no nickname to show.
  EXPECT_EQ(publish("p0", "Mallory", "12").type, "error");
  ASSERT_NE(mallory.enter("everyone@players.localhost/mallory",
                          "<nick xmlns='http://jabber.org/protocol/nick'>Mallory</nick>")
                .type,
            "error");
  struct Case {
    const char* name;
    const char* score;
    bool taken;
  };
  int n = 0;
  for (const Case& c : std::vector<Case>{
           {"Mallory", "9223372036854775807", false},
           {"Mallory", "2147483648", false},
           {"Mallory", "0", false},
           {"Mallory", "-5", false},
           {"Mallory", "012", false},
           {"Mallory", "12 ", false},
           {"Mallory", "1e9", false},
           {"Gamey", "99999", false},   // someone else's name
           {"gamey", "99999", false},
           {"Mallory", "2147483647", true},  // the highest level a slot holds
           {"Mallory", "13", true},
       }) {
    const std::string id = "p" + std::to_string(++n);
    const Answer answer = publish(id, c.name, c.score);
    EXPECT_EQ(answer.type, c.taken ? "result" : "error") << c.name << " " << c.score << ": " << answer.text;
  }
  // Two scores in one item, or anything beside the score, are refused too.
  const Answer two = mallory.ask(
      "two", "<iq type='set' id='two' to='board.localhost'><pubsub xmlns='http://jabber.org/protocol/pubsub'><publish node='" +
                 board + "'><item id='" + mallory.jid() +
                 "'><score xmlns='urn:voxa-r9:score' name='Mallory'>1</score><score xmlns='urn:voxa-r9:score' "
                 "name='Gamey'>99</score></item></publish></pubsub></iq>");
  EXPECT_EQ(two.type, "error");

  // The board: Mallory's last taken row under her name, and Gamey's own.
  events.clear();
  gamey.loadBoard(board);
  ASSERT_TRUE(pumpUntil([&] { return has(services::online::ClientEvent::Kind::BoardLoaded); }));
  std::vector<std::pair<std::string, std::int64_t>> rows;
  for (const auto& e : events) {
    if (e.kind != services::online::ClientEvent::Kind::BoardLoaded) continue;
    for (const auto& row : e.board) rows.emplace_back(row.name, row.score);
  }
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::int64_t>>{{"Mallory", 13}, {"Gamey", 12}}));
}

}  // namespace
}  // namespace test
