#include "services/notifications/local_notifications.h"

#include "engine/platform/platform.h"
#include "services/notifications/desktop_notifications.h"

namespace services::notifications {
namespace {
std::shared_ptr<LocalNotifications>& installed() {
  static std::shared_ptr<LocalNotifications> service;
  return service;
}
}  // namespace

LocalNotifications& localNotifications() {
  auto& service = installed();
  if (!service) {
    service = std::make_shared<DesktopNotifications>(
        pendingRecordPath(engine::platform::documentsDirectory()), makeDesktopPresenter());
  }
  return *service;
}

void setLocalNotifications(std::shared_ptr<LocalNotifications> service) { installed() = std::move(service); }

}  // namespace services::notifications
