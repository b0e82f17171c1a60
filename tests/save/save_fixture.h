#pragma once
// A fresh documents folder per test, with console lines captured and the
// save stores and the save layer's test hooks reset around each test.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/storage.h"
#include "save/save_stores.h"

namespace savetest {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "voxa-save-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    engine::storage::flushPendingWrites();  // writes still waiting land before the folder goes
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// A file as it stands on disk, with no write left waiting.
inline std::string readDisk(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A file as the game's saves leave it: the writes still waiting land first.
inline std::string readText(const fs::path& path) {
  engine::storage::flushPendingWrites();
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Lays a file down by hand, after the game's writes still waiting.
inline void writeText(const fs::path& path, const std::string& text) {
  engine::storage::flushPendingWrites();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline nlohmann::json readJson(const fs::path& path) {
  return nlohmann::json::parse(readText(path), nullptr, false);
}

inline ino_t inodeOf(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Files in folder whose name starts with prefix.
inline std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
  }
  return out;
}

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::setConsoleEcho(false);
    save::resetStores();
    engine::storage::setWriteFaultForTesting(std::nullopt);
    engine::storage::resetWriteStats();
  }
  void TearDown() override {
    engine::storage::setWriteFaultForTesting(std::nullopt);
    save::resetStores();
    engine::setConsoleEcho(true);
  }

  fs::path mainPath() const { return docs / "finalSave.txt"; }
  fs::path generalPath() const { return docs / "newNewSaveArra.txt"; }
  fs::path miscPath() const { return docs / "newSaveArray.1.1.txt"; }

  // Loads the stores afresh from docs with only this load's lines captured.
  void load() {
    console.clear();
    save::loadStores(docs.path());
  }

  TempFolder docs;
  engine::ConsoleCapture console;
};

}  // namespace savetest
