/*
 * Resolves the running program's own path through Linux's /proc and steps up two levels, so the
 * working directory plays no part.
 */
#include "tests/support/build_paths.h"

namespace test {

std::filesystem::path buildDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path(); }

std::filesystem::path voxaBinary() { return buildDir() / "voxa"; }

std::filesystem::path screenshotDir(const std::string& topic) {
  auto dir = buildDir() / "screenshots" / topic;
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace test
