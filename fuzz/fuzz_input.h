#pragma once
// What the fuzz targets share: a scratch folder for the files an input
// becomes, and the split of an input into its first line (words that say
// what to make of the rest) and the bytes after it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// One folder for the process, removed at exit, on a memory file system when
// there is one: a target may write and flush files for every input.
inline const std::filesystem::path& scratchFolder(const char* name) {
  namespace fs = std::filesystem;
  static const fs::path dir = [name] {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / (std::string("voxa-fuzz-") + name + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  static const bool removedAtExit = [] {
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(dir, ec);
    });
    return true;
  }();
  (void)removedAtExit;
  return dir;
}

// Removes everything inside folder.
inline void emptyFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove_all(entry.path(), ec);
}

struct Input {
  std::string_view header;   // the first line, without its line break
  std::string_view content;  // the rest (empty when there is no line break)
};

inline Input splitInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return {input, {}};
  return {input.substr(0, newline), input.substr(newline + 1)};
}

}  // namespace fuzz
