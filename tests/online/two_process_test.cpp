// Two real game processes on one machine, headless in real time, against
// scripts/online-server: Alice picks Bob in the player picker, Bob takes the
// invitation through "Show Invites", and both logs show the room ready.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/build_paths.h"
#include "tests/support/online_server.h"
#include "tests/support/run_program.h"
#include "tests/support/stored_saves.h"
#include "tests/support/temp_dir.h"

namespace test {
namespace {

using nlohmann::json;

void writeJson(const std::filesystem::path& file, const json& value) { std::ofstream(file) << value.dump(); }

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

struct Copy {
  std::filesystem::path data, config, script, output;
  int pid = -1;
};

Copy prepare(const TempDir& root, const std::string& name, const char* script, const OnlineServer& server) {
  Copy c{root / (name + "-data"), root / (name + "-config"), root / (name + ".script"), root / (name + ".out")};
  std::filesystem::create_directories(c.data);
  std::filesystem::create_directories(c.config / "voxa-r9");
  // Slot 1 holds a grown embrik, fed and content, so the pet screen stands
  // and the toast may show.
  layDownSaves(c.data, {{"zindle", "embrik"}, {"level", 12}, {"EXP", 1}, {"hunger", 6}, {"happiness", 6}});
  writeJson(c.config / "voxa-r9" / "settings.json",
            {{"onlineServer", server.address()}, {"onlineNickname", name}, {"randomNumberHost", server.httpAddress()}});
  std::ofstream(c.script) << script;
  return c;
}

TEST(TwoProcesses, OnePicksTheOtherWhoTakesTheInvitationAndBothSeeTheRoomReady) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "real-time runs go once per CI run, in the dev preset";
#endif
  ASSERT_TRUE(std::filesystem::exists(voxaBinary())) << voxaBinary();
  OnlineServer server;
  ASSERT_TRUE(server.ready()) << server.output();
  TempDir root("voxa-two");
  const auto shots = screenshotDir("online");
  Copy alice = prepare(root, "Alice", kAliceScript, server);
  Copy bob = prepare(root, "Bob", kBobScript, server);
  auto args = [](const Copy& c, std::vector<std::string> extra) {
    std::vector<std::string> a = {voxaBinary().string(), "--headless", "--realtime", "--data-dir", c.data.string(),
                                  "--script", c.script.string(), "--ms", "13000"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  };
  alice.pid = startProgram(args(alice, {"--screenshot", "6000:" + (shots / "two-process-picker.png").string()}),
                           {"XDG_CONFIG_HOME=" + alice.config.string()}, alice.output);
  bob.pid = startProgram(args(bob, {"--screenshot", "7600:" + (shots / "two-process-banner.png").string(),
                                    "--screenshot", "9800:" + (shots / "two-process-inbox.png").string(),
                                    "--screenshot", "12000:" + (shots / "two-process-toast.png").string()}),
                         {"XDG_CONFIG_HOME=" + bob.config.string()}, bob.output);
  ASSERT_GT(alice.pid, 0);
  ASSERT_GT(bob.pid, 0);
  const int aliceStatus = waitProgram(alice.pid);
  const int bobStatus = waitProgram(bob.pid);
  const std::string a = readText(alice.output), b = readText(bob.output);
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
