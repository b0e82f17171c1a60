// Invitations from hostile players on a real server: this process's
// wrapper (the victim, Alice) against clients of the test that send direct
// invitations as fast as the server takes them, from one account and from
// many. The pending invitations, the notices and the log stay bounded, and
// a real invitation sent after the flood is still the one that is joined.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/banners.h"
#include "battle/games_service.h"
#include "battle/online_games_system.h"
#include "services/online/stanza_reader.h"
#include "tests/online/online_players.h"
#include "tests/support/harness.h"

namespace test {
namespace {

using battle::gamesService;

// A direct invitation as a hostile client writes it: any room, any name.
std::string invitationTo(const std::string& to, const std::string& room, const std::string& name) {
  return "<message to='" + to + "'><x xmlns='" + std::string(services::online::kNsConference) + "' jid='" + room +
         "' reason='" + name + "'/><nick xmlns='" + services::online::kNsNick + "'>" + name + "</nick></message>";
}

// A client on an account the server's operator made (no in-band
// registration, which a server may throttle).
struct Stranger {
  Stranger(OnlineServer& server, const std::string& node) {
    const std::string password = "pw-" + node;
    registered = server.registerAccount(node, password);
    std::ofstream(dir / "account.json")
        << nlohmann::json{{"server", server.address()}, {"login", node + "@localhost"}, {"password", password}}.dump();
    client = std::make_unique<services::online::Client>(services::online::ClientConfig{
        .server = server.address(), .accountFile = dir / "account.json", .nickname = node});
  }
  TempDir dir{"voxa-stranger"};
  bool registered = false;
  std::unique_ptr<services::online::Client> client;
};

class InvitationFlood : public HarnessTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ready()) << server.output();
    battle::setUpGamesService(battle::makeOnlineGamesService(
        {.server = server.address(), .accountFile = documents() / "onlineAccount.json", .nickname = "Alice"}));
    gamesService.showInviteNotification = [this](const std::optional<std::string>& name) {
      toasts.push_back(name.value_or(""));
    };
    alice = battle::onlineClientOf(*gamesService.system);
    ASSERT_TRUE(alice);
  }
  void TearDown() override { battle::setUpGamesService(); }

  // Frames of the victim, steps of every other client; real time between.
  bool run(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      advanceFrames(1);
      mostBanners = std::max(mostBanners, banners());
      for (auto& e : bob.client.step()) bob.events.push_back(std::move(e));
      for (auto& s : strangers) s->client->step();
      ::poll(nullptr, 0, 1);
    }
    return true;
  }
  int banners() const {
    int n = 0;
    for (const auto& child : engine::display::overlay()->children()) n += child->name == battle::kBannerName;
    return n;
  }
  // The invitations the inbox lists (its listener names each).
  std::vector<std::string> pending() {
    std::vector<std::string> ids;
    gamesService.showInvitations();
    for (const auto& line : consoleLines())
      if (line.starts_with("GAMES SHOWINVITES: invitation found ")) ids.push_back(line.substr(36));
    clearConsole();
    return ids;
  }

  // Faster than the server's own rate limit lets one client send: the
  // game's defence is what is tested.
  OnlineServer server{{"VOXA_SERVER_RATE_KB=1000000"}};
  TestPlayer bob{server, "Bob"};
  std::vector<std::unique_ptr<Stranger>> strangers;
  services::online::Client* alice = nullptr;
  std::vector<std::string> toasts;
  int mostBanners = 0;
};

TEST_F(InvitationFlood, OnePendingPerSenderEightInAllFewNoticesAndTheRealOneAfterIsJoined) {
  for (int i = 0; i < 10; ++i) {
    strangers.push_back(std::make_unique<Stranger>(server, "stranger" + std::to_string(i)));
    ASSERT_TRUE(strangers.back()->registered);
  }
  gamesService.init();
  bob.client.signIn();
  for (auto& s : strangers) s->client->signIn();
  ASSERT_TRUE(run([&] {
    bool all = gamesService.connect() && bob.client.signedIn();
    for (auto& s : strangers) all = all && s->client->signedIn();
    return all;
  }));
  // The first stranger learns Alice's address from the players room, as any
  // player can, and floods her from one account.
  Stranger& eve = *strangers.front();
  ASSERT_TRUE(run([&] {
    for (const auto& p : eve.client->onlinePlayers())
      if (p.playerId == alice->playerId()) return true;
    return false;
  }));
  constexpr int kFlood = 3000;
  for (int i = 0; i < kFlood; ++i)
    eve.client->sendRawForTesting(invitationTo(alice->playerId(), "flood" + std::to_string(i) + "@rooms.localhost",
                                               "Eve" + std::to_string(i)));
  const std::string last = "flood" + std::to_string(kFlood - 1) + "@rooms.localhost";
  ASSERT_TRUE(run([&] { return gamesService.peerInvitationId == last; }, std::chrono::seconds(60)));
  // One account: one pending invitation, its newest.
  EXPECT_EQ(pending(), std::vector<std::string>{last});
  // Notices: one at once, then the newest of each four-second gap.
  EXPECT_LE(toasts.size(), 3u);
  EXPECT_LE(mostBanners, 1);

  // Nine more senders, one invitation each (one after another, so that
  // their order is known): eight stay, the oldest went.
  for (std::size_t i = 1; i < strangers.size(); ++i) {
    const std::string room = "other" + std::to_string(i) + "@rooms.localhost";
    strangers[i]->client->sendRawForTesting(invitationTo(alice->playerId(), room, "Stranger" + std::to_string(i)));
    ASSERT_TRUE(run([&] { return gamesService.peerInvitationId == room; }));
  }
  std::vector<std::string> expected;
  for (int i = 2; i <= 9; ++i) expected.push_back("other" + std::to_string(i) + "@rooms.localhost");
  EXPECT_EQ(pending(), expected);

  // The log kept its bound through all of it.
  const std::string& log = gamesService.logText();
  EXPECT_LE(std::count(log.begin(), log.end(), '\n'), static_cast<long>(battle::kGamesLogLines));

  // A real invitation after the flood is the one that is joined.
  gamesService.initMultiConncetion(battle::MatchMode::Join);
  bob.client.createRoomWith(alice->playerId());
  ASSERT_TRUE(run([&] { return !bob.client.roomId().empty() && gamesService.peerInvitationId == bob.client.roomId(); }));
  EXPECT_EQ(gamesService.peerInvitationName, "Bob");
  gamesService.joinPlayer();
  ASSERT_TRUE(run([&] { return bob.has(Kind::PeerConnected) && gamesService.peerConnected; }));
  EXPECT_EQ(gamesService.userRoomId, bob.client.roomId());
  run([] { return false; }, std::chrono::seconds(5));
  EXPECT_LE(mostBanners, 1);
}

}  // namespace
}  // namespace test
