// Two real game processes on one machine, headless in real time, against
// scripts/online-server: each takes a user name on the lobby's user-name
// screen; both write in the group chat, one opens a private conversation
// with the other from the players list and the other answers it from the
// inbox; or one invites the other to a battle from the players list and
// the other takes the invitation through "Show Invites".
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/build_paths.h"
#include "tests/support/online_server.h"
#include "tests/support/run_program.h"
#include "tests/support/online_copies.h"
#include "tests/support/stored_saves.h"
#include "tests/support/temp_dir.h"

namespace test {
namespace {

// The battle button (560, 1030); "ONLINE" (320, 740); "VOXA-ONLINE" in its
// submenu (320, 356). In the lobby: "Erase Username" (537, 625), the YES of
// a confirmation (220, 488), "VOXA-GROUPCHAT" (320, 335), "VOXA-TAMERS
// ONLINE" (320, 235), "VOXA-MESSAGES" (320, 435); a list's first row
// (320, 195); the player menu's "Private Message" (320, 245) and "Invite to
// Battle" (320, 345), the invitation's YES (220, 345); a chat's Back
// (170, 605) and Send (470, 605); the menu's Back (320, 690); in the online
// submenu "Show Invites" (320, 576), and the invitation inbox's "Close"
// (320, 992).
std::string takeName(const std::string& name) {
  return "at 2000 tap 560 1030\n"
         "at 3000 tap 320 740\n"
         "at 4000 tap 320 356\n"
         "at 5000 tap 537 625\n"
         "at 5600 tap 220 488\n"
         "at 6500 text " + name + "\n"
         "at 7000 key return\n"
         "at 8000 tap 220 488\n";
}

const std::string kAliceScript = takeName("Alice") +
                                 "at 10000 tap 320 335\n"
                                 "at 11000 text hello from Alice\n"
                                 "at 11500 tap 470 605\n"
                                 // To the inbox, and the answer to Bob.
                                 "at 19000 tap 170 605\n"
                                 "at 19500 tap 320 435\n"
                                 "at 20000 tap 320 195\n"
                                 "at 21000 text hey Bob\n"
                                 "at 21500 tap 470 605\n";
const std::string kBobScript = takeName("Bob") +
                               "at 10000 tap 320 335\n"
                               "at 13000 text hi Alice\n"
                               "at 13500 tap 470 605\n"
                               // From the players list, a private word to Alice.
                               "at 15000 tap 170 605\n"
                               "at 15500 tap 320 235\n"
                               "at 16500 tap 320 195\n"
                               "at 17000 tap 320 245\n"
                               "at 17800 text psst Alice\n"
                               "at 18300 tap 470 605\n";

bool has(const std::string& log, const std::string& part) { return log.find(part) != std::string::npos; }

TEST(TwoCopiesChat, BothTakeNamesAndChatInTheGroupAndInPrivate) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "real-time runs go once per CI run, in the dev preset";
#endif
  ASSERT_TRUE(std::filesystem::exists(voxaBinary())) << voxaBinary();
  OnlineServer server;
  ASSERT_TRUE(server.ready()) << server.output();
  TempDir root("voxa-chat");
  const auto shots = screenshotDir("lobby");
  GameCopy alice = prepareCopy(root, "Alice", kAliceScript, server);
  GameCopy bob = prepareCopy(root, "Bob", kBobScript, server);
  startCopy(alice, 23500,
            {"14500:" + (shots / "two-copies-group-chat.png").string(),
             "23000:" + (shots / "two-copies-private-alice.png").string()});
  startCopy(bob, 23500,
            {"9500:" + (shots / "two-copies-menu-bob.png").string(),
             "16200:" + (shots / "two-copies-players-bob.png").string(),
             "23000:" + (shots / "two-copies-private-bob.png").string()});
  ASSERT_GT(alice.pid, 0);
  ASSERT_GT(bob.pid, 0);
  const int aliceStatus = waitProgram(alice.pid);
  const int bobStatus = waitProgram(bob.pid);
  const std::string a = readText(alice.output), b = readText(bob.output);
  ASSERT_EQ(aliceStatus, 0) << a;
  ASSERT_EQ(bobStatus, 0) << b;

