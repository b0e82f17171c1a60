/*
 * Forwards saves to the writer, whose thread does the disk work, and answers reads from the bytes
 * still waiting there before turning to the disk. Moving a damaged file aside builds on both, so
 * callers see one consistent state whether or not a write has landed.
 */
#include "engine/storage/storage.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/storage/disk.h"
#include "engine/storage/writer.h"

namespace engine::storage {
namespace {

namespace fs = std::filesystem;

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
  fs::path out = path;
  out += suffix;
  return out;
}

}  // namespace

bool writeFileAtomically(const fs::path& path, std::string_view bytes, std::string* error,
                         const WriteOptions& options) {
  return writer::write(path, bytes, error, options);
}

bool flushPendingWrites(std::string* error) { return writer::flush(error); }

void deliverWriteReports() { writer::deliverReports(); }

// The writer drops a successful write's entry only after the rename, so asking it first and the
// disk second cannot miss those bytes.
std::optional<std::string> readFile(const fs::path& path, std::string* why, std::size_t maxBytes) {
  if (auto waiting = writer::waitingBytes(path)) {
    if (waiting->size() <= maxBytes) return waiting;
    if (why) *why = "is larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  return disk::readFile(path, why, maxBytes);
}

bool exists(const fs::path& path) {
  if (writer::isWaiting(path)) return true;
  std::error_code ec;
  // The link itself is checked, not its target, so a dangling link counts as existing.
  return fs::exists(fs::symlink_status(path, ec));
}

fs::path backupPathFor(const fs::path& path) { return withSuffix(path, ".bak"); }

std::optional<fs::path> moveAside(const fs::path& path, std::string_view suffix) {
  // A write still waiting would otherwise put the file back after the move.
  if (writer::isWaiting(path)) writer::flush(nullptr);
  const fs::path base = withSuffix(path, "." + std::string(suffix));
  fs::path target = base;
  // A rename would silently replace an existing target, so taken names are skipped: with "a.x" and
  // "a.x-2" present, "a.x-3" is used. Gives up once "-1000" is taken too.
  for (int n = 2; storage::exists(target); ++n) {
    if (n > 1000) return std::nullopt;
    target = withSuffix(base, "-" + std::to_string(n));
  }
  if (::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
  return target;
}

std::string corruptSuffix() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc {};
  ::gmtime_r(&now, &utc);
  char text[32];
  // Two calls within one second give the same text; moveAside's numbering keeps the files apart.
  std::strftime(text, sizeof text, "corrupt-%Y%m%d-%H%M%S", &utc);
  return text;
}

WriteStats writeStats() { return writer::stats(); }
void resetWriteStats() { writer::resetStats(); }

void setWriteFaultForTesting(std::optional<std::size_t> failAfterBytes) { disk::setWriteFault(failAfterBytes); }

void setWriteHookForTesting(std::function<void(const fs::path&, std::string_view)> hook) {
  writer::setHook(std::move(hook));
}

}  // namespace engine::storage
