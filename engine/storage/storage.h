#pragma once
// The one save layer: every file the game keeps is written through here.
//
// A write goes to "<name>.tmp" in the same folder, is flushed to the device,
// and is renamed over the old file; just before that rename the old file is
// kept as "<name>.bak". The folder is flushed after the rename, so the new
// name survives a power cut too. A crash at any moment therefore leaves the
// file either wholly old or wholly new, and ".bak" is always a whole earlier
// copy. Nothing here knows what the bytes mean; callers serialise in memory.
//
// Reads take only regular files of at most kMaxFileBytes: every file the game
// keeps is a few KB, so anything else (a pipe, a device, a folder, a huge
// file) is refused at once instead of hanging or filling memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::storage {

struct WriteOptions {
  // Files that hold credentials: created owner-only (mode 0600), and their
  // ".bak" copy keeps that mode.
  bool ownerOnly = false;
  // Flush the new bytes to the device before the rename, and the folder
  // after it. Only the benchmark turns these off, to show what they cost.
  bool flush = true;
  bool flushFolder = true;
};

// The largest file readFile takes (1 MiB).
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

// Writes bytes to path as described above. When the file already holds
// exactly these bytes nothing is written, flushed or renamed. Returns false
// (and, when error is given, a reason) if the new bytes could not be put in
// place; the old file and its ".bak" are then untouched.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr, const WriteOptions& options = {});

// The whole content of a regular file of at most maxBytes, or no value (and,
// when why is given, a reason) when it is missing, is no regular file, is
// larger, or cannot be read. Never blocks on a pipe or a device.
std::optional<std::string> readFile(const std::filesystem::path& path, std::string* why = nullptr,
                                    std::size_t maxBytes = kMaxFileBytes);

// True when a file (of any kind) exists at path.
bool exists(const std::filesystem::path& path);

// "<name>.bak" beside path.
std::filesystem::path backupPathFor(const std::filesystem::path& path);

// Renames path to "<name>.<suffix>" (with "-2", "-3", ... added when that
// name is taken) so a damaged file is kept for inspection instead of being
// overwritten. Returns the new path, or no value if the rename failed.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path,
                                               std::string_view suffix);

// "corrupt-<UTC time>", e.g. "corrupt-20250314-093005", for moveAside.
std::string corruptSuffix();

// Counters, so tests and the benchmark can see which writes reached the disk.
struct WriteStats {
  std::uint64_t written = 0;          // new bytes put in place
  std::uint64_t skippedUnchanged = 0; // bytes equal to the file: nothing done
  std::uint64_t failed = 0;
};
WriteStats writeStats();
void resetWriteStats();

// Test hook: while set, the next writes stop after that many bytes of the
// temporary file and fail, as a full disk or a crash half-way would.
void setWriteFaultForTesting(std::optional<std::size_t> failAfterBytes);

}  // namespace engine::storage
