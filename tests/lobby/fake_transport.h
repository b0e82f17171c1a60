#pragma once
// The lobby's connection over a scripted transport: what the lobby asks of
// it is recorded, and what the server would answer is handed in by the
// test, to arrive at the client's next step as it would from the network.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lobby/cloud_client.h"
#include "lobby/lobby_state.h"
#include "services/cloud/lobby_transport.h"
#include "tests/support/game_fixture.h"

namespace test {

using services::cloud::TransportEvent;
using TransportKind = services::cloud::TransportEvent::Kind;

struct FakeTransport final : services::cloud::LobbyTransport {
  struct Sent {
    std::string account, text;
  };
  std::vector<services::cloud::Credentials> connects;
  int disconnects = 0, subscribes = 0, userRequests = 0;
  std::vector<Sent> sent;
  std::vector<std::string> deletedRooms;
  std::vector<TransportEvent> pending;
  bool up = false;

  void connect(const services::cloud::Credentials& c) override { connects.push_back(c); }
  void disconnect() override {
    ++disconnects;
    if (up) pending.push_back({.kind = TransportKind::Disconnected, .requested = true});
    up = false;
  }
  bool connected() const override { return up; }
  void subscribeLobby() override { ++subscribes; }
  void requestOnlineUsers() override { ++userRequests; }
  void sendPrivate(const std::string& account, const std::string& text) override { sent.push_back({account, text}); }
  void deleteRoom(const std::string& roomId) override { deletedRooms.push_back(roomId); }
  std::vector<TransportEvent> step() override { return std::exchange(pending, {}); }

  void arrive(TransportEvent event) {
    if (event.kind == TransportKind::Connected) up = true;
    if (event.kind == TransportKind::Disconnected || event.kind == TransportKind::ConnectFailed) up = false;
    pending.push_back(std::move(event));
  }
  // The texts sent to one user name.
  std::vector<std::string> sentTo(const std::string& userName) const;
};

// A game fixture whose cloud client runs over a FakeTransport.
class LobbyTest : public GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Connects under the name (saved as entry 7) and lets the subscription
  // and a first user list come back.
  void connectAs(const std::string& name, const std::vector<std::string>& online = {});
  // A private chat message from the user, as the server stamped it.
  void receive(const std::string& from, const std::string& text);

  FakeTransport* transport = nullptr;
};

}  // namespace test
