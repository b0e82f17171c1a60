/*
 * Shows desktop popups through libnotify when it is built in, and otherwise supplies a presenter
 * that shows nothing and returns false. The libnotify path asks the session bus for a daemon on
 * every show, starts the library on the first show that finds one, then sends the popup. Both
 * presenters log a failure once and stay quiet afterwards.
 */
#include "services/notifications/desktop_presenter.h"

#include "engine/core/log.h"

#ifdef VOXA_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace services::notifications {
namespace {

#ifdef VOXA_HAVE_LIBNOTIFY
constexpr const char* kDaemonName = "org.freedesktop.Notifications";
// Applies to each of the two bus queries separately, so together they can hold the caller for
// about two seconds.
constexpr int kBusTimeoutMs = 1000;

// Whether a notification daemon owns its bus name or can be started for it.
// Asked before every show, so that a session without one never makes libnotify
// wait for a daemon that will not come.
bool daemonAvailable() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    if (error) g_error_free(error);
    return false;
  }
  // Two questions in turn: a running daemon owns the name already, while an idle one may only be
  // listed as startable. A query that fails or times out returns null and counts as a no.
  bool available = false;
  GVariant* owned = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", kDaemonName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr,
      nullptr);
  if (owned) {
    // Must be a gboolean, which is int-sized: g_variant_get writes that many bytes for "b", more
    // than a bool usually holds.
    gboolean has = FALSE;
    g_variant_get(owned, "(b)", &has);
    available = has;
    g_variant_unref(owned);
  }
  if (!available) {
    GVariant* names = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListActivatableNames",
        nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr, nullptr);
    if (names) {
      GVariantIter* iter = nullptr;
      const gchar* name = nullptr;
      g_variant_get(names, "(as)", &iter);
      while (!available && g_variant_iter_next(iter, "&s", &name)) available = g_strcmp0(name, kDaemonName) == 0;
      g_variant_iter_free(iter);
      g_variant_unref(names);
    }
  }
  g_object_unref(bus);
  return available;
}

class LibnotifyPresenter : public NotificationPresenter {
 public:
  ~LibnotifyPresenter() override {
    if (initialised_) notify_uninit();
  }

  bool show(const std::string& title, const std::string& text) override {
    if (!daemonAvailable()) return unavailable("no notification daemon");
    // Runs again on later shows if it failed, and the destructor calls notify_uninit only after a
    // success.
    if (!initialised_) initialised_ = notify_init(kNotificationTitle);
    if (!initialised_) return unavailable("libnotify could not start");
    NotifyNotification* n = notify_notification_new(title.c_str(), text.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = notify_notification_show(n, &error);
    // Releases only our local object; a popup already sent stays with the daemon.
    g_object_unref(n);
    if (!shown) {
      // The message is copied before the error that owns it is freed; "refused" stands in when no
      // error was set.
      std::string why = error && error->message ? error->message : "refused";
      if (error) g_error_free(error);
      return unavailable(why);
    }
    return true;
  }

 private:
  // One flag covers all reasons, so only the first is logged, even if a later show fails for
  // another.
  bool unavailable(const std::string& why) {
    if (!warned_) engine::print("Notifications are not shown on this desktop (" + why + ")");
    warned_ = true;
    return false;
  }
  bool initialised_ = false;
  bool warned_ = false;
};
#else
class SilentPresenter : public NotificationPresenter {
 public:
  bool show(const std::string&, const std::string&) override {
    if (!warned_) engine::print("Notifications are not shown on this desktop (built without libnotify)");
    warned_ = true;
    return false;
  }

 private:
  bool warned_ = false;
};
#endif

}  // namespace

std::unique_ptr<NotificationPresenter> makeDesktopPresenter() {
#ifdef VOXA_HAVE_LIBNOTIFY
  return std::make_unique<LibnotifyPresenter>();
#else
  return std::make_unique<SilentPresenter>();
#endif
}

}  // namespace services::notifications
