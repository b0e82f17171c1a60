/*
 * Drives real clients without a game loop: a client's events are obtained by stepping it, and they
 * are kept per player. The waits step the listed players in turn, pausing up to 1 ms between
 * rounds, until a condition or a time limit ends them. Signing in and opening a room are built on
 * these waits, and a room needs players already signed in, since the invitation goes to the
 * other's id.
 */
#include "tests/online/online_players.h"

#include <poll.h>

namespace test {

std::vector<ClientEvent> TestPlayer::of(Kind kind) const {
  std::vector<ClientEvent> out;
  for (const auto& e : events)
    if (e.kind == kind) out.push_back(e);
  return out;
}

std::vector<std::string> TestPlayer::payloads() const {
  std::vector<std::string> out;
  for (const auto& e : of(Kind::Payload)) out.push_back(e.text);
  return out;
}

namespace {
void stepAll(std::initializer_list<TestPlayer*> players) {
  for (TestPlayer* p : players)
    for (auto& e : p->client.step()) p->events.push_back(std::move(e));
}
}  // namespace

bool pumpUntil(std::initializer_list<TestPlayer*> players, const std::function<bool()>& done,
               std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition comes before the clock, so one that already holds returns true without a step.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    stepAll(players);
    ::poll(nullptr, 0, 1);  // the network's time, not the game's
  }
  return true;
}

void pumpFor(std::initializer_list<TestPlayer*> players, std::chrono::milliseconds time) {
  const auto until = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < until) {
    stepAll(players);
    ::poll(nullptr, 0, 1);
  }
}

bool signInAll(std::initializer_list<TestPlayer*> players) {
  for (TestPlayer* p : players) p->client.signIn();
  return pumpUntil(players, [&] {
    for (TestPlayer* p : players)
      if (!p->client.signedIn()) return false;
    return true;
  });
}

bool openRoom(TestPlayer& a, TestPlayer& b) {
  a.client.createRoomWith(b.client.playerId());
  if (!pumpUntil({&a, &b}, [&] { return b.has(Kind::Invitation); })) return false;
  // back() takes the newest invitation, so players who have met before in the same test don't
  // rejoin an old room.
  b.client.joinRoom(b.of(Kind::Invitation).back().room);
  return pumpUntil({&a, &b}, [&] { return a.has(Kind::PeerConnected) && b.has(Kind::PeerConnected); });
}

}  // namespace test
