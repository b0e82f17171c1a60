#pragma once
// One store's file on disk: opening it (created from defaults when missing,
// set aside and restored when damaged) and writing it back.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// A store's real nesting is two or three deep; anything deeper than this is
// no save of ours (and could not be written back without a deep recursion).
inline constexpr int kMaxStoreDepth = 64;

// The text's value when it is JSON of the store's form nested at most
// kMaxStoreDepth deep; otherwise no value and, when why is given, a reason.
std::optional<nlohmann::json> decodeStoreText(std::string_view text, JsonForm form,
                                              std::string* why = nullptr);

// Opens the store's file in dir and returns the store's content.
nlohmann::json openStore(StoreFile& file, const std::filesystem::path& dir,
                         const nlohmann::json& defaults);

// Writes content over the store's file, but only when the file exists.
void writeStore(const StoreFile& file, const nlohmann::json& content);

}  // namespace save::detail
