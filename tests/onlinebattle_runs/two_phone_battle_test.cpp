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

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "services/online/client.h"
#include "services/online/jid.h"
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
// The same without the inbox's "Close": the inbox must go by itself.
constexpr const char* kBobOpeningLeavingTheInbox = R"(# Bob takes the invitation, the inbox left open
at 2000 tap 560 1030
at 3000 tap 320 740
at 9000 tap 320 576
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
  TwoPhones() = default;
  explicit TwoPhones(std::vector<std::string> serverSettings) : server(std::move(serverSettings)) {}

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

// The share of a screenshot's pixels that show the games service's dark
// panel (its fill at 0.94 over whatever lies below): about all of them
// while the invitation list stands over the screen.
double panelShare(const std::filesystem::path& png) {
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (!loaded) return -1;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return -1;
  long dark = 0;
  const long all = static_cast<long>(rgba->w) * rgba->h;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const std::uint8_t r = row[4 * x], g = row[4 * x + 1], b = row[4 * x + 2];
      dark += r <= 22 && g <= 30 && b >= 26 && b <= 46;
    }
  }
  SDL_FreeSurface(rgba);
  return static_cast<double>(dark) / static_cast<double>(all);
}

TEST_F(TwoPhones, AfterShowInvitesTheInviteeSeesTheBattleAndNoInvitationList) {
  prepare(alice, "Alice", {"embrik", 12}, kAliceOpening, server.httpAddress());
  prepare(bob, "Bob", {"embrik", 12}, kBobOpeningLeavingTheInbox, server.httpAddress());
  const auto shots = screenshotDir("online-battle-inbox");
  std::vector<std::string> bobShots;
  std::vector<std::filesystem::path> turns;
  for (int ms = 34000; ms <= 52000; ms += 3000) {
    turns.push_back(shots / ("bob-" + std::to_string(ms) + ".png"));
    std::filesystem::remove(turns.back());
    bobShots.insert(bobShots.end(), {"--screenshot", std::to_string(ms) + ":" + turns.back().string()});
  }
  start(alice, 150000);
  start(bob, 150000, bobShots);
  ASSERT_TRUE(waitFor([&] { return has(alice.log(), kOver) && has(bob.log(), kOver); }, std::chrono::seconds(150)))
      << "Alice:\n" << alice.log() << "\nBob:\n" << bob.log();
  stop(alice);
  stop(bob);
  const std::string b = bob.log();
  // The list went when its invitation was joined, before the battle.
  const auto closed = b.find("GAMES SHOWINVITES: invitations closed");
  EXPECT_NE(closed, std::string::npos);
  if (closed != std::string::npos) {
    EXPECT_LT(closed, b.find("GAMES BATTLE: the online battle starts")) << b;
  }
  EXPECT_EQ(battleLines(alice.log(), false), battleLines(b, true));
  for (const auto& shot : turns) {
    SCOPED_TRACE(shot.string());
    const double share = panelShare(shot);
    ASSERT_GE(share, 0) << IMG_GetError();
    EXPECT_LT(share, 0.3);
  }
}

// Payloads a hostile peer floods the room with: none is a PeerInfo or a
// battle message the battle would act on; some are long, a few longer than
// any payload is taken.
std::string junk(int i) {
  switch (i % 5) {
    case 0: return "junk " + std::to_string(i);
    case 1: return "{\"power\":7,\"n\":" + std::to_string(i) + "}";
    case 2: return std::string(3000, 'j');
    case 3: return "[1,2,3," + std::to_string(i) + "]";
    default: return i % 1000 == 4 ? std::string(60000, 'J') : "{\"dodge\":\"maybe\"}";
  }
}

// The flood comes from the peer itself: a second connection of Bob's own
// account (the test reads his account file), in the room under his
// nickname, so that Alice's copy takes every payload as her peer's.
// The flood must reach the game faster, and in larger stanzas, than the
// server's own limits let one connection send: what is tested here is the
// game's defence.
class FloodedPhones : public TwoPhones {
 protected:
  FloodedPhones() : TwoPhones({"VOXA_SERVER_RATE_KB=1000000", "VOXA_SERVER_STANZA_BYTES=262144"}) {}
};

