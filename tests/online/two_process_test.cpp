// Two real game processes on one machine, headless in real time, against
// scripts/online-server: Alice picks Bob in the player picker, Bob takes the
// invitation through "Show Invites", and both logs show the room ready.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/build_paths.h"
#include "tests/support/online_copies.h"
#include "tests/support/online_server.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace test {
namespace {

// The battle button (560, 1030); "ONLINE" (320, 740); in its submenu "Show
// Invites" (320, 576) and "Select Players" (320, 686); the picker's first
// player row (320, 330); the inbox's "Close" (320, 992).
constexpr const char* kAliceScript = R"(# Alice picks Bob
at 2000 tap 560 1030
at 3000 tap 320 740
at 4000 tap 320 686
at 7000 tap 320 330
)";
constexpr const char* kBobScript = R"(# Bob takes the invitation
at 2000 tap 560 1030
at 3000 tap 320 740
at 9000 tap 320 576
at 10500 tap 320 992
)";

TEST(TwoProcesses, OnePicksTheOtherWhoTakesTheInvitationAndBothSeeTheRoomReady) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "real-time runs go once per CI run, in the dev preset";
#endif
  ASSERT_TRUE(std::filesystem::exists(voxaBinary())) << voxaBinary();
  OnlineServer server;
  ASSERT_TRUE(server.ready()) << server.output();
  TempDir root("voxa-two");
  const auto shots = screenshotDir("online");
  GameCopy alice = prepareCopy(root, "Alice", kAliceScript, server, {{"onlineNickname", "Alice"}});
  GameCopy bob = prepareCopy(root, "Bob", kBobScript, server, {{"onlineNickname", "Bob"}});
  startCopy(alice, 13000, {"6000:" + (shots / "two-process-picker.png").string()});
  startCopy(bob, 13000,
            {"7600:" + (shots / "two-process-banner.png").string(),
             "9800:" + (shots / "two-process-inbox.png").string(),
             "12000:" + (shots / "two-process-toast.png").string()});
  ASSERT_GT(alice.pid, 0);
  ASSERT_GT(bob.pid, 0);
  const int aliceStatus = waitProgram(alice.pid);
  const int bobStatus = waitProgram(bob.pid);
  const std::string a = copyLog(alice), b = copyLog(bob);
  ASSERT_EQ(aliceStatus, 0) << a;
  ASSERT_EQ(bobStatus, 0) << b;

  const std::string ready = "GAMES ROOM: player and peer are connected, the game starts";
  EXPECT_NE(a.find("GAMES SELECT: players chosen"), std::string::npos) << a;
  EXPECT_NE(b.find("GAMES INVITATION: invitation "), std::string::npos) << b;
  EXPECT_NE(b.find("GAMES ONLINE: invitation accepted"), std::string::npos) << b;
  EXPECT_NE(a.find(ready), std::string::npos) << a;
  EXPECT_NE(b.find(ready), std::string::npos) << b;
  EXPECT_NE(a.find("GAMES MESSAGE: payload Message Test"), std::string::npos) << a;
  EXPECT_NE(b.find("GAMES MESSAGE: payload Message Test"), std::string::npos) << b;
  EXPECT_NE(b.find("GAMES ACCOUNT: account name Bob"), std::string::npos) << b;
}

}  // namespace
}  // namespace test
