// The game binary started on saves that a disk or a hand has made hostile:
// each run must start, run and end normally, setting a damaged file aside.
// Under the asan build these runs also catch any overflow or deep recursion.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/save/save_fixture.h"
#include "tests/support/build_paths.h"

namespace {

using namespace savetest;
using nlohmann::json;

extern "C" char** environ;

// The game binary, started without a shell; stopped by its pid only.
class GameProcess {
 public:
  GameProcess(const std::vector<std::string>& args, const fs::path& configDir, const fs::path& output) {
    std::vector<std::string> all{test::voxaBinary().string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      if (std::string(*e).rfind("XDG_CONFIG_HOME=", 0) != 0) env.emplace_back(*e);
    }
    env.push_back("XDG_CONFIG_HOME=" + configDir.string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~GameProcess() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return pid_ > 0; }
  void signal(int sig) { ::kill(pid_, sig); }

  // The exit status, or no value when it did not exit within the time (it
  // is then killed) or was ended by a signal.
  std::optional<int> wait(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!status_) {
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        status_ = status;
        break;
      }
      if (std::chrono::steady_clock::now() > end) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!WIFEXITED(*status_)) return std::nullopt;
    return WEXITSTATUS(*status_);
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

json mainRecord(const json& changes = json::object()) {
  json record = {{"save", 1},    {"speed", 0},           {"power", 0},     {"defence", 0},
                 {"HP", 0},      {"bgColor", "nothing"}, {"buttonColor", "nothing"},
                 {"sound", true}, {"time2", 0},          {"time3", 0},     {"time5", 0},
                 {"settingsClicked", 0}, {"alert1", false}, {"alert2", false}};
  for (int slot = 1; slot <= 16; ++slot) {
    const std::string n = slot == 1 ? "" : std::to_string(slot);
    record["zindle" + n] = "nothing";
    record["level" + n] = 0;
    record["EXP" + n] = 1;
    for (const char* family : {"hunger", "happiness", "poop", "numPizza", "numApple", "sick"}) {
      record[family + n] = 0;
    }
  }
  record["zindle"] = "embrik";
  record["level"] = 5;
  record["hunger"] = 4;
  record["happiness"] = 5;
  record.update(changes);
  return record;
}

json falses(int n) { return json(static_cast<std::size_t>(n), json(false)); }

class HostileStart : public ::testing::Test {
 protected:
  HostileStart() {
    fs::create_directories(config.path() / "voxa-r9");
    writeText(docs / "finalSave.txt", mainRecord().dump());
    writeText(docs / "newNewSaveArra.txt", falses(60).dump());
    writeText(docs / "newSaveArray.1.1.txt", falses(30).dump());
  }

  // Runs the game headless on docs for ms of run time; its exit status.
  std::optional<int> runFor(double ms, std::chrono::seconds limit = std::chrono::seconds(120)) {
    GameProcess game({"--headless", "--data-dir", docs.path().string(), "--ms", std::to_string(ms)}, config.path(),
                     output());
    if (!game.started()) return std::nullopt;
    return game.wait(limit);
  }
  fs::path output() const { return scratch / "output.txt"; }
  std::string printed() const { return readText(output()); }

