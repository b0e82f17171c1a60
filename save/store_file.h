#pragma once
// One store's file on disk: opening it (created from defaults when missing,
// set aside and restored when damaged) and writing it back.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace save::detail {

enum class JsonForm { Object, Array };

struct StoreFile {
  std::string name;             // file name in the documents folder
  JsonForm form = JsonForm::Object;
  bool isArrayStore = false;    // the two arrays print their own lines
  std::filesystem::path path;   // empty while no documents folder is known
  bool writesBlocked = false;   // a damaged file that could not be moved aside
};

// Compact JSON text; text that is not valid UTF-8 is replaced, never thrown.
std::string encode(const nlohmann::json& value);

// Opens the store's file in dir and returns the store's content.
nlohmann::json openStore(StoreFile& file, const std::filesystem::path& dir,
                         const nlohmann::json& defaults);

// Writes content over the store's file, but only when the file exists.
void writeStore(const StoreFile& file, const nlohmann::json& content);

}  // namespace save::detail
