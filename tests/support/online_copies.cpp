/*
 * Drives game processes through a scripted online run. A test calls prepareCopy for the folders
 * and files, startCopy for the process, waitForLine to follow the output files, and stopCopy to
 * end it. The GameCopy carries the paths and the PID from one call to the next, and a PID of -1
 * means that nothing runs.
 */
#include "tests/support/online_copies.h"

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <fstream>

#include "tests/support/build_paths.h"
#include "tests/support/run_program.h"
#include "tests/support/stored_saves.h"

namespace test {

GameCopy prepareCopy(const TempDir& root, const std::string& name, const std::string& script,
                     const OnlineServer& server, const nlohmann::json& settings) {
  GameCopy c{root / (name + "-data"), root / (name + "-config"), root / (name + ".script"), root / (name + ".out")};
  std::filesystem::create_directories(c.data);
  std::filesystem::create_directories(c.config / "voxa-r9");
  layDownSaves(c.data, {{"zindle", "embrik"}, {"level", 12}, {"hunger", 6}, {"happiness", 6}});
  nlohmann::json all = {{"onlineServer", server.address()}, {"randomNumberHost", server.httpAddress()}};
  // Keys given by the caller win over the two server addresses, so a test can also point a copy
  // somewhere else.
  all.update(settings);
  std::ofstream(c.config / "voxa-r9" / "settings.json") << all.dump();
  std::ofstream(c.script) << script;
  return c;
}

void startCopy(GameCopy& c, double ms, const std::vector<std::string>& screenshots) {
  std::vector<std::string> args = {voxaBinary().string(), "--headless", "--realtime", "--data-dir", c.data.string(),
                                   "--script", c.script.string(), "--ms", std::to_string(static_cast<long long>(ms))};
  for (const auto& shot : screenshots) {
    args.push_back("--screenshot");
    args.push_back(shot);
  }
  // startProgram empties the output file, so the log holds only this run. A failed start leaves -1
  // in pid, which stopCopy accepts.
  c.pid = startProgram(args, {"XDG_CONFIG_HOME=" + c.config.string()}, c.output);
}

std::string copyLog(const GameCopy& c) { return readText(c.output); }

bool waitForLine(const std::vector<const GameCopy*>& copies, const std::string& line, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    // The logs are read before the clock is checked, so even a wait of 0 seconds looks once. After
    // the first copy without the line, the && skips reading the remaining logs for this round.
    bool all = true;
    for (const GameCopy* c : copies) all = all && copyLog(*c).find(line) != std::string::npos;
    if (all) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    ::poll(nullptr, 0, 200);
  }
}

int stopCopy(GameCopy& c) {
  // kill() takes 0 and negative numbers as process groups or as every process it may signal, so a
  // copy that isn't running must stop here.
  if (c.pid <= 0) return -1;
  ::kill(c.pid, SIGTERM);
  const int status = waitProgram(c.pid);
  // Makes a second stopCopy return -1 instead of signalling a PID that may by then belong to
  // another process.
  c.pid = -1;
  return status;
}

}  // namespace test
