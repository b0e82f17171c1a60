// A real game process, headless in real time, flooded with direct
// invitations by a hostile client of the test that found it in the players
// room: its 40 s of game time still take about 40 s of wall time, its memory
// hardly grows, and "Show Invites" joins the real invitation that a second
// client sends after the flood.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "services/online/stanza_reader.h"
#include "tests/online/online_players.h"
#include "tests/support/build_paths.h"
#include "tests/support/online_copies.h"
#include "tests/support/online_server.h"
#include "tests/support/temp_dir.h"

namespace test {
namespace {

using Clock = std::chrono::steady_clock;

// The battle button (560, 1030), "ONLINE" (320, 740), then "Show Invites"
// (320, 576), late in the run: the flood is over by then.
constexpr const char* kVictimScript = R"(# Alice looks at her invitations
at 30000 tap 560 1030
at 31000 tap 320 740
at 32000 tap 320 576
)";
constexpr double kRunMs = 40000;
constexpr int kFlood = 20000;

// The resident memory of a process, in kB (0 once it has gone).
long residentKb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  return 0;
}

std::string invitationTo(const std::string& to, int i) {
  const std::string name = "Eve" + std::to_string(i);
  return "<message to='" + to + "'><x xmlns='" + std::string(services::online::kNsConference) + "' jid='flood" +
         std::to_string(i) + "@rooms.localhost' reason='" + name + "'/><nick xmlns='" + services::online::kNsNick +
         "'>" + name + "</nick></message>";
}

TEST(InvitationFloodRun, TheVictimKeepsRealTimeAndItsMemoryAndShowInvitesJoinsTheRealOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "real-time runs go once per CI run, in the dev preset";
#endif
  ASSERT_TRUE(std::filesystem::exists(voxaBinary())) << voxaBinary();
  // Faster than the server's own rate limit lets one client send: the
  // game's defence is what is tested.
  OnlineServer server{{"VOXA_SERVER_RATE_KB=1000000"}};
  ASSERT_TRUE(server.ready()) << server.output();
  TempDir root("voxa-flood");
  GameCopy alice = prepareCopy(root, "Alice", kVictimScript, server, {{"onlineNickname", "Alice"}});
  TestPlayer eve(server, "Eve"), bob(server, "Bob");
  ASSERT_TRUE(signInAll({&eve, &bob}));

  const auto started = Clock::now();
  startCopy(alice, kRunMs);
  ASSERT_GT(alice.pid, 0);
  int status = -1;
  bool exited = false;
  long most = 0;
  // Steps the test's clients and watches the copy: its memory, its exit.
  auto tick = [&] {
    for (TestPlayer* p : {&eve, &bob})
      for (auto& e : p->client.step()) p->events.push_back(std::move(e));
    if (!exited && ::waitpid(alice.pid, &status, WNOHANG) == alice.pid) exited = true;
    if (!exited) most = std::max(most, residentKb(alice.pid));
    ::poll(nullptr, 0, 1);
  };
  // done() is looked at every 200 ms (it may read the copy's whole log).
  auto until = [&](const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    auto look = Clock::now();
    while (Clock::now() < end) {
      if (Clock::now() >= look) {
        if (done()) return true;
        look = Clock::now() + std::chrono::milliseconds(200);
      }
      if (exited) return done();
      tick();
    }
    return done();
  };
  // However the test ends, the copy does not outlive it.
  struct Reaper {
    int& pid;
    bool& exited;
    ~Reaper() {
      if (!exited && pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
    }
  } reaper{alice.pid, exited};

  // Eve finds Alice in the players room, as every player can.
  std::string victim;
  ASSERT_TRUE(until(
      [&] {
        for (const auto& p : eve.client.onlinePlayers())
          if (p.name == "Alice") victim = p.playerId;
        return !victim.empty();
      },
      std::chrono::seconds(15)))
      << copyLog(alice);
  // Her pet screen stands; what it holds now is the measure.
  until([] { return false; }, std::chrono::seconds(1));
  const long before = residentKb(alice.pid);
  const auto floodStart = Clock::now();
  for (int i = 0; i < kFlood; ++i) eve.client.sendRawForTesting(invitationTo(victim, i));
  // Alice has read them all when the last is in her log.
  const std::string lastLine = "invitation flood" + std::to_string(kFlood - 1) + "@rooms.localhost";
  ASSERT_TRUE(until([&] { return copyLog(alice).find(lastLine) != std::string::npos; }, std::chrono::seconds(25)))
      << copyLog(alice).substr(0, 4000);
  const double floodSeconds = std::chrono::duration<double>(Clock::now() - floodStart).count();

  // The real invitation after the flood, and "Show Invites" at 32 s.
  bob.client.createRoomWith(victim);
  ASSERT_TRUE(until([&] { return bob.has(Kind::PeerConnected); }, std::chrono::seconds(40))) << copyLog(alice);
  until([&] { return exited; }, std::chrono::seconds(30));
  const double wallSeconds = std::chrono::duration<double>(Clock::now() - started).count();
  const std::string log = copyLog(alice);
  ASSERT_TRUE(exited) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  RecordProperty("floodSeconds", std::to_string(floodSeconds));
  RecordProperty("wallSeconds", std::to_string(wallSeconds));
  RecordProperty("rssRiseKb", std::to_string(most - before));
  EXPECT_LT(floodSeconds, 10);
  EXPECT_LE(wallSeconds, kRunMs / 1000 * 1.1);
  EXPECT_LT(most - before, 20 * 1024) << "before " << before << " kB, most " << most << " kB";
  EXPECT_NE(log.find("GAMES JOINPLAYER: joining the room of invitation " + bob.client.roomId()), std::string::npos)
      << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
  EXPECT_NE(log.find("GAMES ROOM: player and peer are connected, the game starts"), std::string::npos);
}

}  // namespace
}  // namespace test
