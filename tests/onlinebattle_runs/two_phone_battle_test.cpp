// Two real game processes, headless in real time, each with its own data
// folder and account, against a server started by the test: Alice picks Bob
// in the player picker, Bob takes the invitation through "Show Invites", and
// the two fight one battle to its end, shaking and tapping as their scripts
// say. Both must see the same battle: the same turns and damages in the
// same order, one winner, and files that match it. Then the faults: a side
// that suspends mid-battle, the server stopped mid-battle, and a
// random-number service that answers 500.
//
// These runs cost wall time, so they run in the dev preset only.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "species/catalogue.h"
#include "tests/support/build_paths.h"
#include "tests/support/http_standin.h"
#include "tests/support/online_server.h"
#include "tests/support/run_program.h"
#include "tests/support/stored_saves.h"
#include "tests/support/temp_dir.h"

namespace test {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Pet {
  std::string species;
  int level;
};

void writeJson(const std::filesystem::path& file, const json& value) { std::ofstream(file) << value.dump(); }

// The battle button (560, 1030); "ONLINE" (320, 740); in its submenu "Show
// Invites" (320, 576) and "Select Players" (320, 686); the picker's first
// player row (320, 330); the inbox's "Close" (320, 992); the connecting
// screen's back button (320, 876).
constexpr const char* kAliceOpening = R"(# Alice picks Bob
at 2000 tap 560 1030
at 3000 tap 320 740
at 4000 tap 320 686
at 7000 tap 320 330
)";
constexpr const char* kBobOpening = R"(# Bob takes the invitation
at 2000 tap 560 1030
at 3000 tap 320 740
at 9000 tap 320 576
at 10500 tap 320 992
)";

// Shakes every `step` ms over [from, to) and taps on the pet in the battle
// layout every `tapStep` ms over [tapFrom, tapTo) (0: none). The taps go to
// the lower half of the turned pet, below the row of care buttons that comes
// back when the battle ends, so a tap after the end presses nothing. Only the
// first tap after a launch may dodge, in a window about 700 ms after it: a
// period a little longer than that gives a tap there now and then.
std::string play(const Pet& pet, int from, int to, int step, int tapFrom, int tapTo, int tapStep) {
  std::ostringstream s;
  for (int t = from; t < to; t += step) s << "at " << t << " shake\n";
  const double x = species::battleXFor(pet.species).value_or(320);
  if (tapStep > 0)
    for (int t = tapFrom; t < tapTo; t += tapStep) s << "at " << t << " tap " << static_cast<int>(x) << " 1110\n";
  return s.str();
}

struct Phone {
  std::string name;
  Pet pet;
  std::filesystem::path data, config, script, output;
  int pid = -1;
  int status = -1;
  std::string log() const { return readText(output); }
  json saved() const { return readJson(data / "finalSave.txt"); }
};