TEST_F(FloodedPhones, AFloodFromThePeerOnTheConnectingScreenAndMidBattleKeepsTheFramesAndTheBattleAgrees) {
  prepare(alice, "Alice", {"embrik", 12}, kAliceOpening + play({"embrik", 12}, 18000, 32000, 250, 0, 0, 0),
          server.httpAddress());
  prepare(bob, "Bob", {"embrik", 12}, kBobOpening, server.httpAddress());
  const auto shots = screenshotDir("online-battle-flood");
  std::vector<std::string> aliceShots;
  std::vector<std::filesystem::path> frames;
  for (int ms = 6000; ms <= 70000; ms += 1000) {
    frames.push_back(shots / ("alice-" + std::to_string(ms) + ".png"));
    std::filesystem::remove(frames.back());
    aliceShots.insert(aliceShots.end(), {"--screenshot", std::to_string(ms) + ":" + frames.back().string()});
  }
  start(alice, 150000, aliceShots);
  start(bob, 150000);

  // Bob's room, from his log, once Alice's copy has its peer there.
  const std::string ready = "GAMES ROOM: player and peer are connected, the game starts";
  ASSERT_TRUE(waitFor([&] { return has(alice.log(), ready) && has(bob.log(), "ONLINE ROOM: joining "); },
                      std::chrono::seconds(40)))
      << alice.log() << bob.log();
  const std::string b = bob.log();
  const auto at = b.find("ONLINE ROOM: joining ") + std::string("ONLINE ROOM: joining ").size();
  const std::string room = b.substr(at, b.find('\n', at) - at);
  TempDir flooderDir("voxa-flooder");
  std::filesystem::copy_file(bob.data / "onlineAccount.json", flooderDir / "account.json");
  services::online::Client flooder(
      {.server = server.address(), .accountFile = flooderDir / "account.json", .nickname = "Bob"});
  flooder.signIn();
  bool inRoom = false, refused = false;
  auto pump = [&] {
    for (const auto& e : flooder.step()) {
      inRoom = inRoom || e.kind == services::online::ClientEvent::Kind::RoomConnected;
      refused = refused || e.kind == services::online::ClientEvent::Kind::RoomError;
    }
  };
  auto pumpUntil = [&](const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    auto look = Clock::now();
    while (Clock::now() < end) {
      if (Clock::now() >= look) {
        if (done()) return true;
        look = Clock::now() + std::chrono::milliseconds(100);
      }
      pump();
      ::poll(nullptr, 0, 1);
    }
    return done();
  };
  ASSERT_TRUE(pumpUntil([&] { return flooder.signedIn(); }, std::chrono::seconds(10)));
  flooder.joinRoom(room);
  ASSERT_TRUE(pumpUntil([&] { return inRoom || refused; }, std::chrono::seconds(10)));
  ASSERT_TRUE(inRoom) << "the second connection was refused the room";
  ASSERT_FALSE(has(alice.log(), "GAMES BATTLE: the online battle starts")) << "too late for the connecting screen";

  // On the connecting screen.
  constexpr int kFlood = 5000;
  for (int i = 0; i < kFlood; ++i) flooder.send(junk(i));
  pumpUntil([] { return false; }, std::chrono::seconds(2));
  // Mid-battle.
  ASSERT_TRUE(pumpUntil([&] { return has(alice.log(), "GAMES BATTLE: turn "); }, std::chrono::seconds(60)))
      << alice.log();
  for (int i = kFlood; i < 2 * kFlood; ++i) flooder.send(junk(i));
  ASSERT_TRUE(pumpUntil([&] { return has(alice.log(), kOver) && has(bob.log(), kOver); }, std::chrono::seconds(150)))
      << "Alice:\n" << alice.log() << "\nBob:\n" << bob.log();
  stop(alice);
  stop(bob);
  const std::string a = alice.log(), bb = bob.log();

  // The flood came through: Alice took (nearly) all of it as her peer's.
  std::size_t taken = 0;
  for (auto p = a.find("GAMES MESSAGE: payload "); p != std::string::npos; p = a.find("GAMES MESSAGE: payload ", p + 1))
    ++taken;
  EXPECT_GE(taken, static_cast<std::size_t>(2 * kFlood - 20));
  // The battle agrees with the peer, and nobody was taken as gone.
  const bool aliceWon = has(a, kWon);
  EXPECT_NE(aliceWon, has(a, kLost));
  EXPECT_EQ(has(bb, kWon), !aliceWon);
  const auto seenByAlice = battleLines(a, false);
  EXPECT_GE(seenByAlice.size(), 4u);
  EXPECT_EQ(seenByAlice, battleLines(bb, true));
  EXPECT_FALSE(has(a, "the peer is taken as gone"));
  EXPECT_FALSE(has(bb, "the peer is taken as gone"));
  expectFilesMatch(alice, aliceWon);
  expectFilesMatch(bob, !aliceWon);

  // At least 25 frames a second throughout: each second of game time
  // (30 frames, one screenshot) took at most 1.2 s of wall time, from the
  // connecting screen to past the mid-battle flood (the run stops at the
  // battle's end, which leaves the later screenshots out).
  std::vector<std::filesystem::file_time_type> written;
  for (const auto& f : frames) {
    if (!std::filesystem::exists(f)) break;
    written.push_back(std::filesystem::last_write_time(f));
  }
  ASSERT_GE(written.size(), 40u);  // 6 s to 45 s of game time
  double slowest = 0;
  for (std::size_t i = 1; i < written.size(); ++i)
    slowest = std::max(slowest, std::chrono::duration<double>(written[i] - written[i - 1]).count());
  RecordProperty("slowestSecondOfGameTime", std::to_string(slowest));
  EXPECT_LE(slowest, 1.2);
}

}  // namespace
}  // namespace test
