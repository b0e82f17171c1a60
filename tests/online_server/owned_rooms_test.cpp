// The rooms the server owns, against a hostile client: in the lobby room
// and in the room of everyone online an occupant's nickname is its own
// account, and no player can ban, kick, configure or destroy the room of
// everyone online, or make another room beside it.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "lobby/cloud_client.h"
#include "services/cloud/lobby_transport.h"
#include "services/online/client.h"
#include "tests/online_server/raw_client.h"
#include "tests/support/online_server.h"
#include "tests/support/temp_dir.h"

namespace test {
namespace {

using services::cloud::accountOf;

// A lobby user as the game's lobby is one: its own account for the name.
struct LobbyUser {
  explicit LobbyUser(const OnlineServer& server) {
    client.setTransport(services::cloud::makeXmppLobbyTransport({.server = server.address()}));
    client.setAccountFile(dir / "lobbyAccounts.json");
    client.setListeners({
        .connectDone =
            [this](int r) {
              connected.push_back(r);
              if (r == lobby::kResultSuccess) client.subscribeLobby();
            },
        .onSubscribeLobbyDone = [this](int r) { subscribed.push_back(r); },
        .onGetOnlineUsersDone = [this](int, const std::vector<std::string>& names) { users.push_back(names); },
    });
  }
  // Connects under the name and enters the lobby room: false on a refusal
  // or when it is not in within 10 s.
  bool enter(const std::string& name) {
    client.connectAs(name);
    return pumpUntil([&] { return !subscribed.empty() || (!connected.empty() && connected.back() != lobby::kResultSuccess); }) &&
           !subscribed.empty() && subscribed.back() == lobby::kResultSuccess;
  }
  bool pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      client.process();
      ::poll(nullptr, 0, 1);
    }
    return true;
  }

  TempDir dir{"voxa-lobby-user"};
  lobby::CloudClient client;
  std::vector<int> connected, subscribed;
  std::vector<std::vector<std::string>> users;
};

// A copy of the game's games service.
struct Game {
  Game(const OnlineServer& server, const std::string& nickname)
      : client({.server = server.address(), .accountFile = dir / "onlineAccount.json", .nickname = nickname}) {}
  void step() { client.step(); }
  bool lists(const std::string& playerId) const {
    const auto players = client.onlinePlayers();
    return std::any_of(players.begin(), players.end(), [&](auto& p) { return p.playerId == playerId; });
  }

  TempDir dir{"voxa-game"};
  services::online::Client client;
};

bool pumpGames(std::initializer_list<Game*> games, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (Game* g : games) g->step();
    ::poll(nullptr, 0, 1);
  }
  return true;
}

constexpr const char* kLobbyRoom = "tamers@lobby.localhost";
constexpr const char* kPlayersRoom = "everyone@players.localhost";

TEST(OwnedRooms, NoOneTakesAnotherPlayersNicknameInTheLobbyAndThatPlayerEntersIt) {
  OnlineServer server;
  ASSERT_TRUE(server.ready()) << server.output();
  const std::string mallory = accountOf("Mallory"), carol = accountOf("Carol");
  ASSERT_TRUE(server.registerAccount(mallory, "mallory-secret"));
  RawClient squatter(server);
  ASSERT_TRUE(squatter.signIn(mallory, "mallory-secret"));
  const std::string room = kLobbyRoom;

  // Straight in under Carol's account.
  const Answer asCarol = squatter.enter(room + "/" + carol);
  EXPECT_EQ(asCarol.type, "error") << asCarol.text;
  EXPECT_EQ(asCarol.condition, "not-acceptable");
  // In under its own, then a change of nickname to Carol's.
  const Answer own = squatter.enter(room + "/" + mallory);
  EXPECT_NE(own.type, "error") << own.text;
  EXPECT_FALSE(own.name.empty());
  const Answer renamed = squatter.enter(room + "/" + carol);
  EXPECT_EQ(renamed.type, "error") << renamed.text;
  EXPECT_EQ(renamed.condition, "not-acceptable");

  // Carol's copy enters the lobby and sees both of them by their names.
  LobbyUser carolCopy(server);
  ASSERT_TRUE(carolCopy.enter("Carol"));
  carolCopy.client.requestOnlineUsers();
  ASSERT_TRUE(carolCopy.pumpUntil([&] { return !carolCopy.users.empty(); }));
  auto names = carolCopy.users.back();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Carol", "Mallory"}));
}