class TwoPhones : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "real-time runs go once per CI run, in the dev preset";
#endif
    ASSERT_TRUE(std::filesystem::exists(voxaBinary())) << voxaBinary();
    ASSERT_TRUE(server.ready()) << server.output();
  }
  void TearDown() override {
    for (Phone* p : {&alice, &bob})
      if (p->pid > 0) {
        ::kill(p->pid, SIGKILL);
        waitProgram(p->pid);
      }
  }

  void prepare(Phone& p, const std::string& name, const Pet& pet, const std::string& script,
               const std::string& randomHost) {
    p.name = name;
    p.pet = pet;
    p.data = root / (name + "-data");
    p.config = root / (name + "-config");
    p.script = root / (name + ".script");
    p.output = root / (name + ".out");
    std::filesystem::create_directories(p.data);
    std::filesystem::create_directories(p.config / "voxa-r9");
    layDownSaves(p.data, {{"zindle", pet.species}, {"level", pet.level}, {"hunger", 6}, {"happiness", 6}});
    writeJson(p.config / "voxa-r9" / "settings.json",
              {{"onlineServer", server.address()}, {"onlineNickname", name}, {"randomNumberHost", randomHost}});
    std::ofstream(p.script) << script;
  }
  void start(Phone& p, int ms, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> a = {voxaBinary().string(), "--headless", "--realtime", "--data-dir", p.data.string(),
                                  "--script", p.script.string(), "--ms", std::to_string(ms)};
    a.insert(a.end(), extra.begin(), extra.end());
    p.pid = startProgram(a, {"XDG_CONFIG_HOME=" + p.config.string()}, p.output);
    ASSERT_GT(p.pid, 0);
  }
  // Waits (real time) until done() holds, checking every 200 ms.
  static bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (!done()) {
      if (Clock::now() > end) return false;
      ::poll(nullptr, 0, 200);
    }
    return true;
  }
  // Ends a phone's run as a stop signal does (the game exits cleanly).
  static void stop(Phone& p) {
    if (p.pid <= 0) return;
    ::kill(p.pid, SIGTERM);
    p.status = waitProgram(p.pid);
    p.pid = -1;
  }
  static void finish(Phone& p) {
    if (p.pid <= 0) return;
    p.status = waitProgram(p.pid);
    p.pid = -1;
  }

  OnlineServer server;
  TempDir root{"voxa-battle"};
  Phone alice, bob;
};

constexpr const char* kOver = "GAMES ONLINE: the battle is over, game over";
constexpr const char* kWon = "GAMES BATTLE: won";
constexpr const char* kLost = "GAMES BATTLE: lost";

bool has(const std::string& log, const std::string& line) { return log.find(line) != std::string::npos; }

// The turns and damages of a log, as this phone saw them; mirrored, the
// other phone's view (its ally is this phone's foe).
std::vector<std::string> battleLines(const std::string& log, bool mirrored) {
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("GAMES BATTLE: turn ") && !line.starts_with("GAMES BATTLE: damage ")) continue;
    if (mirrored) {
      const auto swap = [&](const std::string& a, const std::string& b) {
        if (line.ends_with(" " + a)) line = line.substr(0, line.size() - a.size()) + b;
      };
      if (line.ends_with(" ally")) swap("ally", "foe");
      else swap("foe", "ally");
    }
    out.push_back(line);
  }
  return out;
}

int slotInt(const json& saved, const char* key) { return saved.is_object() && saved.contains(key) ? saved[key].get<int>() : -1; }
double slotNumber(const json& saved, const char* key) {
  return saved.is_object() && saved.contains(key) ? saved[key].get<double>() : -1;
}

// The files of a phone that fought to the end: one hunger less, and a win's
// award or a loss's happiness.
void expectFilesMatch(const Phone& p, bool won) {
  SCOPED_TRACE(p.name);
  const json s = p.saved();
  ASSERT_TRUE(s.is_object());
  EXPECT_EQ(slotInt(s, "hunger"), 5);
  if (won) {
    EXPECT_EQ(slotInt(s, "happiness"), 6);
    EXPECT_TRUE(slotNumber(s, "EXP") > 0 || slotInt(s, "level") > p.pet.level) << s.dump();
    EXPECT_GE(slotInt(s, "level"), p.pet.level);
  } else {
    EXPECT_EQ(slotInt(s, "happiness"), 5);
    EXPECT_EQ(slotNumber(s, "EXP"), 0);
    EXPECT_EQ(slotInt(s, "level"), p.pet.level);
  }
}

struct BattleCase {
  const char* name;
  Pet alice, bob;
  std::string aliceExtra, bobExtra;
};

void PrintTo(const BattleCase& c, std::ostream* os) { *os << c.name; }

class OneBattle : public TwoPhones, public ::testing::WithParamInterface<BattleCase> {};

