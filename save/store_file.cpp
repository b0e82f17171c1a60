#include "save/store_file.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/storage/storage.h"

namespace save::detail {
namespace {

namespace fs = std::filesystem;
namespace storage = engine::storage;
using nlohmann::json;

bool hasForm(const json& value, JsonForm form) {
  return form == JsonForm::Object ? value.is_object() : value.is_array();
}

// The file's content when it reads and decodes to the store's form.
std::optional<json> decodeFile(const fs::path& path, JsonForm form) {
  const auto text = storage::readFile(path);
  if (!text) return std::nullopt;
  json value = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded() || !hasForm(value, form)) return std::nullopt;
  return value;
}

void printCreated(const StoreFile& file) {
  engine::print(file.isArrayStore ? "Created brastok Save File" : "Created File");
}

void printCreateFailed(const StoreFile& file) {
  // The main record has no line of its own for this.
  if (file.isArrayStore) engine::print("Create brastok save File failed");
}

// The file exists but is no usable save: keep it aside untouched and carry
// on from the last good copy, or from the defaults when there is none.
json restoreDamaged(StoreFile& file, const json& defaults) {
  const fs::path bak = storage::backupPathFor(file.path);
  const std::optional<json> fromBak = decodeFile(bak, file.form);
  const json content = fromBak ? *fromBak : defaults;
  const std::string source =
      fromBak ? "loaded " + bak.filename().string() : "no good " + bak.filename().string() +
                                                          ", started from defaults";

  const auto aside = storage::moveAside(file.path, storage::corruptSuffix());
  if (!aside) {
    // Never overwrite a file we could not keep: this run saves nothing.
    file.writesBlocked = true;
    engine::print(file.name + " is damaged and could not be moved aside; " + source +
                  "; changes are kept in memory only");
    return content;
  }
  engine::print(file.name + " is damaged; kept it as " + aside->filename().string() + ", " +
                source);
  if (!storage::writeFileAtomically(file.path, encode(content))) printCreateFailed(file);
  return content;
}

}  // namespace

std::string encode(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

json openStore(StoreFile& file, const fs::path& dir, const json& defaults) {
  file.path = dir / file.name;
  file.writesBlocked = false;
  if (!storage::exists(file.path)) {
    if (storage::writeFileAtomically(file.path, encode(defaults))) {
      printCreated(file);
    } else {
      printCreateFailed(file);
    }
    return defaults;
  }
  if (auto value = decodeFile(file.path, file.form)) return std::move(*value);
  return restoreDamaged(file, defaults);
}

void writeStore(const StoreFile& file, const json& content) {
  if (file.path.empty() || file.writesBlocked || !storage::exists(file.path)) return;
  if (!storage::writeFileAtomically(file.path, encode(content)) && file.isArrayStore) {
    // Both arrays print the same line; the main record prints nothing.
    engine::print("newSaveArray save failed");
  }
}

}  // namespace save::detail