TEST(OwnedRooms, AStrangerFirstInTheRoomOfEveryoneOnlineCannotTurnAGameAwayFromIt) {
  OnlineServer server;
  ASSERT_TRUE(server.ready()) << server.output();
  ASSERT_TRUE(server.registerAccount("stranger", "stranger-secret"));
  RawClient stranger(server);
  ASSERT_TRUE(stranger.signIn("stranger", "stranger-secret"));
  const std::string room = kPlayersRoom;
  // The stranger is in before any game: the room is the server's already.
  const Answer in = stranger.enter(room + "/stranger", "<nick xmlns='http://jabber.org/protocol/nick'>S</nick>");
  ASSERT_NE(in.type, "error") << in.text;
  EXPECT_EQ(in.text.find("code=\"201\""), std::string::npos) << "the stranger made the room: " << in.text;

  Game gamey(server, "Gamey"), olive(server, "Olive");
  gamey.client.signIn();
  olive.client.signIn();
  ASSERT_TRUE(pumpGames({&gamey, &olive}, [&] { return olive.client.signedIn() && olive.lists(gamey.client.playerId()); }));
  const std::string gameyId = gamey.client.playerId();
  const std::string gameyNick = gameyId.substr(0, gameyId.find('@'));
  const std::string form =
      "<x xmlns='jabber:x:data' type='submit'><field var='FORM_TYPE'><value>"
      "http://jabber.org/protocol/muc#roomconfig</value></field>"
      "<field var='muc#roomconfig_membersonly'><value>1</value></field></x>";

  struct Attempt {
    const char* what;
    std::string xml;  // an iq with id='a'
  };
  const std::vector<Attempt> attempts{
      {"ban the game", "<query xmlns='http://jabber.org/protocol/muc#admin'><item affiliation='outcast' jid='" +
                           gameyId + "'/></query>"},
      {"kick the game", "<query xmlns='http://jabber.org/protocol/muc#admin'><item role='none' nick='" + gameyNick +
                            "'/></query>"},
      {"own the room", "<query xmlns='http://jabber.org/protocol/muc#admin'><item affiliation='owner' jid='" +
                           stranger.jid() + "'/></query>"},
      {"make the room members only", "<query xmlns='http://jabber.org/protocol/muc#owner'>" + form + "</query>"},
      {"destroy the room", "<query xmlns='http://jabber.org/protocol/muc#owner'><destroy/></query>"},
  };
  int n = 0;
  for (const auto& attempt : attempts) {
    const std::string id = "a" + std::to_string(++n);
    const Answer answer = stranger.ask(id, "<iq type='set' id='" + id + "' to='" + room + "'>" + attempt.xml + "</iq>");
    EXPECT_EQ(answer.type, "error") << attempt.what << ": " << answer.text;
    EXPECT_TRUE(answer.condition == "forbidden" || answer.condition == "not-allowed") << attempt.what << ": " << answer.condition;
  }
  const Answer configForm = stranger.ask(
      "c", "<iq type='get' id='c' to='" + room + "'><query xmlns='http://jabber.org/protocol/muc#owner'/></iq>");
  EXPECT_EQ(configForm.type, "error") << configForm.text;
  // No room of its own beside it either.
  const Answer other = stranger.enter("elsewhere@players.localhost/stranger");
  EXPECT_EQ(other.type, "error") << other.text;

  // The game is still listed, and a newcomer sees it.
  for (int i = 0; i < 200; ++i) {
    gamey.step();
    olive.step();
    stranger.pumpFor(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(olive.lists(gameyId));
  EXPECT_TRUE(gamey.client.signedIn());
  Game nia(server, "Nia");
  nia.client.signIn();
  EXPECT_TRUE(pumpGames({&gamey, &olive, &nia}, [&] { return nia.lists(gameyId) && nia.lists(olive.client.playerId()); }));
}

}  // namespace
}  // namespace test
