#pragma once
// Copies of the real game binary for a scripted run against a real online
// server: each has its own data folder (a grown embrik, fed and content, so
// the pet screen stands at once), its own settings folder pointing at the
// server, its script and its output file, and runs headless in real time.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/online_server.h"
#include "tests/support/temp_dir.h"

namespace test {

struct GameCopy {
  std::filesystem::path data, config, script, output;
  int pid = -1;
};

// Lays the copy's folders down in `root`; `settings` adds to the server's.
GameCopy prepareCopy(const TempDir& root, const std::string& name, const std::string& script,
                     const OnlineServer& server, const nlohmann::json& settings = nlohmann::json::object());
// Starts it for `ms` of its time, with screenshots given as "MS:PATH".
void startCopy(GameCopy& copy, double ms, const std::vector<std::string>& screenshots = {});
// What it has written so far.
std::string copyLog(const GameCopy& copy);
// Waits (real time, looking every 200 ms) until every copy's log holds the
// line; false when `seconds` pass first.
bool waitForLine(const std::vector<const GameCopy*>& copies, const std::string& line, int seconds);
// Ends its run as a stop signal does (the game exits cleanly); its status.
int stopCopy(GameCopy& copy);

}  // namespace test
