/*
 * Turns the record of pending notifications into JSON text and back, and keeps it in a file.
 * Decoding is strict about the frame and lenient about the entries: a root that is no object, or
 * one without a pending array, gives no record, while a bad entry is only left out. The file
 * functions build on this pair and report their failures on the console.
 */
#include "services/notifications/pending_record.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/storage.h"

namespace services::notifications {
namespace {
using nlohmann::json;

// Each type is checked before its get, which would throw on a mismatch. The parser stores only
// whole numbers without a minus sign as unsigned, so a handle of -3 or 3.0 is refused, and so is
// 0, the "none" value.
std::optional<PendingNotification> decodeEntry(const json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto handle = entry.find("handle");
  const auto dueAt = entry.find("dueAt");
  const auto text = entry.find("text");
  const auto sound = entry.find("sound");
  if (handle == entry.end() || !handle->is_number_unsigned() || handle->get<Handle>() == 0) return std::nullopt;
  if (dueAt == entry.end() || !dueAt->is_number_integer()) return std::nullopt;
  if (text == entry.end() || !text->is_string()) return std::nullopt;
  if (sound == entry.end() || !sound->is_string()) return std::nullopt;
  return PendingNotification{handle->get<Handle>(), dueAt->get<std::int64_t>(), text->get<std::string>(),
                             sound->get<std::string>()};
}
}  // namespace

std::filesystem::path pendingRecordPath(const std::filesystem::path& documentsDir) {
  return documentsDir / std::string(kPendingRecordFile);
}

std::string encodePendingRecord(const PendingRecord& record) {
  json pending = json::array();
  for (const PendingNotification& p : record.pending) {
    pending.push_back({{"handle", p.handle}, {"dueAt", p.dueAt}, {"text", p.text}, {"sound", p.soundPath}});
  }
  return json{{"nextHandle", record.nextHandle}, {"pending", pending}}.dump();
}

std::optional<PendingRecord> decodePendingRecord(std::string_view text) {
  // With exceptions off, malformed text gives a discarded value, which is no object and so fails
  // the next check.
  const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!root.is_object()) return std::nullopt;
  PendingRecord record;
  if (const auto next = root.find("nextHandle"); next != root.end() && next->is_number_unsigned()) {
    // Keeps 0 from being handed out: a stored nextHandle of 0 becomes 1.
    record.nextHandle = std::max<Handle>(1, next->get<Handle>());
  }
  if (const auto pending = root.find("pending"); pending != root.end() && pending->is_array()) {
    for (const json& entry : *pending) {
      if (auto decoded = decodeEntry(entry)) {
        // A stored nextHandle of 2 beside a kept handle 5 becomes 6.
        record.nextHandle = std::max(record.nextHandle, decoded->handle + 1);
        record.pending.push_back(std::move(*decoded));
      }
    }
  } else {
    return std::nullopt;
  }
  return record;
}

PendingRecord readPendingRecord(const std::filesystem::path& path) {
  if (!engine::storage::exists(path)) return {};
  const std::optional<std::string> bytes = engine::storage::readFile(path);
  std::optional<PendingRecord> record;
  if (bytes) record = decodePendingRecord(*bytes);
  if (record) return *record;
  // Reached both when the bytes could not be read and when they did not decode.
  const auto aside = engine::storage::moveAside(path, engine::storage::corruptSuffix());
  engine::print("Notification record unreadable, moved aside" +
                (aside ? " to " + aside->filename().string() : std::string()));
  return {};
}

bool writePendingRecord(const std::filesystem::path& path, const PendingRecord& record) {
  std::string error;
  if (engine::storage::writeFileAtomically(path, encodePendingRecord(record), &error)) return true;
  engine::print("Notification record not written: " + error);
  return false;
}

}  // namespace services::notifications
