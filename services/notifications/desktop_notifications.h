#pragma once
// The desktop's local notifications. Each scheduled notification waits for
// its time on the wall clock and is shown (with its sound) by the first frame
// that finds it due, whether the window is in front or minimised. What is
// pending is kept in the record file (pending_record.h) after every change,
// so a notification scheduled as the program ends is still known at the next
// start: it stays pending until the game cancels it or its time comes. One
// whose time passed while the program was not running is dropped when the
// record is read, since it can no longer be shown when it was due.
#include <filesystem>
#include <memory>
#include <vector>

#include "services/notifications/desktop_presenter.h"
#include "services/notifications/local_notifications.h"
#include "services/notifications/pending_record.h"

namespace services::notifications {

class DesktopNotifications : public LocalNotifications {
 public:
  DesktopNotifications(std::filesystem::path recordPath, std::unique_ptr<NotificationPresenter> presenter);
  ~DesktopNotifications() override;
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  Handle schedule(double seconds, const std::string& text, const std::string& soundPath) override;
  void cancel(Handle handle) override;
  void cancelAll() override;

  // Shows and drops every pending notification whose time has come. The
  // engine's frames call it; a test may call it too.
  void deliverDue();

  const std::vector<PendingNotification>& pending() const;

 private:
  struct State;
  void attachToEngine();
  std::shared_ptr<State> state_;
};

}  // namespace services::notifications
