#pragma once
// Puts a notification on the desktop. The real presenter goes through
// libnotify to the session's notification daemon; without a daemon (or
// without libnotify at build time) it shows nothing and says so once on the
// console, and the game goes on.
#include <memory>
#include <string>

namespace services::notifications {

inline constexpr const char* kNotificationTitle = "VOXA-R9";

class NotificationPresenter {
 public:
  virtual ~NotificationPresenter() = default;
  // True when the desktop took the notification.
  virtual bool show(const std::string& title, const std::string& text) = 0;
};

std::unique_ptr<NotificationPresenter> makeDesktopPresenter();

}  // namespace services::notifications
