#pragma once
// Save files for the scripted runs of the real binary: slot 1 holds the
// given pet; the misc store may hold a location record and the two battle
// tips as already shown.
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/stored_saves.h"

namespace worldtest {

struct ScriptedPet {
  std::string species = "embrik";
  int level = 3;
  int hunger = 6, happiness = 6;
};

using test::readJson;

inline void layDownSaves(const std::filesystem::path& dir, const ScriptedPet& pet = {},
                         const nlohmann::json& location = false, bool tipsShown = false) {
  test::layDownSaves(dir,
                     {{"zindle", pet.species},
                      {"level", pet.level},
                      {"EXP", 1},
                      {"hunger", pet.hunger},
                      {"happiness", pet.happiness}},
                     tipsShown ? std::vector<int>{1, 2} : std::vector<int>{}, location);
}

}  // namespace worldtest
