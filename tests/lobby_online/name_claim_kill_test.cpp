// A copy of the real game killed (SIGKILL, as a crash or a flat battery
// would end it) at points all through the claim of a lobby user name, from
// the console line that starts the registration to well after the server's
// answer. At its next start each copy either holds the name already or can
// claim it again on the user-name screen: the name is never lost to an
// account whose password nobody kept.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/lobby_online/name_claim_script.h"
#include "tests/support/build_paths.h"
#include "tests/support/online_copies.h"
#include "tests/support/online_server.h"
#include "tests/support/run_program.h"
#include "tests/support/stored_saves.h"
#include "tests/support/temp_dir.h"

namespace test {
namespace {

bool has(const std::string& log, const std::string& part) { return log.find(part) != std::string::npos; }

struct KillPoint {
  int afterMs;  // after the line that starts the registration
  std::string name;
  GameCopy copy;
  std::optional<std::chrono::steady_clock::time_point> killAt;
  bool killed = false;
};

TEST(NameClaimKill, ACopyKilledDuringTheClaimHoldsTheNameOrCanClaimItAgain) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "real-time runs go once per CI run, in the dev preset";
#endif
  ASSERT_TRUE(std::filesystem::exists(voxaBinary())) << voxaBinary();
  // Every copy registers from this one address, and most register twice:
  // more than the server lets one address register in a burst.
  OnlineServer server({"VOXA_SERVER_REGISTRATIONS=1000"});
  ASSERT_TRUE(server.ready()) << server.output();
  TempDir root("voxa-claim-kill");
  // The registration's round trip takes 5 to 10 ms on loopback and a frame
  // is 16 ms: the points fall before it, in it, and in the frames after.
  std::vector<KillPoint> points;
  for (int ms : {0, 12, 24, 36, 48, 60, 72, 90, 120, 250}) {
    const std::string name = "Claim" + std::to_string(ms);
    points.push_back({ms, name, prepareCopy(root, name, takeNameScript(name), server), std::nullopt});
  }
  for (KillPoint& p : points) {
    startCopy(p.copy, 20000);
    ASSERT_GT(p.copy.pid, 0);
  }
  // Watches every copy's output for the line, and kills each at its point.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    bool allKilled = true;
    for (KillPoint& p : points) {
      if (p.killed) continue;
      allKilled = false;
      if (!p.killAt && has(copyLog(p.copy), "LOBBY CONNECT: registering the user name " + p.name)) {
        p.killAt = now + std::chrono::milliseconds(p.afterMs);
      }
      if (p.killAt && now >= *p.killAt) {
        ::kill(p.copy.pid, SIGKILL);
        waitProgram(p.copy.pid);
        p.killed = true;
      }
    }
    if (allKilled) break;
    ASSERT_LT(now, deadline) << "a copy never started its registration:\n" << copyLog(points.front().copy);
    ::poll(nullptr, 0, 1);
  }

  // The next start: what it holds at once, then the name claimed again on
  // the user-name screen (erasing the name first, as a player would).
  for (KillPoint& p : points) {
    std::ofstream(p.copy.script, std::ios::trunc) << takeNameScript(p.name, 6000);
    p.copy.output = p.copy.output.string() + ".next";
    startCopy(p.copy, 16000);
    ASSERT_GT(p.copy.pid, 0);
  }
  for (KillPoint& p : points) {
    SCOPED_TRACE("killed " + std::to_string(p.afterMs) + " ms after the registration started");
    EXPECT_EQ(waitProgram(p.copy.pid), 0);
    const std::string log = copyLog(p.copy);
    EXPECT_FALSE(has(log, "is in use")) << log;
    EXPECT_TRUE(has(log, "LOBBY CONNECT: connected as " + p.name)) << log;
    const auto general = readJson(p.copy.data / "newNewSaveArra.txt");
    ASSERT_TRUE(general.is_array()) << log;
    EXPECT_EQ(general.at(6), p.name) << log;
  }
}

}  // namespace
}  // namespace test
