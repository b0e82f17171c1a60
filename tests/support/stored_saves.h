#pragma once
// The save files of an earlier run, laid down for a scripted run of the real
// binary, and the files read back after it.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace test {

// finalSave.txt with every key of the four slots (slot 1 overridden by
// `pet`, which may also set any other key), the general array, and the misc
// array with the given 1-based entries set (entry 1: the dodge tip was
// shown, entry 2: the shake tip) and entry 21, the world's location record,
// holding `location`.
void layDownSaves(const std::filesystem::path& dir, const nlohmann::json& pet, const std::vector<int>& miscShown = {},
                  const nlohmann::json& location = false);

// A JSON file's value; a discarded value when it is missing or no JSON.
nlohmann::json readJson(const std::filesystem::path& file);
std::string readText(const std::filesystem::path& file);

// The output of one headless, seeded, scripted run of the game binary.
struct ScriptedRun {
  int status = -1;
  std::string output;
};
// Runs build/<preset>/voxa headless on `data` with the script and the seed
// for `ms` of its time; its settings folder and its output file lie in `root`.
ScriptedRun runScripted(const std::filesystem::path& root, const std::filesystem::path& data,
                        const std::string& script, int seed, double ms);

}  // namespace test
