/*
 * Waits here are polling loops: each round steps the clients, gives the network a millisecond
 * through poll, then looks at what has been collected, until an answer or a deadline. A
 * LobbyPeer's listeners fill its vectors from within process(), and join() reads them. The fixture
 * steps the game's own lobby through frames and the listed peers by hand.
 */
#include "tests/lobby_online/lobby_peers.h"

#include "lobby/lobby_state.h"

namespace test {

LobbyPeer::LobbyPeer(const OnlineServer& server) {
  client.setTransport(services::cloud::makeXmppLobbyTransport({.server = server.address()}));
  client.setAccountFile(dir / "lobbyAccounts.json");
  // The listeners capture this, so a peer must stay at its address while its client can call them.
  client.setListeners({
      .connectDone =
          [this](int r) {
            connectResults.push_back(r);
            if (r == lobby::kResultSuccess) client.subscribeLobby();
          },
      .onSubscribeLobbyDone = [this](int r) { subscribeResults.push_back(r); },
      .onGetOnlineUsersDone = [this](int, const std::vector<std::string>& names) { userAnswers.push_back(names); },
      .onPrivateChatReceived = [this](const std::string& s, const std::string& t) { received.push_back({s, t}); },
      .onSendPrivateChatDone = [this](int r) { sendResults.push_back(r); },
  });
}

bool LobbyPeer::join(const std::string& name) {
  // Answers from an earlier join would otherwise end this one at once.
  connectResults.clear();
  subscribeResults.clear();
  client.connectAs(name);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    client.process();
    // A refused connect ends the wait early; a successful one still needs the subscription's
    // answer.
    if (!connectResults.empty() && connectResults.back() != lobby::kResultSuccess) return false;
    if (!subscribeResults.empty()) return subscribeResults.back() == lobby::kResultSuccess;
    ::poll(nullptr, 0, 1);
  }
  return false;
}

void LobbyServerTest::SetUp() {
  GameTest::SetUp();
  ASSERT_TRUE(server.ready()) << server.output();
  lobby::setUpCloudClient("", "");
  lobby::setUpLobbyConnection({.transport = {.server = server.address()},
                               .accountFile = documents() / "lobbyAccounts.json",
                               .operatorName = "VOXA-DEV"});
}

void LobbyServerTest::TearDown() {
  lobby::resetLobbyState();
  lobby::setUpCloudClient("", "");
  GameTest::TearDown();
}

bool LobbyServerTest::pumpUntil(const std::function<bool()>& done, std::initializer_list<LobbyPeer*> peers,
                                std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // done() is tested before the deadline and before any frame, so a condition that already holds
  // runs no frames.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    advanceFrames(1);
    for (LobbyPeer* p : peers) p->client.process();
    ::poll(nullptr, 0, 1);  // the network's time
  }
  return true;
}

void LobbyServerTest::pumpFor(std::chrono::milliseconds time, std::initializer_list<LobbyPeer*> peers) {
  const auto until = std::chrono::steady_clock::now() + time;
  // The extra second lets the condition end the wait, not the limit: 300 ms gets a limit of 1300
  // ms.
  pumpUntil([&] { return std::chrono::steady_clock::now() >= until; }, peers, time + std::chrono::seconds(1));
}

bool LobbyServerTest::gameLobbyTakes(const std::string& name) {
  lobby::claimUserName(name);
  lobby::cloudClient.disconnect();
  lobby::connectCloudClient();
  using lobby::NameClaimState;
  // The wait also ends on a refusal, hence the second look at the state.
  return pumpUntil([] {
    const auto state = lobby::nameClaim().state;
    return state != NameClaimState::Waiting && (state != NameClaimState::Accepted || lobby::lobbyState().lobbySubscribed);
  }) && lobby::nameClaim().state == NameClaimState::Accepted;
}

}  // namespace test