TEST_P(OneBattle, BothSeeTheSameTurnsDamagesAndWinnerAndTheirFilesMatchIt) {
  const BattleCase& c = GetParam();
  prepare(alice, "Alice", c.alice, kAliceOpening + c.aliceExtra, server.httpAddress());
  prepare(bob, "Bob", c.bob, kBobOpening + c.bobExtra, server.httpAddress());
  const auto shots = screenshotDir(std::string("online-battle-") + c.name);
  auto at = [&shots](int ms, const std::string& name) {
    return std::vector<std::string>{"--screenshot", std::to_string(ms) + ":" + (shots / (name + ".png")).string()};
  };
  auto joined = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  start(alice, 150000, joined({at(8000, "alice-connecting"), at(12000, "alice-handshake"), at(34000, "alice-battle"),
                               at(44000, "alice-44s"), at(48000, "alice-48s"), at(51000, "alice-51s"),
                               at(54000, "alice-54s")}));
  start(bob, 150000, joined({at(34000, "bob-battle"), at(44000, "bob-44s"), at(48000, "bob-48s"), at(51000, "bob-51s"),
                             at(54000, "bob-54s")}));
  ASSERT_TRUE(waitFor([&] { return has(alice.log(), kOver) && has(bob.log(), kOver); }, std::chrono::seconds(150)))
      << "Alice:\n" << alice.log() << "\nBob:\n" << bob.log();
  stop(alice);
  stop(bob);
  const std::string a = alice.log(), b = bob.log();
  EXPECT_EQ(alice.status, 0);
  EXPECT_EQ(bob.status, 0);

  // One winner, seen by both.
  const bool aliceWon = has(a, kWon);
  EXPECT_NE(aliceWon, has(a, kLost));
  EXPECT_EQ(has(b, kWon), !aliceWon);
  EXPECT_EQ(has(b, kLost), aliceWon);
  // The same battle on both phones.
  const auto seenByAlice = battleLines(a, false);
  const auto seenByBob = battleLines(b, true);
  EXPECT_GE(seenByAlice.size(), 4u);
  EXPECT_EQ(seenByAlice, seenByBob) << "Alice:\n" << a << "\nBob:\n" << b;
  // Nobody was taken as gone.
  EXPECT_FALSE(has(a, "the peer is taken as gone")) << a;
  EXPECT_FALSE(has(b, "the peer is taken as gone")) << b;
  expectFilesMatch(alice, aliceWon);
  expectFilesMatch(bob, !aliceWon);
}