  // Each took its name at the server, which saved it only then.
  EXPECT_TRUE(has(a, "LOBBY CONNECT: connected as Alice")) << a;
  EXPECT_TRUE(has(b, "LOBBY CONNECT: connected as Bob")) << b;
  for (const GameCopy* c : {&alice, &bob}) {
    const auto general = readJson(c->data / "newNewSaveArra.txt");
    ASSERT_TRUE(general.is_array());
    EXPECT_EQ(general.at(6), c == &alice ? "Alice" : "Bob");
    struct stat st{};
    ASSERT_EQ(::stat((c->data / "lobbyAccounts.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
  }
  // The group chat reached both, each line from its real sender.
  for (const std::string* log : {&a, &b}) {
    EXPECT_TRUE(has(*log, R"(RECEIVED from Alice: {"chat":"hello from Alice"})")) << *log;
    EXPECT_TRUE(has(*log, R"(RECEIVED from Bob: {"chat":"hi Alice"})")) << *log;
  }
  // The private conversation, both ways.
  EXPECT_TRUE(has(a, "Bob: psst Alice")) << a;
  EXPECT_TRUE(has(b, "Alice: hey Bob")) << b;
}

// Alice invites Bob from the players list; the lobby hands over to the
// online battle in invitation mode, Bob's phone answers with its games-
// service id, Alice's opens the room with it, Bob takes the invitation from
// "Show Invites", and the two fight the battle to its end (Alice shakes for
// power when it asks).
std::string shakes(int from, int to, int step) {
  std::string s;
  for (int t = from; t < to; t += step) s += "at " + std::to_string(t) + " shake\n";
  return s;
}
const std::string kInviterScript = takeName("Alice") +
                                   "at 10000 tap 320 235\n"
                                   "at 11000 tap 320 195\n"
                                   "at 11500 tap 320 345\n"
                                   "at 12000 tap 220 345\n" + shakes(28000, 42000, 250);
const std::string kInviteeScript = takeName("Bob") +
                                   "at 12500 tap 320 690\n"
                                   "at 16000 tap 560 1030\n"
                                   "at 17000 tap 320 740\n"
                                   "at 18000 tap 320 576\n"
                                   "at 19500 tap 320 992\n";

constexpr const char* kBattleOver = "GAMES ONLINE: the battle is over, game over";

TEST(TwoCopiesChat, OneInvitesTheOtherFromThePlayersListAndBothFightTheBattleToItsEnd) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "real-time runs go once per CI run, in the dev preset";
#endif
  ASSERT_TRUE(std::filesystem::exists(voxaBinary())) << voxaBinary();
  OnlineServer server;
  ASSERT_TRUE(server.ready()) << server.output();
  TempDir root("voxa-invite");
  const auto shots = screenshotDir("lobby");
  GameCopy alice = prepareCopy(root, "Alice", kInviterScript, server, {{"onlineNickname", "Alice"}});
  GameCopy bob = prepareCopy(root, "Bob", kInviteeScript, server, {{"onlineNickname", "Bob"}});
  startCopy(alice, 170000,
            {"11800:" + (shots / "two-copies-invite-confirm.png").string(),
             "14000:" + (shots / "two-copies-invite-connecting.png").string(),
             "40000:" + (shots / "two-copies-invite-battle.png").string()});
  startCopy(bob, 170000, {"15000:" + (shots / "two-copies-invite-banner.png").string()});
  ASSERT_GT(alice.pid, 0);
  ASSERT_GT(bob.pid, 0);
  const bool over = waitForLine({&alice, &bob}, kBattleOver, 160);
  const int aliceStatus = stopCopy(alice);
  const int bobStatus = stopCopy(bob);
  const std::string a = copyLog(alice), b = copyLog(bob);
  ASSERT_TRUE(over) << "Alice:\n" << a << "\nBob:\n" << b;
  EXPECT_EQ(aliceStatus, 0) << a;
  EXPECT_EQ(bobStatus, 0) << b;

  // The request, its answer with Bob's games-service id, and the room.
  EXPECT_TRUE(has(a, "Inviting to battle:\nBob\nfrom Alice")) << a;
  EXPECT_TRUE(has(b, "LOBBY PLAYERID: asked by Alice for Bob")) << b;
  EXPECT_TRUE(has(b, "LOBBY PLAYERID: answering Alice")) << b;
  EXPECT_TRUE(has(a, R"(LOBBY RECEIVED from Bob: {"gamesUserID":)")) << a;
  EXPECT_TRUE(has(b, "GAMES INVITATION: invitation ")) << b;
  // One winner, seen by both, and files that follow it: a meal less on both
  // sides, the winner content, the loser one happiness down.
  const bool aliceWon = has(a, "GAMES BATTLE: won");
  EXPECT_NE(aliceWon, has(a, "GAMES BATTLE: lost")) << a;
  EXPECT_EQ(has(b, "GAMES BATTLE: won"), !aliceWon) << b;
  for (const GameCopy* c : {&alice, &bob}) {
    const bool won = (c == &alice) == aliceWon;
    const auto saved = readJson(c->data / "finalSave.txt");
    ASSERT_TRUE(saved.is_object()) << c->data;
    EXPECT_EQ(saved.value("hunger", -1), 5) << saved.dump();
    EXPECT_EQ(saved.value("happiness", -1), won ? 6 : 5) << saved.dump();
  }
}

}  // namespace
}  // namespace test
