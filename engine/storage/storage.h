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
// The disk work is done by the layer's own writer thread. A write in the
// background (WriteOptions::inBackground) returns as soon as the bytes are
// handed over, so a frame never waits for the device; readFile and exists
// see those bytes at once. While a file's write is under way, newer bytes for
// it replace older ones not yet begun (only the latest reach the disk), and
// files are written in the order they were first left waiting. A background
// write that fails leaves the old file and its ".bak" as they were, is
// reported once through deliverWriteReports, and is tried again (at once when
// newer bytes come, else after a growing pause). flushPendingWrites waits for
// everything handed over; the engine runs it at a suspend and at the exit,
// and the layer runs it at the process's exit. A plain write still returns
// only once its bytes are on disk, with the outcome.
//
// Reads take only regular files of at most kMaxFileBytes: every file the game
// keeps is a few KB, so anything else (a pipe, a device, a folder, a huge
// file) is refused at once instead of hanging or filling memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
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
  // Return once the bytes are handed to the writer (see above).
  bool inBackground = false;
  // For a background write: run by deliverWriteReports, on the thread that
  // calls it, when the write has failed (once per run of failures).
  std::function<void()> onFailure;
};

// The largest file readFile takes (1 MiB).
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

// Writes bytes to path as described above. When the file already holds
// exactly these bytes (or they are the ones waiting for it) nothing is
// written. A plain write returns false (and, when error is given, a reason)
// if the new bytes could not be put in place; the old file and its ".bak" are
// then untouched. A background write returns true once handed over.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr, const WriteOptions& options = {});

// Waits until every write handed over so far has been tried (a failing one
// once more, at once). False (and, when error is given, the reasons) when a
// file could still not be written; it stays waiting and is retried. Delivers
// the reports as deliverWriteReports does.
bool flushPendingWrites(std::string* error = nullptr);

// Prints a console line for each background write that failed since the last
// call (and runs its onFailure), and one for each that later succeeded. Cheap
// when there is nothing to say: the engine calls it every frame.
void deliverWriteReports();

// The whole content of a regular file of at most maxBytes, or no value (and,
// when why is given, a reason) when it is missing, is no regular file, is
// larger, or cannot be read. Bytes still waiting to be written are what it
// returns. Never blocks on a pipe or a device.
std::optional<std::string> readFile(const std::filesystem::path& path, std::string* why = nullptr,
                                    std::size_t maxBytes = kMaxFileBytes);

// True when a file (of any kind) exists at path, or bytes are waiting for it.
bool exists(const std::filesystem::path& path);

// "<name>.bak" beside path.
std::filesystem::path backupPathFor(const std::filesystem::path& path);

// Renames path to "<name>.<suffix>" (with "-2", "-3", ... added when that
// name is taken) so a damaged file is kept for inspection instead of being
// overwritten. Waiting writes are flushed first. Returns the new path, or no
// value if the rename failed.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path,
                                               std::string_view suffix);

// "corrupt-<UTC time>", e.g. "corrupt-20250314-093005", for moveAside.
std::string corruptSuffix();

// Counters, so tests and the benchmark can see which writes reached the disk.
struct WriteStats {
  std::uint64_t written = 0;          // new bytes put in place
  std::uint64_t skippedUnchanged = 0; // bytes equal to the file: nothing done
  std::uint64_t coalesced = 0;        // waiting bytes replaced by newer ones
  std::uint64_t failed = 0;           // attempts that failed
};
WriteStats writeStats();
void resetWriteStats();

// Test hook: while set, the next writes stop after that many bytes of the
// temporary file and fail, as a full disk or a crash half-way would.
void setWriteFaultForTesting(std::optional<std::size_t> failAfterBytes);

// Test hook: runs on the writer's thread just before each file is written,
// with the path and the bytes; it may block to hold the writer. Empty: none.
void setWriteHookForTesting(std::function<void(const std::filesystem::path&, std::string_view)> hook);

}  // namespace engine::storage