  TempFolder docs, config, scratch;
};

TEST_F(HostileStart, DamagedOrStrangeFilesAreSetAsideAndTheGameStarts) {
  struct Case {
    const char* name;
    const char* file;  // in docs, or "settings.json" in the config folder
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a store nested 65,000 deep", "finalSave.txt",
       [](const fs::path& p) { writeText(p, std::string(65000, '[') + std::string(65000, ']')); }},
      {"a named pipe as a store", "newSaveArray.1.1.txt",
       [](const fs::path& p) { fs::remove(p), ::mkfifo(p.c_str(), 0644); }},
      {"a folder as a store", "newNewSaveArra.txt",
       [](const fs::path& p) { fs::remove(p), fs::create_directory(p); }},
      {"a valid store over 1 MiB", "newNewSaveArra.txt",
       [](const fs::path& p) { writeText(p, falses(60).dump() + std::string(std::size_t{2} << 20, ' ')); }},
      {"a named pipe as settings.json", "settings.json",
       [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeText(docs / "finalSave.txt", mainRecord().dump());
    const bool settings = std::string(c.file) == "settings.json";
    const fs::path path = settings ? config.path() / "voxa-r9" / c.file : docs.path() / c.file;
    c.make(path);

    EXPECT_EQ(runFor(3000, std::chrono::seconds(60)), 0) << printed();

    if (settings) {
      EXPECT_NE(printed().find("Fixed settings: no readable"), std::string::npos) << printed();
      fs::remove(path);
    } else {
      EXPECT_EQ(filesStartingWith(docs.path(), std::string(c.file) + ".corrupt-").size(), 1u) << printed();
      EXPECT_TRUE(fs::is_regular_file(path));
      EXPECT_FALSE(readJson(path).is_discarded());
      for (const auto& aside : filesStartingWith(docs.path(), std::string(c.file) + ".corrupt-")) fs::remove_all(aside);
    }
    if (std::string(c.file) != "finalSave.txt") {
      EXPECT_EQ(readJson(docs / "finalSave.txt").value("zindle", ""), "embrik") << "the pet is still there";
    }
  }
}

// Counters at the largest int stay there through a care tick (a dropping,
// and sickness from two droppings) instead of wrapping round.
TEST_F(HostileStart, CountersAtTheLargestValueDoNotWrap) {
  writeText(docs / "finalSave.txt",
            mainRecord({{"poop", INT_MAX}, {"sick", INT_MAX}, {"numPizza", INT_MAX}}).dump());
  // The care tick comes five minutes after the pet screen is built, its
  // dropping two seconds later.
  ASSERT_EQ(runFor(310000), 0) << printed();
  const json saved = readJson(docs / "finalSave.txt");
  EXPECT_EQ(saved.value("poop", 0), INT_MAX);
  EXPECT_EQ(saved.value("sick", 0), INT_MAX);
  EXPECT_EQ(saved.value("numPizza", 0), INT_MAX);
}

// A last suspend at the far end of the clock's range is a very long absence.
TEST_F(HostileStart, AnAbsurdLastSuspendTimeIsAVeryLongAbsence) {
  for (const std::int64_t then : {std::int64_t{INT64_MIN}, std::int64_t{-9'200'000'000'000'000'000},
                                  std::int64_t{INT64_MAX}}) {
    SCOPED_TRACE(then);
    json general = falses(60);
    general[22] = then;
    writeText(docs / "newNewSaveArra.txt", general.dump());
    writeText(docs / "finalSave.txt", mainRecord().dump());
    ASSERT_EQ(runFor(3000), 0) << printed();
    const json saved = readJson(docs / "finalSave.txt");
    EXPECT_EQ(saved.value("hunger", -1), 0);
    EXPECT_EQ(saved.value("happiness", -1), 0);
    EXPECT_EQ(saved.value("poop", -1), 10) << "droppings stop at ten";
  }
}

// SIGTERM and SIGINT end a headless run as an app exit: the exit time is
// stored, as a suspend stores it, and the game ends normally.
TEST_F(HostileStart, AStopSignalEndsTheRunAsAnAppExit) {
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    writeText(docs / "newNewSaveArra.txt", falses(60).dump());
    const auto before = std::chrono::system_clock::now();
    GameProcess game({"--headless", "--data-dir", docs.path().string(), "--ms", "100000000"}, config.path(),
                     output());
    ASSERT_TRUE(game.started());
    // The pet screen is built (and with it the listener that stores the
    // time) once the pet's animations have been looked up.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (printed().find("getSequenceData = ") == std::string::npos && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    game.signal(sig);
    EXPECT_EQ(game.wait(std::chrono::seconds(60)), 0) << printed();
    const json general = readJson(docs / "newNewSaveArra.txt");
    ASSERT_TRUE(general.is_array());
    ASSERT_TRUE(general[22].is_number_integer()) << general.dump();
    EXPECT_GE(general[22].get<std::int64_t>(),
              std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count());
  }
}

}  // namespace