INSTANTIATE_TEST_SUITE_P(
    ThreePairs, OneBattle,
    ::testing::Values(
        // Equal speeds: the host's pet attacks first on both phones.
        BattleCase{"equal", {"embrik", 12}, {"embrik", 12}, play({"embrik", 12}, 18000, 32000, 250, 0, 0, 0), ""},
        // A strong pet against a weak one; Bob shakes, taps to dodge.
        BattleCase{"uneven", {"hornax", 20}, {"cornip", 5}, "",
                   play({"cornip", 5}, 18000, 32000, 200, 30000, 70000, 800)},
        // The brastok's own energy ball on one phone, the usual shot on the other.
        BattleCase{"brastok", {"brastok", 30}, {"embrik", 14}, play({"brastok", 30}, 20000, 30000, 400, 0, 0, 0),
                   play({"embrik", 14}, 18000, 32000, 300, 32000, 70000, 770)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TwoPhones, ASideThatSuspendsMidBattleLeavesTheOtherToPlayOn) {
  prepare(alice, "Alice", {"embrik", 12}, kAliceOpening, server.httpAddress());
  prepare(bob, "Bob", {"embrik", 12}, std::string(kBobOpening) + "at 40000 suspend\n", server.httpAddress());
  start(alice, 150000);
  start(bob, 150000);
  // Bob tells Alice and exits at once.
  ASSERT_TRUE(waitFor([&] { return has(bob.log(), "GAMES BATTLE: suspended mid-battle"); }, std::chrono::seconds(60)))
      << bob.log();
  finish(bob);
  EXPECT_EQ(bob.status, 0) << bob.log();
  ASSERT_TRUE(waitFor([&] { return has(alice.log(), kOver); }, std::chrono::seconds(120))) << alice.log();
  stop(alice);
  EXPECT_EQ(alice.status, 0);
  const std::string a = alice.log(), b = bob.log();
  EXPECT_TRUE(has(b, "GAMES BATTLE: sending {\"voxaSuspend\":\"gone\"}")) << b;
  EXPECT_TRUE(has(a, "GAMES BATTLE: the peer has left the battle") || has(a, "GAMES PEER: peers disconnected")) << a;
  EXPECT_FALSE(has(b, kOver));
  // Bob's battle wrote nothing; Alice's files follow her outcome.
  const json s = bob.saved();
  EXPECT_EQ(slotInt(s, "hunger"), 6);
  EXPECT_EQ(slotInt(s, "happiness"), 6);
  EXPECT_EQ(slotNumber(s, "EXP"), 0);
  expectFilesMatch(alice, has(a, kWon));
}

TEST_F(TwoPhones, TheServerStoppedMidBattleLeavesBothToPlayOn) {
  prepare(alice, "Alice", {"cornip", 9}, kAliceOpening, server.httpAddress());
  prepare(bob, "Bob", {"embrik", 12}, kBobOpening, server.httpAddress());
  start(alice, 180000);
  start(bob, 180000);
  ASSERT_TRUE(waitFor([&] { return has(alice.log(), "GAMES BATTLE: damage ") && has(bob.log(), "GAMES BATTLE: damage "); },
                      std::chrono::seconds(90)))
      << alice.log() << bob.log();
  server.stop();
  ASSERT_TRUE(waitFor([&] { return has(alice.log(), kOver) && has(bob.log(), kOver); }, std::chrono::seconds(150)))
      << "Alice:\n" << alice.log() << "\nBob:\n" << bob.log();
  stop(alice);
  stop(bob);
  EXPECT_EQ(alice.status, 0);
  EXPECT_EQ(bob.status, 0);
  const std::string a = alice.log(), b = bob.log();
  EXPECT_TRUE(has(a, "ONLINE CONNECT: the connection to the server was lost")) << a;
  expectFilesMatch(alice, has(a, kWon));
  expectFilesMatch(bob, has(b, kWon));
}

TEST_F(TwoPhones, ARandomNumberServiceAnsweringFiveHundredEndsInErrorAndBack) {
  HttpStandIn failing(HttpStandIn::Mode::Status500);
  prepare(alice, "Alice", {"embrik", 12}, std::string(kAliceOpening) + "at 16000 tap 320 876\n", failing.address());
  prepare(bob, "Bob", {"embrik", 12}, std::string(kBobOpening) + "at 16000 tap 320 876\n", failing.address());
  start(alice, 19000);
  start(bob, 19000);
  finish(alice);
  finish(bob);
  EXPECT_EQ(alice.status, 0);
  EXPECT_EQ(bob.status, 0);
  for (const Phone* p : {&alice, &bob}) {
    SCOPED_TRACE(p->name);
    const std::string log = p->log();
    EXPECT_TRUE(has(log, "error randomNumber server down")) << log;
    EXPECT_TRUE(has(log, "GAMES ONLINE: could not get a random number, try again later")) << log;
    EXPECT_FALSE(has(log, "GAMES ONLINE: random number ")) << log;
    EXPECT_TRUE(has(log, "GAMES ONLINE: back button, game over")) << log;
    EXPECT_FALSE(has(log, "GAMES BATTLE:")) << log;
    EXPECT_EQ(slotInt(p->saved(), "hunger"), 6);
  }
  EXPECT_EQ(failing.requests(), 10);
}

}  // namespace
}  // namespace test
