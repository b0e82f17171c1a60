#pragma once
// Lobby users for tests against a real server: each a cloud client of its
// own with its own account file, its listeners' calls collected as they
// come. The game's own lobby (the global cloudClient and the receiver) runs
// beside them in a game fixture, stepped by the engine's frames.
#include <poll.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "lobby/cloud_client.h"
#include "tests/support/game_fixture.h"
#include "tests/support/online_server.h"
#include "tests/support/temp_dir.h"

namespace test {

struct Received {
  std::string sender, text;
};

struct LobbyPeer {
  LobbyPeer(const OnlineServer& server);

  TempDir dir{"voxa-lobby-peer"};
  lobby::CloudClient client;
  std::vector<int> connectResults, subscribeResults, sendResults;
  std::vector<std::vector<std::string>> userAnswers;
  std::vector<Received> received;

  // Connects under the name, joins the lobby; false on a refusal or timeout.
  bool join(const std::string& name);
};

// A game fixture with a server of its own, the game's lobby connected to it,
// and pumping that runs frames (each a step of every client) with a little
// real time between them for the network.
class LobbyServerTest : public GameTest {
 protected:
  LobbyServerTest() = default;
  // A server with other limits: settings of the server script, "NAME=value".
  explicit LobbyServerTest(std::vector<std::string> serverSettings) : server(std::move(serverSettings)) {}
  void SetUp() override;
  void TearDown() override;

  // Frames until done() holds, at most `limit` of real time.
  bool pumpUntil(const std::function<bool()>& done, std::initializer_list<LobbyPeer*> peers = {},
                 std::chrono::milliseconds limit = std::chrono::seconds(10));
  void pumpFor(std::chrono::milliseconds time, std::initializer_list<LobbyPeer*> peers = {});
  // The game's lobby under a name: claimed and connected as the user-name
  // screen's YES does it; true once the claim was accepted and the lobby
  // subscribed.
  bool gameLobbyTakes(const std::string& name);

  OnlineServer server;
};

}  // namespace test
