#include "tests/support/online_copies.h"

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
  c.pid = startProgram(args, {"XDG_CONFIG_HOME=" + c.config.string()}, c.output);
}

}  // namespace test
