// The online layer against a real local server (started here on free
// loopback ports): a payload's round trip between two clients through a
// two-player room (median and p99), the idle cost of one client step, and
// the time from nothing to "signed in" (registration included).
#include <benchmark/benchmark.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "services/online/client.h"
#include "tests/support/online_server.h"
#include "tests/support/temp_dir.h"

namespace {

using services::online::Client;
using services::online::ClientEvent;
using Clock = std::chrono::steady_clock;

// Built on the first call and shared by the three benchmarks, so starting it falls outside their
// timed spans; callers check ready() before making a client.
test::OnlineServer& server() {
  static test::OnlineServer s;
  return s;
}

// The member order matters: dir is built before client, whose account path is formed from it, and
// is destroyed after it.
struct Peer {
  test::TempDir dir{"voxa-bench"};
  Client client;
  explicit Peer(const char* nick)
      : client({.server = server().address(), .accountFile = dir / "account.json", .nickname = nick}) {}
};

// Steps the clients in turn on this thread until done() holds, or returns false after ten seconds.
// done() is tested before each round, so it sees the events the previous round appended to into;
// without into, events are dropped.
template <class Done>
bool pump(std::initializer_list<Client*> clients, Done done, std::vector<ClientEvent>* into = nullptr) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    for (Client* c : clients)
      for (auto& e : c->step())
        if (into) into->push_back(std::move(e));
  }
  return true;
}

// Two signed-in clients in one room.
struct Pair {
  Peer a{"A"}, b{"B"};
  bool ready = false;
  // Both sign-ins must finish before the room is made, because the invitation needs b's player id.
  // Any step that times out returns early and leaves ready false.
  Pair() {
    a.client.signIn();
    b.client.signIn();
    if (!pump({&a.client, &b.client}, [&] { return a.client.signedIn() && b.client.signedIn(); })) return;
    a.client.createRoomWith(b.client.playerId());
    std::vector<ClientEvent> bEvents;
    std::string room;
    if (!pump({&a.client, &b.client}, [&] {
          for (auto& e : bEvents)
            if (e.kind == ClientEvent::Kind::Invitation) room = e.room;
          return !room.empty();
        }, &bEvents))
      return;
    b.client.joinRoom(room);
    ready = pump({&a.client, &b.client},
                 [&] { return !a.client.participantId().empty() && !b.client.participantId().empty(); });
  }
};

void BM_RoomRoundTrip(benchmark::State& state) {
  if (!server().ready()) return state.SkipWithError("no server");
  Pair pair;
  if (!pair.ready) return state.SkipWithError("no room");
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = Clock::now();
    pair.a.client.send("ping");
    // Both ends run on this thread, so the measured time includes their polling. echoed limits b
    // to one pong per round.
    bool echoed = false, back = false;
    while (!back) {
      for (auto& e : pair.b.client.step())
        if (e.kind == ClientEvent::Kind::Payload && !echoed) {
          pair.b.client.send("pong");
          echoed = true;
        }
      for (auto& e : pair.a.client.step())
        if (e.kind == ClientEvent::Kind::Payload) back = true;
    }
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    // Manual time is given in seconds, while the vector keeps milliseconds for the counters.
    state.SetIterationTime(took);
    ms.push_back(took * 1000);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  // With 1000 samples the index is 990, the 991st smallest; the min keeps it inside the vector.
  state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
}
BENCHMARK(BM_RoomRoundTrip)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IdleStep(benchmark::State& state) {
  if (!server().ready()) return state.SkipWithError("no server");
  Peer peer("Idle");
  peer.client.signIn();
  if (!pump({&peer.client}, [&] { return peer.client.signedIn(); })) return state.SkipWithError("no sign-in");
  // Keeps stepping for 200 ms after sign-in, so that events still arriving then don't count as
  // idle steps. The deadline is fixed once, when the lambda is created.
  pump({&peer.client}, [&, until = Clock::now() + std::chrono::milliseconds(200)] { return Clock::now() > until; });
  for (auto _ : state) benchmark::DoNotOptimize(peer.client.step());
}
BENCHMARK(BM_IdleStep)->Unit(benchmark::kMicrosecond);

void BM_SignInFromNothing(benchmark::State& state) {
  if (!server().ready()) return state.SkipWithError("no server");
  for (auto _ : state) {
    // A new peer each iteration, built before the clock starts, so its set-up and destruction stay
    // out of the reported time.
    Peer peer("New");
    const auto start = Clock::now();
    peer.client.signIn();
    if (!pump({&peer.client}, [&] { return peer.client.signedIn(); })) return state.SkipWithError("no sign-in");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_SignInFromNothing)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
