/*
 * Keeps a list of timed notifications, mirrors it to disk, and hands the entries that have come
 * due to a presenter. Construction reads the record, discards overdue entries and hooks into the
 * running engine; from then on each frame calls deliverDue, which compares due times with the wall
 * clock. schedule, cancel and cancelAll edit the same list and save it afterwards. The data sits
 * in a shared State, so that the engine hooks can hold weak references to it and notice when the
 * object is gone.
 */
#include "services/notifications/desktop_notifications.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/engine_context.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace services::notifications {

struct DesktopNotifications::State {
  std::filesystem::path recordPath;
  std::unique_ptr<NotificationPresenter> presenter;
  PendingRecord record;
  // The engine whose frames deliver (its serial) and the frame hook there.
  std::uint64_t engineSerial = 0;
  // Zero means no hook is registered; the teardown hook resets it, and the destructor and
  // attachToEngine both test it.
  engine::ListenerId frameHook = 0;

  void save() const { writePendingRecord(recordPath, record); }
};

DesktopNotifications::DesktopNotifications(std::filesystem::path recordPath,
                                           std::unique_ptr<NotificationPresenter> presenter)
    : state_(std::make_shared<State>()) {
  state_->recordPath = std::move(recordPath);
  state_->presenter = std::move(presenter);
  state_->record = readPendingRecord(state_->recordPath);
  const std::int64_t now = engine::platform::wallSeconds();
  auto& pending = state_->record.pending;
  // An entry due exactly now counts as overdue too. remove_if only moves the kept entries forward,
  // so the count of dropped ones must be taken before erase.
  const auto overdue = std::remove_if(pending.begin(), pending.end(),
                                      [now](const PendingNotification& p) { return p.dueAt <= now; });
  if (overdue != pending.end()) {
    engine::print("Dropped " + std::to_string(pending.end() - overdue) +
                  " notification(s) that fell due while the game was closed");
    pending.erase(overdue, pending.end());
    state_->save();
  }
  attachToEngine();
}

DesktopNotifications::~DesktopNotifications() {
  // The hook id has meaning only in the engine that issued it, so it is removed only while an
  // engine with the same serial exists.
  if (state_->frameHook && engine::EngineContext::exists() && engine::hooks::contextSerial() == state_->engineSerial) {
    engine::hooks::removeFrameHook(state_->frameHook);
  }
}

// Called from the constructor and again from every schedule, so an object built before the engine,
// or outliving one, gets its hook at the next schedule. A matching serial with a live hook makes
// it a no-op, which prevents double registration.
void DesktopNotifications::attachToEngine() {
  if (!engine::EngineContext::exists()) return;
  const std::uint64_t serial = engine::hooks::contextSerial();
  if (state_->frameHook && state_->engineSerial == serial) return;
  std::weak_ptr<State> weak = state_;
  state_->engineSerial = serial;
  state_->frameHook = engine::hooks::addFrameHook([this, weak](const engine::FrameEvent&) {
    if (weak.lock()) deliverDue();
  });
  engine::hooks::addTeardownHook([weak] {
    if (auto state = weak.lock()) state->frameHook = 0;
  });
}

Handle DesktopNotifications::schedule(double seconds, const std::string& text, const std::string& soundPath) {
  attachToEngine();
  PendingRecord& record = state_->record;
  const Handle handle = record.nextHandle++;
  // Fractions round up: 2.1 s asked at wall second 100 gives a wait of 3 and a due time of 103.
  // Zero, negative, NaN and infinite delays become 0, so the next deliverDue shows the entry.
  const double wait = std::isfinite(seconds) && seconds > 0 ? std::ceil(seconds) : 0;
  const std::int64_t dueAt = engine::platform::wallSeconds() + static_cast<std::int64_t>(wait);
  record.pending.push_back({handle, dueAt, text, soundPath});
  state_->save();
  engine::print("Notification " + std::to_string(handle) + " scheduled in " +
                std::to_string(static_cast<std::int64_t>(wait)) + " s: " + text);
  return handle;
}

void DesktopNotifications::cancel(Handle handle) {
  auto& pending = state_->record.pending;
  const auto found = std::find_if(pending.begin(), pending.end(),
                                  [handle](const PendingNotification& p) { return p.handle == handle; });
  // An unknown, delivered or already cancelled handle is ignored, without a write.
  if (found == pending.end()) return;
  pending.erase(found);
  state_->save();
  engine::print("Notification " + std::to_string(handle) + " cancelled");
}

void DesktopNotifications::cancelAll() {
  auto& pending = state_->record.pending;
  const std::size_t count = pending.size();
  pending.clear();
  // Written even when nothing was pending: the record then says so.
  state_->save();
  if (count > 0) engine::print("Notifications cancelled: " + std::to_string(count));
}

void DesktopNotifications::deliverDue() {
  const std::int64_t now = engine::platform::wallSeconds();
  auto& pending = state_->record.pending;
  // Due entries are first moved out and the shortened record saved, then shown. An entry is
  // therefore gone from the record before its popup appears, and a failed show is not retried.
  std::vector<PendingNotification> due;
  for (auto it = pending.begin(); it != pending.end();) {
    if (it->dueAt <= now) {
      due.push_back(std::move(*it));
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  if (due.empty()) return;
  state_->save();
  for (const PendingNotification& n : due) {
    engine::print("Notification " + std::to_string(n.handle) + " delivered: " + n.text);
    state_->presenter->show(kNotificationTitle, n.text);
    if (!n.soundPath.empty() && engine::EngineContext::exists()) {
      engine::audio::play(engine::audio::loadSound(n.soundPath));
    }
  }
}

const std::vector<PendingNotification>& DesktopNotifications::pending() const { return state_->record.pending; }

}  // namespace services::notifications
