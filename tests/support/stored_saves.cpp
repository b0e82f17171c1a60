/*
 * Prepares save files, runs the game binary on them and reads the results back. layDownSaves
 * writes the files into a data folder, runScripted runs the binary on that folder and returns its
 * status and output, and readJson and readText let a test look at what the run left behind.
 */
#include "tests/support/stored_saves.h"

#include <fstream>
#include <iterator>

#include "tests/support/build_paths.h"
#include "tests/support/run_program.h"

namespace test {

using nlohmann::json;

void layDownSaves(const std::filesystem::path& dir, const json& pet, const std::vector<int>& miscShown,
                  const json& location) {
  json record = {{"save", 1},    {"speed", 0},           {"power", 0},  {"defence", 0},
                 {"HP", 0},      {"bgColor", "nothing"}, {"buttonColor", "nothing"},
                 {"sound", false}, {"time2", 0},         {"time3", 0},  {"settingsClicked", 0},
                 {"alert1", false}, {"alert2", false}};
  const std::pair<const char*, json> families[] = {{"zindle", "nothing"}, {"level", 0},    {"EXP", 0},
                                                   {"hunger", 0},         {"happiness", 0}, {"poop", 0},
                                                   {"numPizza", 0},       {"numApple", 0}, {"sick", 0}};
  // The first slot's keys carry no number, so "hunger" belongs to slot 1 and "hunger3" to slot 3.
  for (int slot = 1; slot <= 4; ++slot)
    for (const auto& [family, value] : families)
      record[slot == 1 ? std::string(family) : family + std::to_string(slot)] = value;
  // Merged last so that the caller's values win over the defaults. A key such as "level2" reaches
  // another slot in the same way.
  record.update(pet);
  std::ofstream(dir / "finalSave.txt") << record.dump();
  std::ofstream(dir / "newNewSaveArra.txt") << json(std::vector<bool>(60, false)).dump();
  json misc = json(std::vector<bool>(30, false));
  misc[20] = location;
  // Entries count from 1 and the array from 0: entry 2 sets misc[1]. Valid entries are 1 to 30,
  // and 21 would replace the location set just above.
  for (int entry : miscShown) misc[static_cast<std::size_t>(entry - 1)] = true;
  std::ofstream(dir / "newSaveArray.1.1.txt") << misc.dump();
}

json readJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  // The false turns parse exceptions off, so callers check is_discarded() instead of catching.
  return json::parse(in, nullptr, false);
}

// A file that can't be opened reads as empty text, the same as an empty file.
std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScriptedRun runScripted(const std::filesystem::path& root, const std::filesystem::path& data,
                        const std::string& script, int seed, double ms) {
  // The script and output files are named after the data folder's last part, so runs in one root
  // keep theirs apart if those names differ. The config folder is shared by all runs in that root.
  const std::string name = data.filename().string();
  const auto scriptFile = root / (name + ".script");
  std::ofstream(scriptFile) << script;
  const auto config = root / "config";
  std::filesystem::create_directories(config);
  const std::vector<std::string> args = {voxaBinary().string(), "--headless", "--data-dir", data.string(),
                                         "--script", scriptFile.string(), "--seed", std::to_string(seed),
                                         "--ms", std::to_string(static_cast<long long>(ms))};
  ScriptedRun run;
  const auto out = root / ("output-" + name + ".txt");
  // runProgram returns only after the game has ended, so the output read next is complete.
  run.status = runProgram(args, {"XDG_CONFIG_HOME=" + config.string()}, out);
  run.output = readText(out);
  return run;
}

}  // namespace test
