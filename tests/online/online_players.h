#pragma once
// Players for tests against a real server: each a client with its own
// account folder, its events collected as they arrive.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "services/online/client.h"
#include "tests/support/online_server.h"
#include "tests/support/temp_dir.h"

namespace test {

using services::online::ClientEvent;
using Kind = services::online::ClientEvent::Kind;

struct TestPlayer {
  TestPlayer(const OnlineServer& server, const std::string& nickname)
      : client({.server = server.address(), .accountFile = dir / "onlineAccount.json", .nickname = nickname}) {}

  TempDir dir{"voxa-player"};
  services::online::Client client;
  std::vector<ClientEvent> events;

  // Events of one kind so far.
  std::vector<ClientEvent> of(Kind kind) const;
  bool has(Kind kind) const { return !of(kind).empty(); }
  std::vector<std::string> payloads() const;
};

// Steps every player (one step each per round) until done() holds; false
// when 10 s of real time pass first. Network waits are real time.
bool pumpUntil(std::initializer_list<TestPlayer*> players, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));
// Steps for a while, for checks that something does not arrive.
void pumpFor(std::initializer_list<TestPlayer*> players, std::chrono::milliseconds time);
// Signs every player in; false on a timeout.
bool signInAll(std::initializer_list<TestPlayer*> players);
// a picks b; b accepts the invitation; both see each other in one room.
bool openRoom(TestPlayer& a, TestPlayer& b);

// Starts a fresh server for each test.
class OnlineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.ready()) << server.output(); }
  OnlineServer server;
};

}  // namespace test
