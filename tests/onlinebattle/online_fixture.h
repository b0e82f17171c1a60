#pragma once
// The online start and battle on the test harness, against a games service
// that the test plays: it signs in when told, opens the room when told, and
// the test speaks for the peer by handing payloads to the wrapper's message
// listener. What this side sends is recorded. The random number comes from
// a loopback stand-in of the web service.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_flags.h"
#include "battle/fight/battle_state.h"
#include "battle/fight_finished.h"
#include "battle/games_service.h"
#include "battle/online/online_start.h"
#include "battle/online/peer_messages.h"
#include "battle/random_number.h"
#include "pet/pet_screen.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "species/catalogue.h"
#include "engine/platform/platform.h"
#include "tests/support/game_fixture.h"
#include "tests/support/http_standin.h"

namespace onlinetest {


class FakeGamesService final : public battle::GamesServiceSystem {
 public:
  bool signsIn = true;  // a sign-in succeeds
  bool signedIn = false;
  int signIns = 0, leaves = 0, joins = 0, pickers = 0;
  std::vector<std::string> sent;

  void initialise(battle::GamesServiceListener l) override { call(l, {.type = "init"}); }
  void signIn(battle::GamesServiceListener l) override {
    ++signIns;
    if (!signsIn) return;  // never answers
    signedIn = true;
    call(l, {.type = "login", .phase = "signedIn"});
  }
  bool isSignedIn() const override { return signedIn; }
  void accountName(battle::GamesServiceListener l) override { call(l, {.type = "accountName", .accountName = "Alice"}); }
  void loadPlayer(battle::GamesServiceListener) override {}
  void setRealtimeListeners(battle::GamesServiceListener m, battle::GamesServiceListener p,
                            battle::GamesServiceListener r) override {
    message = std::move(m);
    peer = std::move(p);
    room = std::move(r);
  }
  void setInvitationsListener(battle::GamesServiceListener l) override { invitations = std::move(l); }
  void createRoom(const battle::RoomRequest&) override {}
  void selectPlayers(int, int, bool, battle::GamesServiceListener) override { ++pickers; }
  void joinRoom(const std::string&) override { ++joins; }
  void leaveRoom(const std::string&) override { ++leaves; }
  void dismissInvitation(const std::string&) override {}
  void sendReliable(const std::string&, const std::string&, const std::string& payload,
                    battle::GamesServiceListener) override {
    sent.push_back(payload);
  }
  void showInvitations(battle::GamesServiceListener) override {}
  void submitScore(const std::string&, std::int64_t, battle::GamesServiceListener) override {}
  void showLeaderboard(const std::string&, battle::GamesServiceListener) override {}

  // A new room stands with the peer in it (a room once left is not met again).
  void openRoom() {
    roomId = "room" + std::to_string(++rooms) + "@rooms.localhost";
    call(room, {.type = "room", .phase = "connected", .roomId = roomId});
    call(peer, {.type = "peer", .phase = "allPeersConnected", .participantId = roomId + "/Bob", .roomId = roomId});
  }
  // A payload from the peer.
  void fromPeer(const std::string& payload) {
    call(message, {.type = "message", .payload = payload, .participantId = roomId + "/Bob", .roomId = roomId,
                   .reliable = true});
  }
  void invite() {
    call(invitations, {.type = "invitation", .phase = "invitationReceived",
                       .invitation = battle::InvitationRecord{"invited@rooms.localhost", "Bob"}});
  }
  int sentCount(const std::string& payload) const {
    return static_cast<int>(std::count(sent.begin(), sent.end(), payload));
  }

  battle::GamesServiceListener message, peer, room, invitations;
  std::string roomId;
  int rooms = 0;

 private:
  static void call(const battle::GamesServiceListener& l, const battle::GamesServiceEvent& e) {
    if (l) l(e);
  }
};

// Slot 1 holds an embrik of level 12, fed and content, and its pet screen
// stands (the test's games service and random-number host already set).
inline void standEmbrikScreen() {
  save::setSaveArray("save", 1);
  save::setSaveArray(save::speciesKeys[1], "embrik");
  save::setSaveArray(save::levelKeys[1], 12);
  save::setSaveArray(save::expKeys[1], 0);
  save::setSaveArray(save::hungerKeys[1], 4);
  save::setSaveArray(save::happinessKeys[1], 4);
  pet::startGame();
}

// Whatever an online test left running goes: the attempt, the battle, the
// fetch, the games service's record.
inline void endOnlineRun() {
  battle::abandonOnlineAttempt();
  battle::dropBattle();
  battle::installFightFinished({});
  battle::randomNumber.cancelFetches();
  battle::setUpGamesService();
  battle::BATTLING = false;
}

class OnlineStartTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    installCareScreens();
    battle::BATTLING = false;
    battle::setUpGamesService(fake);
    battle::setUpRandomNumber(numbers.address());
    standEmbrikScreen();
    advanceFrames(1);
    clearConsole();
  }
  void TearDown() override {
    endOnlineRun();
    GameTest::TearDown();
  }

  bool printedStart(const std::string& start) const {
    for (const auto& l : consoleLines())
      if (l.starts_with(start)) return true;
    return false;
  }
  int countOf(const std::string& line) const {
    return static_cast<int>(std::count(consoleLines().begin(), consoleLines().end(), line));
  }
  // Frames, with a little real time between them for the web stand-in.
  bool untilReal(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      advanceFrames(1);
      ::poll(nullptr, 0, 1);
    }
    return true;
  }
  // Signed in, the room open and "Message Test" both ways: the attempt
  // fetches its number and sends its PeerInfo.
  bool untilPeerInfoSent(care::OnlineStart mode = care::OnlineStart::PlayerPicker) {
    battle::startOnlineBattle(mode);
    advanceFrames(3);
    fake->openRoom();
    advanceFrames(1);
    fake->fromPeer(battle::kMessageTest);
    return untilReal([this] { return ownPeerInfo().has_value(); });
  }
  std::optional<battle::PeerInfo> ownPeerInfo() const {
    for (const auto& s : fake->sent) {
      auto r = battle::readPeerInfo(s, engine::platform::wallSeconds(), species::catalogue().opponentPool);
      if (auto* p = std::get_if<battle::PeerInfo>(&r)) return *p;
    }
    return std::nullopt;
  }
  std::string peerInfoText(const std::string& zindle = "embrik", int level = 12, std::int64_t number = 2222222222,
                           std::int64_t ahead = 5) const {
    return battle::encodePeerInfo({.zindle = zindle,
                                   .level = level,
                                   .alias = "Bob",
                                   .time = engine::platform::wallSeconds() + ahead,
                                   .randomNumber = number});
  }

  std::shared_ptr<FakeGamesService> fake = std::make_shared<FakeGamesService>();
  test::HttpStandIn numbers{};
};

}  // namespace onlinetest
