#pragma once
// Save files for a scripted run of the real binary: slot 1 holds a grown
// embrik, fed and content, so the pet screen stands at once and the battle
// menu opens.
#include <filesystem>

namespace test {

void layDownGrownPetSaves(const std::filesystem::path& dataDir);

}  // namespace test
