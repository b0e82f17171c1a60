#pragma once
// Save files for the scripted runs of the real binary: slot 1 holds the
// given pet; the misc store may hold a location record and the two battle
// tips as already shown. And the run itself, with its output in a log.
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/build_paths.h"
#include "tests/support/run_program.h"

namespace worldtest {

struct ScriptedPet {
  std::string species = "embrik";
  int level = 3;
  int hunger = 6, happiness = 6;
};

inline nlohmann::json readJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

inline void layDownSaves(const std::filesystem::path& dir, const ScriptedPet& pet = {},
                         const nlohmann::json& location = false, bool tipsShown = false) {
  using nlohmann::json;
  json record = {{"save", 1},     {"speed", 0},           {"power", 0},               {"defence", 0},
                 {"HP", 0},       {"bgColor", "nothing"}, {"buttonColor", "nothing"}, {"sound", false},
                 {"time2", 0},    {"time3", 0},           {"settingsClicked", 0},     {"alert1", false},
                 {"alert2", false}};
  const std::pair<const char*, json> families[] = {{"zindle", "nothing"}, {"level", 0},    {"EXP", 1},
                                                   {"hunger", 0},         {"happiness", 0}, {"poop", 0},
                                                   {"numPizza", 0},       {"numApple", 0}, {"sick", 0}};
  for (int slot = 1; slot <= 4; ++slot)
    for (const auto& [family, value] : families)
      record[slot == 1 ? std::string(family) : family + std::to_string(slot)] = value;
  record.update({{"zindle", pet.species}, {"level", pet.level}, {"hunger", pet.hunger}, {"happiness", pet.happiness}});
  std::ofstream(dir / "finalSave.txt") << record.dump();
  std::ofstream(dir / "newNewSaveArra.txt") << json(std::vector<bool>(60, false)).dump();
  json misc = std::vector<bool>(30, false);
  misc[20] = location;  // entry 21
  misc[0] = misc[1] = tipsShown;
  std::ofstream(dir / "newSaveArray.1.1.txt") << misc.dump();
}

// Runs the binary headless over `data` with the script for `ms`; its output
// goes to `log`. Returns the exit status.
inline int runScripted(const std::filesystem::path& data, const std::filesystem::path& config,
                       const std::filesystem::path& script, double ms, const std::filesystem::path& log,
                       int seed = 0) {
  std::filesystem::create_directories(config);
  return test::runProgram({test::voxaBinary().string(), "--headless", "--data-dir", data.string(), "--script",
                           script.string(), "--ms", std::to_string(static_cast<long long>(ms)), "--seed",
                           std::to_string(seed)},
                          {"XDG_CONFIG_HOME=" + config.string()}, log);
}

}  // namespace worldtest
