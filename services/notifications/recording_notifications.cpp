/*
 * Keeps two lists in memory: a log of the calls, and the notifications not yet cancelled. No timer
 * runs, so an entry leaves the second list only by a cancel.
 */
#include "services/notifications/recording_notifications.h"

#include <algorithm>

namespace services::notifications {

Handle RecordingNotifications::schedule(double seconds, const std::string& text, const std::string& soundPath) {
  const Handle handle = nextHandle_++;
  calls_.push_back({Call::Kind::Schedule, handle, seconds, text, soundPath});
  pending_.push_back({handle, seconds, text, soundPath});
  return handle;
}

void RecordingNotifications::cancel(Handle handle) {
  calls_.push_back({Call::Kind::Cancel, handle});
  // An unknown handle removes nothing, though the call was logged above.
  std::erase_if(pending_, [handle](const Scheduled& s) { return s.handle == handle; });
}

void RecordingNotifications::cancelAll() {
  calls_.push_back({Call::Kind::CancelAll});
  pending_.clear();
}

std::optional<RecordingNotifications::Call> RecordingNotifications::lastScheduled() const {
  // Searches backwards, so cancels made since are skipped.
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->kind == Call::Kind::Schedule) return *it;
  return std::nullopt;
}

}  // namespace services::notifications
