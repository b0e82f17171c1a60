#include "services/notifications/local_notifications.h"

#include <filesystem>

#include "engine/core/engine_context.h"
#include "engine/core/hooks.h"
#include "engine/platform/platform.h"
#include "services/notifications/desktop_notifications.h"

namespace services::notifications {
namespace {

struct Installed {
  std::shared_ptr<LocalNotifications> service;
  // Set when the service is the desktop one made here: the run (engine) and
  // the documents folder it was made for.
  bool madeHere = false;
  std::uint64_t engineSerial = 0;
  std::filesystem::path documents;
};

Installed& installed() {
  static Installed state;
  return state;
}

std::uint64_t currentEngine() { return engine::EngineContext::exists() ? engine::hooks::contextSerial() : 0; }

}  // namespace

LocalNotifications& localNotifications() {
  Installed& state = installed();
  // A new run of the game (a new engine) or another documents folder starts
  // a desktop service of its own, which reads what the last one recorded.
  const bool stale = state.madeHere && (state.engineSerial != currentEngine() ||
                                        state.documents != engine::platform::documentsDirectory());
  if (!state.service || stale) {
    state.service.reset();  // the old one lets go of its engine first
    state.documents = engine::platform::documentsDirectory();
    state.engineSerial = currentEngine();
    state.service = std::make_shared<DesktopNotifications>(pendingRecordPath(state.documents), makeDesktopPresenter());
    state.madeHere = true;
  }
  return *state.service;
}

void setLocalNotifications(std::shared_ptr<LocalNotifications> service) {
  Installed& state = installed();
  state.service = std::move(service);
  state.madeHere = false;
}

}  // namespace services::notifications
