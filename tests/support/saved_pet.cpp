/*
 * Writes the three save files of a game whose slot 1 holds a grown pet while slots 2 to 4 are
 * empty. The main record is filled with defaults for all four slots first, then slot 1 is
 * overwritten; the two array files hold only false.
 */
#include "tests/support/saved_pet.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace test {

void layDownGrownPetSaves(const std::filesystem::path& dir) {
  using nlohmann::json;
  // The stream is a temporary that closes at the end of the statement, so each file is complete
  // when write returns. The folder must exist already, as nothing here creates it.
  const auto write = [&dir](const char* name, const json& value) { std::ofstream(dir / name) << value.dump(); };
  json record = {{"save", 1},        {"speed", 0},           {"power", 0},       {"defence", 0},
                 {"HP", 0},          {"bgColor", "nothing"}, {"buttonColor", "nothing"},
                 {"sound", false},   {"time2", 0},           {"time3", 0},       {"settingsClicked", 0},
                 {"alert1", false},  {"alert2", false}};
  const std::pair<const char*, json> families[] = {{"zindle", "nothing"}, {"level", 0},      {"EXP", 1},
                                                   {"hunger", 0},         {"happiness", 0}, {"poop", 0},
                                                   {"numPizza", 0},       {"numApple", 0},  {"sick", 0}};
  // Slot 1 uses the bare key and the others add their number: "level", "level2", "level3",
  // "level4".
  for (int slot = 1; slot <= 4; ++slot)
    for (const auto& [family, value] : families)
      record[slot == 1 ? std::string(family) : family + std::to_string(slot)] = value;
  // Has to come after the loop, which would otherwise reset these slot 1 keys to their defaults.
  record.update({{"zindle", "embrik"}, {"level", 12}, {"hunger", 6}, {"happiness", 6}});
  write("finalSave.txt", record);
  write("newNewSaveArra.txt", json(std::vector<bool>(60, false)));
  write("newSaveArray.1.1.txt", json(std::vector<bool>(30, false)));
}

}  // namespace test
