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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::setConsoleEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto [header, content] = fuzz::splitInput(data, size);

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
  for (const std::string& secret : credentialsIn(content)) {
    for (const std::string& line : console.lines()) {
      if (line.find(secret) != std::string::npos) {
        std::fprintf(stderr, "a credential from the settings file was printed\n");
        std::abort();
      }
    }
  }
  return 0;
}
