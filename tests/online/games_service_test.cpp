// gamesService on a real server: this process's wrapper against a second
// client that plays the other phone.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>

#include "battle/banners.h"
#include "battle/games_service.h"
#include "battle/online_games_system.h"
#include "services/online/jid.h"
#include "tests/online/online_players.h"
#include "tests/support/build_paths.h"
#include "tests/support/harness.h"

namespace test {
namespace {

using battle::gamesService;

// Runs the global gamesService against a real server while Bob, a plain client, plays the other
// phone. SetUp binds the service to the server and run() moves both sides forward; advanceFrames
// alone leaves Bob standing still.
class GamesServiceOnline : public HarnessTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ready()) << server.output();
    battle::setUpGamesService(battle::makeOnlineGamesService(
        {.server = server.address(), .accountFile = documents() / "onlineAccount.json", .nickname = "Alice"}));
    gamesService.showInviteNotification = [this](const std::optional<std::string>& name) {
      toasts.push_back(name.value_or(""));
    };
    // This raw pointer is borrowed from the service's system and must not be used once TearDown
    // has set the service up anew.
    client = battle::onlineClientOf(*gamesService.system);
    ASSERT_TRUE(client);
  }
  // gamesService is global and outlives the fixture, so it is set up anew before the members, the
  // server and the toast list among them, are destroyed.
  void TearDown() override { battle::setUpGamesService(); }

  // Frames (the wrapper steps its client in each) and the peer's steps,
  // until done() holds; real time passes between them.
  bool run(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // done() is tested before the clock, so a condition that already holds succeeds without a
    // frame. Each round is one game frame, one step of Bob and a pause of up to 1 ms; without
    // Bob's step his side would collect no events.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      advanceFrames(1);
      for (auto& e : bob.client.step()) bob.events.push_back(std::move(e));
      ::poll(nullptr, 0, 1);
    }
    return true;
  }
  bool signIn() {
    gamesService.init();
    bob.client.signIn();
    // connect() gives the present state instead of waiting, so it is called once a round until it
    // returns true.
    return run([&] { return gamesService.connect() && bob.client.signedIn(); });
  }

  OnlineServer server;
  // Declared after server, because its initialiser reads the server's address and members are
  // built in order of declaration.
  TestPlayer bob{server, "Bob"};
  services::online::Client* client = nullptr;
  std::vector<std::string> toasts;
};

TEST_F(GamesServiceOnline, ConnectTurnsTrueOnceSignedInAndThePlayerIdIsTheAccount) {
  EXPECT_FALSE(gamesService.connect());  // not initialised: it initialises
  ASSERT_TRUE(run([&] { return gamesService.connect(); }));
  gamesService.getPlayerInfo();
  EXPECT_EQ(gamesService.userID, client->playerId());
  gamesService.initMultiConncetion(battle::MatchMode::Invite);
  EXPECT_EQ(gamesService.accountName, "Alice");
}

TEST_F(GamesServiceOnline, APlayerChosenInThePickerGetsTheRoomAndBothSeeMessageTest) {
  ASSERT_TRUE(signIn());
  gamesService.initMultiConncetion(battle::MatchMode::Picker);
  // The Automatch entry serves as the sign that the picker is open. It is there without a frame,
  // while Bob's row is waited for.
  ASSERT_TRUE(findByText("Automatch"));
  ASSERT_TRUE(run([&] { return findByText("Bob") != nullptr; }));
  ASSERT_TRUE(tap(findByText("Bob")));
  EXPECT_FALSE(findByText("Automatch"));  // the picker closed
  ASSERT_TRUE(run([&] { return bob.has(Kind::Invitation); }));
  EXPECT_EQ(bob.of(Kind::Invitation).front().name, "Alice");
  bob.client.joinRoom(bob.of(Kind::Invitation).front().room);
  ASSERT_TRUE(run([&] { return bob.has(Kind::PeerConnected) && gamesService.peerConnected; }));
  bob.client.send(battle::kMessageTest);
  // Bob sent one message but the size waited for is 2: entry 0 is already in the list, and his
  // text is entry 1. The test itself sends nothing for Alice, so what Bob receives comes from the
  // wrapper.
  ASSERT_TRUE(run([&] { return gamesService.receivedMessages.size() == 2 && bob.has(Kind::Payload); }));
  EXPECT_EQ(gamesService.receivedMessages[1], "Message Test");
  EXPECT_EQ(bob.payloads(), std::vector<std::string>{"Message Test"});
  EXPECT_EQ(gamesService.userRoomId, gamesService.peerRoomId);
  EXPECT_TRUE(printed("GAMES ROOM: player and peer are connected, the game starts"));
}

