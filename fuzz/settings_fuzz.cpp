// The fixed-settings loader: the input becomes settings.json (or a named
// pipe, a folder, or a file over the size limit in its place) and is loaded.
// Whatever the file holds, loading never crashes or waits, and a credential
// in it is never printed.
//
// Input: a first line of words (padded | pipe | folder, or none), then the
// file's bytes.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/fixed_settings.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_input.h"
#include "engine/storage/storage.h"

namespace {

namespace fs = std::filesystem;

const fs::path& scratch() { return fuzz::scratchFolder("settings"); }

// The credentials the file holds, when they are long enough that seeing one
// in a console line cannot be chance.
std::vector<std::string> credentialsIn(std::string_view bytes) {
  std::vector<std::string> found;
  const auto document = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
  if (!document.is_object()) return found;
  for (const char* key : {"API_KEY", "SECRET_KEY"}) {
    const auto it = document.find(key);
    if (it != document.end() && it->is_string() && it->get_ref<const std::string&>().size() >= 8) {
      found.push_back(it->get<std::string>());
    }
  }
  return found;
}

// Loads `content` as settings.json (or puts what the header names in its
// place) and returns the console lines the load printed.
std::vector<std::string> loadAndCapture(std::string_view header, std::string_view content) {
  const fs::path file = scratch() / "settings.json";
  std::error_code ec;
  fs::remove_all(file, ec);
  if (header.find("pipe") != std::string_view::npos) {
    ::mkfifo(file.c_str(), 0600);
  } else if (header.find("folder") != std::string_view::npos) {
    fs::create_directory(file, ec);
  } else {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (header.find("padded") != std::string_view::npos) out << std::string(engine::storage::kMaxFileBytes, ' ');
  }

  engine::ConsoleCapture console;
  const app::FixedSettings settings = app::loadFixedSettings(file);
  (void)settings.privacyPolicyAddress();
  (void)settings.hasCloudCredentials();
  return console.lines();
}

// The same file with each credential swapped for a stand-in that the loader
// judges the same way (a well-formed key for a well-formed key), so that
// whatever a load prints of the credentials themselves differs between the two.
std::string withStandIns(std::string_view content, const std::vector<std::string>& secrets) {
  auto document = nlohmann::json::parse(content, nullptr, /*allow_exceptions=*/false);
  for (const char* key : {"API_KEY", "SECRET_KEY"}) {
    const auto it = document.find(key);
    if (it == document.end() || !it->is_string()) continue;
    const std::string& value = it->get_ref<const std::string&>();
    const bool wellFormed = value.size() == 64 && value.find_first_not_of("0123456789abcdef") == std::string::npos;
    std::string standIn = wellFormed ? std::string(64, 'a') : std::string("#stand-in#");
    for (const std::string& secret : secrets)
      if (standIn == secret) standIn = wellFormed ? std::string(64, 'b') : std::string("#other-stand-in#");
    *it = standIn;
  }
  return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::size_t occurrences(const std::vector<std::string>& lines, const std::string& text) {
  std::size_t count = 0;
  for (const std::string& line : lines)
    for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setConsoleEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [header, content] = fuzz::splitInput(data, size);
  const std::vector<std::string> lines = loadAndCapture(header, content);
  const std::vector<std::string> secrets = credentialsIn(content);
  if (secrets.empty()) return 0;
  // A credential's text can also stand in the loader's own words ("... is not
  // valid, using its built-in value"): it counts as printed only where the
  // load printed it more often than a load of the file without it.
  const std::vector<std::string> baseline = loadAndCapture(header, withStandIns(content, secrets));
  for (const std::string& secret : secrets) {
    if (occurrences(lines, secret) > occurrences(baseline, secret)) {
      std::fprintf(stderr, "a credential from the settings file was printed\n");
      std::abort();
    }
  }
  return 0;
}
