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

// A first pass over the text that builds nothing and stops at the first
// container nested too deep (or the first syntax error).
class DepthCheck final : public nlohmann::json_sax<json> {
 public:
  bool tooDeep = false;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool enter() {
    tooDeep = ++depth_ > kMaxStoreDepth;
    return !tooDeep;
  }
  bool leave() {
    --depth_;
    return true;
  }
  int depth_ = 0;
};

void setWhy(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

// The file's content when it reads and decodes to the store's form.
std::optional<json> decodeFile(const fs::path& path, JsonForm form, std::string* why = nullptr) {
  const auto text = storage::readFile(path, why);
  if (!text) return std::nullopt;
  return decodeStoreText(*text, form, why);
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
json restoreDamaged(StoreFile& file, const json& defaults, const std::string& why) {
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
    engine::print(file.name + " is damaged (" + why + ") and could not be moved aside; " + source +
                  "; changes are kept in memory only");
    return content;
  }
  engine::print(file.name + " is damaged (" + why + "); kept it as " + aside->filename().string() +
                ", " + source);
  // The file is created anew, as for a missing one, with the same line.
  if (storage::writeFileAtomically(file.path, encode(content))) {
    printCreated(file);
  } else {
    printCreateFailed(file);
  }
  return content;
}

}  // namespace

std::optional<json> decodeStoreText(std::string_view text, JsonForm form, std::string* why) {
  DepthCheck check;
  if (!json::sax_parse(text, &check, json::input_format_t::json, /*strict=*/true)) {
    setWhy(why, check.tooDeep ? "nested deeper than " + std::to_string(kMaxStoreDepth) : "not valid JSON");
    return std::nullopt;
  }
  json value = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    setWhy(why, "not valid JSON");
    return std::nullopt;
  }
  if (!hasForm(value, form)) {
    setWhy(why, form == JsonForm::Object ? "not a JSON object" : "not a JSON array");
    return std::nullopt;
  }
  return value;
}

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
  std::string why;
  if (auto value = decodeFile(file.path, file.form, &why)) return std::move(*value);
  return restoreDamaged(file, defaults, why);
}

void writeStore(const StoreFile& file, const json& content) {
  if (file.path.empty() || file.writesBlocked || !storage::exists(file.path)) return;
  // The frame does not wait for the disk: the save layer writes in the
  // background and reports a failure later, on the game's thread. Both
  // arrays print the same line then; the main record prints nothing of its own.
  storage::WriteOptions options{.inBackground = true};
  if (file.isArrayStore) options.onFailure = [] { engine::print("newSaveArray save failed"); };
  storage::writeFileAtomically(file.path, encode(content), nullptr, options);
}

}  // namespace save::detail
