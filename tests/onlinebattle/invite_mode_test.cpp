// The lobby's way into an online battle, on a real server: this side starts
// in the "invite" mode and the test does what the lobby does once the
// partner's player id has come, gamesService.createRoom with that player. A
// second client plays the partner: it takes the invitation, sends
// "Message Test" and its PeerInfo, and the battle begins here.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <functional>
#include <string>
#include <variant>

#include "battle/battle_flags.h"
#include "battle/fight/battle_state.h"
#include "battle/fight_finished.h"
#include "battle/games_service.h"
#include "battle/online/online_start.h"
#include "battle/online/peer_messages.h"
#include "battle/online_games_system.h"
#include "battle/random_number.h"
#include "engine/platform/platform.h"
#include "pet/pet_screen.h"
#include "save/save.h"
#include "services/online/client.h"
#include "species/catalogue.h"
#include "tests/onlinebattle/online_fixture.h"
#include "tests/support/game_fixture.h"
#include "tests/support/online_server.h"
#include "tests/support/temp_dir.h"

namespace {

using battle::gamesService;
using services::online::ClientEvent;

class InviteMode : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(server.ready()) << server.output();
    installCareScreens();
    battle::setUpGamesService(battle::makeOnlineGamesService(
        {.server = server.address(), .accountFile = documents() / "onlineAccount.json", .nickname = "Alice"}));
    battle::setUpRandomNumber(server.httpAddress());
    onlinetest::standEmbrikScreen();
    advanceFrames(1);
  }
  void TearDown() override {
    onlinetest::endOnlineRun();
    GameTest::TearDown();
  }
  // Frames here, steps of the partner's client, real time between them.
  bool run(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(15)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      advanceFrames(1);
      for (auto& e : bob.step()) bobEvents.push_back(std::move(e));
      ::poll(nullptr, 0, 1);
    }
    return true;
  }
  const ClientEvent* bobGot(ClientEvent::Kind kind) const {
    for (const auto& e : bobEvents)
      if (e.kind == kind) return &e;
    return nullptr;
  }

  test::OnlineServer server;
  test::TempDir bobDir{"voxa-bob"};
  services::online::Client bob{{.server = server.address(), .accountFile = bobDir.path() / "account.json",
                                .nickname = "Bob"}};
  std::vector<ClientEvent> bobEvents;
};

TEST_F(InviteMode, TheLobbysRoomLeadsThroughTheHandshakeIntoTheBattle) {
  bob.signIn();
  battle::startOnlineBattle(care::OnlineStart::Invite);
  ASSERT_TRUE(run([&] { return printed("GAMES ONLINE: the games service is connected, mode invite") && bob.signedIn(); }));
  EXPECT_FALSE(findByText("Automatch"));  // no player picker in this mode

  // The lobby's part, once the partner's player id has come.
  gamesService.createRoom({.playerIds = {bob.playerId()}});
  ASSERT_TRUE(run([&] { return bobGot(ClientEvent::Kind::Invitation) != nullptr; }));
  bob.joinRoom(bobGot(ClientEvent::Kind::Invitation)->room);
  ASSERT_TRUE(run([&] { return bobGot(ClientEvent::Kind::PeerConnected) && gamesService.peerConnected; }));
  bob.send(battle::kMessageTest);
  bob.send(battle::encodePeerInfo({.zindle = "bublet", .level = 9, .alias = "Bob",
                                   .time = engine::platform::wallSeconds() + 5, .randomNumber = 1111111111}));

  // This side fetched its number from the server and sent its PeerInfo.
  std::optional<battle::PeerInfo> fromAlice;
  ASSERT_TRUE(run([&] {
    for (const auto& e : bobEvents) {
      if (e.kind != ClientEvent::Kind::Payload) continue;
      auto r = battle::readPeerInfo(e.text, engine::platform::wallSeconds(), species::catalogue().opponentPool);
      if (auto* p = std::get_if<battle::PeerInfo>(&r)) fromAlice = *p;
    }
    return fromAlice.has_value();
  }));
  EXPECT_EQ(fromAlice->zindle, "embrik");
  EXPECT_EQ(fromAlice->level, 12);
  EXPECT_EQ(fromAlice->alias, "Alice");
  EXPECT_TRUE(battle::isTenDiceNumber(fromAlice->randomNumber));

  // Alice hosts unless she drew the lowest number there is.
  ASSERT_TRUE(run([&] { return battle::currentBattle() && battle::currentBattle()->foe.sprite; }));
  EXPECT_TRUE(printed("GAMES ONLINE: peer species bublet"));
  EXPECT_EQ(battle::currentBattle()->foe.name, "bublet");
  EXPECT_EQ(battle::currentBattle()->foe.level, 9);
  EXPECT_TRUE(battle::BATTLING);
}

}  // namespace
