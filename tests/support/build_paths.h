#pragma once
// Where a test program finds the build it belongs to: test programs live in
// build/<preset>/tests/, beside the game binary build/<preset>/voxa.
#include <filesystem>
#include <string>

namespace test {

std::filesystem::path buildDir();     // build/<preset>
std::filesystem::path voxaBinary();   // build/<preset>/voxa
// build/<preset>/screenshots/<topic>, made when missing.
std::filesystem::path screenshotDir(const std::string& topic);

}  // namespace test
