/*
 * Runs the lobby's client against a server played by the test. SetUp gives the fake to the lobby,
 * which owns it from then on, and keeps a plain pointer for scripting it. Answers are queued with
 * arrive and reach the client at its next step, so connectAs and receive advance frames after
 * queueing them.
 */
#include "tests/lobby/fake_transport.h"

#include "battle/games_service.h"
#include "lobby/private_chat_receiver.h"
#include "save/save_stores.h"

namespace test {

std::vector<std::string> FakeTransport::sentTo(const std::string& userName) const {
  std::vector<std::string> out;
  for (const auto& s : sent) {
    if (s.account == services::cloud::accountOf(userName)) out.push_back(s.text);
  }
  return out;
}

void LobbyTest::SetUp() {
  GameTest::SetUp();
  lobby::setUpCloudClient("k", "s");
  auto fake = std::make_unique<FakeTransport>();
  // The pointer has to be taken before the move below, which leaves the unique_ptr empty.
  transport = fake.get();
  lobby::setUpLobbyConnection({.accountFile = documents() / "lobbyAccounts.json", .operatorName = "VOXA-DEV"},
                              std::move(fake));
}

void LobbyTest::TearDown() {
  lobby::resetLobbyState();
  lobby::setUpCloudClient("", "");
  GameTest::TearDown();
}

void LobbyTest::connectAs(const std::string& name, const std::vector<std::string>& online) {
  save::setNewNewSaveArray(7, name);
  lobby::startUpConnectCloudClient();
  advanceFrames(1);
  transport->arrive({.kind = TransportKind::Registered});
  transport->arrive({.kind = TransportKind::Connected});
  advanceFrames(1);
  transport->arrive({.kind = TransportKind::LobbyJoined, .ok = true});
  std::vector<std::string> accounts;
  for (const auto& n : online) accounts.push_back(services::cloud::accountOf(n));
  transport->arrive({.kind = TransportKind::OnlineUsers, .accounts = accounts});
  advanceFrames(1);
  // The first user list has set this flag. Clearing it keeps a waiter started by the test from
  // taking that old answer for its own.
  lobby::lobbyState().onlineUsersReceived = false;
}

void LobbyTest::receive(const std::string& from, const std::string& text) {
  transport->arrive({.kind = TransportKind::PrivateMessage, .from = services::cloud::accountOf(from), .text = text});
  advanceFrames(1);
}

}  // namespace test
