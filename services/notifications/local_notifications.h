#pragma once
// Local notifications: a text and a sound shown to the player after a delay,
// even while the window is minimised. The game schedules one when it leaves
// the foreground and cancels it when the player is back.
//
// The service in force is reached through localNotifications(). Unless one
// was installed, the desktop implementation (desktop_notifications.h) is
// made on first use over the current documents folder, and made again for a
// new run of the game (a new engine) or another documents folder.
#include <cstdint>
#include <memory>
#include <string>

namespace services::notifications {

// Identifies one scheduled notification; 0 is "none". Handles are never
// reused, not even across runs of the program.
using Handle = std::uint64_t;

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  // Shows `text` with the sound at `soundPath` (an asset path) once
  // `seconds` have passed. Returns its handle.
  virtual Handle schedule(double seconds, const std::string& text, const std::string& soundPath) = 0;
  // Drops one pending notification; unknown or delivered handles do nothing.
  virtual void cancel(Handle handle) = 0;
  // Drops every pending notification of the game.
  virtual void cancelAll() = 0;
};

// The service in force.
LocalNotifications& localNotifications();
// Installs a service (tests install the recording double); null drops the
// one in force, so the next use makes a fresh desktop one.
void setLocalNotifications(std::shared_ptr<LocalNotifications> service);

}  // namespace services::notifications