TEST_F(GamesServiceOnline, AnInvitationShowsTheBannerAndToastAndJoiningOpensTheMatch) {
  ASSERT_TRUE(signIn());
  gamesService.initMultiConncetion(battle::MatchMode::Join);
  bob.client.createRoomWith(client->playerId());
  ASSERT_TRUE(run([&] { return !gamesService.peerInvitationId.empty(); }));
  EXPECT_EQ(gamesService.peerInvitationName, "Bob");
  EXPECT_EQ(gamesService.peerInvitationId, bob.client.roomId());
  EXPECT_EQ(toasts, std::vector<std::string>{"Bob"});
  ASSERT_TRUE(run([&] { return findByText("Invitation From Bob") != nullptr; }));
  advanceMs(500);  // slid in
  screenshot(screenshotDir("online") / "banner.png");

  // The inbox shows it and joins nothing.
  gamesService.showInvitations();
  EXPECT_TRUE(findByText("From Bob"));
  screenshot(screenshotDir("online") / "inbox.png");
  ASSERT_TRUE(tap(findByText("Close")));
  EXPECT_TRUE(client->roomId().empty());

  gamesService.joinPlayer();
  // Set by the call itself, before any frame has run; Bob's side follows in run().
  EXPECT_TRUE(gamesService.peerJoined);
  ASSERT_TRUE(run([&] { return bob.has(Kind::Payload); }));  // the wrapper's "Message Test"
  EXPECT_EQ(bob.payloads(), std::vector<std::string>{"Message Test"});

  // Leaving: the peer hears of it, and the match fields stay as they were.
  gamesService.gameOver();
  // gameOver leaves a list with one empty string in it, not an empty list.
  EXPECT_EQ(gamesService.receivedMessages, std::vector<std::string>{""});
  ASSERT_TRUE(run([&] { return bob.has(Kind::PeersDisconnected); }));
  bob.client.send("after the match");
  run([&] { return false; }, std::chrono::seconds(0));
  advanceFrames(10);
  EXPECT_EQ(gamesService.receivedMessages, std::vector<std::string>{""});
}

TEST_F(GamesServiceOnline, AServerKilledMidMatchIsAnErrorAndALaterConnectSucceeds) {
  ASSERT_TRUE(signIn());
  gamesService.initMultiConncetion(battle::MatchMode::Join);
  bob.client.createRoomWith(client->playerId());
  ASSERT_TRUE(run([&] { return !gamesService.peerInvitationId.empty(); }));
  gamesService.joinPlayer();
  ASSERT_TRUE(run([&] { return gamesService.peerConnected; }));
  server.kill();
  // The loss is noticed while frames run, so the flag is waited for and not read straight after
  // the kill.
  ASSERT_TRUE(run([&] { return gamesService.error; }));
  EXPECT_TRUE(printed("GAMES ROOM: error: the connection to the server was lost (code 2)"));
  gamesService.send("lost");
  advanceFrames(5);
  EXPECT_FALSE(gamesService.connect());
  ASSERT_TRUE(server.start()) << server.output();
  // No separate sign-in call is made: repeated connect() calls must bring the player back, here
  // within 20 s instead of the default 10.
  EXPECT_TRUE(run([&] { return gamesService.connect(); }, std::chrono::seconds(20)));
}

TEST_F(GamesServiceOnline, TheLeaderboardShowsTheSubmittedScore) {
  ASSERT_TRUE(signIn());
  std::optional<battle::GamesServiceEvent> submitted;
  // The callback writes to a local through a reference, so it has to run while this scope lasts.
  // The optional tells a callback not yet called from one called with an error.
  gamesService.system->submitScore("voxa-r9.highest-level", 17, [&](const battle::GamesServiceEvent& e) { submitted = e; });
  ASSERT_TRUE(run([&] { return submitted.has_value(); }));
  EXPECT_FALSE(submitted->isError);
  gamesService.system->showLeaderboard("voxa-r9.highest-level", {});
  // Checked with no frame in between: the window opens at once with this text, and the score is
  // waited for afterwards.
  EXPECT_TRUE(findByText("Loading..."));
  ASSERT_TRUE(run([&] { return findByText("17") != nullptr; }));
  EXPECT_TRUE(findByText("1. Alice"));
  screenshot(screenshotDir("online") / "leaderboard.png");
  ASSERT_TRUE(tap(findByText("Close")));
  EXPECT_FALSE(findByText("1. Alice"));
}

TEST_F(GamesServiceOnline, ThePickerListsWhoIsOnlineAndBackIsAnError) {
  ASSERT_TRUE(signIn());
  gamesService.initMultiConncetion(battle::MatchMode::Picker);
  ASSERT_TRUE(run([&] { return findByText("Bob") != nullptr; }));
  screenshot(screenshotDir("online") / "picker.png");
  ASSERT_TRUE(tap(findByText("Back")));
  // Leaving the picker without a choice sets the error flag, and the missing Bob row shows that
  // the window is gone.
  EXPECT_TRUE(gamesService.error);
  EXPECT_FALSE(findByText("Bob"));
}

}  // namespace
}  // namespace test
