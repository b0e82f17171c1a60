#pragma once
// The record of what is pending, kept in the documents folder so that a
// notification scheduled just before the program ended is still known at the
// next start (which cancels it). Written whole through the atomic save layer
// on every change.
//
//   {"nextHandle": 4,
//    "pending": [{"handle": 3, "dueAt": 1700010800,
//                 "text": "Your Zindle is Hungry!", "sound": "sounds/voxaviceSound x3.mp3"}]}
//
// dueAt is in whole seconds of the wall clock.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/notifications/local_notifications.h"

namespace services::notifications {

inline constexpr std::string_view kPendingRecordFile = "pendingNotifications.json";

struct PendingNotification {
  Handle handle = 0;
  std::int64_t dueAt = 0;
  std::string text{};
  std::string soundPath{};
  friend bool operator==(const PendingNotification&, const PendingNotification&) = default;
};

struct PendingRecord {
  Handle nextHandle = 1;
  std::vector<PendingNotification> pending{};
  friend bool operator==(const PendingRecord&, const PendingRecord&) = default;
};

std::filesystem::path pendingRecordPath(const std::filesystem::path& documentsDir);

std::string encodePendingRecord(const PendingRecord& record);
// No value when the text is not such a record. Entries that lack a field or
// hold one of the wrong type are left out; nextHandle is raised above every
// handle kept, so no handle is given out twice.
std::optional<PendingRecord> decodePendingRecord(std::string_view text);

// A missing file is an empty record. A file that does not decode is moved
// aside (never overwritten), with a console line, and gives an empty record.
PendingRecord readPendingRecord(const std::filesystem::path& path);
// False (with a console line) when the file could not be written.
bool writePendingRecord(const std::filesystem::path& path, const PendingRecord& record);

}  // namespace services::notifications
