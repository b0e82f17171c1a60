/*
 * Creates a uniquely named folder and removes it again with the object. The name joins the prefix,
 * the process ID and a random number, and a name that can't be created is replaced by another, up
 * to 100 times before the constructor throws.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <random>
#include <stdexcept>
#include <system_error>

#include "engine/storage/storage.h"

namespace test {

TempDir::TempDir(const std::string& prefix) {
  static std::mt19937_64 names{std::random_device{}()};
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = base / (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(names() % 1000000000));
    std::error_code ec;
    // Returns false for a folder that already exists, so two objects never share one.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = std::move(candidate);
      return;
    }
  }
  throw std::runtime_error("could not make a temporary folder under " + base.string());
}

TempDir::~TempDir() {
  // Writes still waiting for files in the folder land before it goes.
  engine::storage::flushPendingWrites();
  // With an error code remove_all reports a failure there instead of throwing out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace test
