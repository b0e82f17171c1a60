#include "services/notifications/desktop_presenter.h"

#include "engine/core/log.h"
#include "engine/platform/shared_library.h"

#ifdef VOXA_HAVE_LIBNOTIFY
#include <dlfcn.h>
#include <libnotify/notify.h>

#include <mutex>
#endif

namespace services::notifications {
namespace {

#ifdef VOXA_HAVE_LIBNOTIFY
constexpr const char* kDaemonName = "org.freedesktop.Notifications";
// Applies to each of the two bus queries separately, so together they can hold the caller for
// about two seconds.
constexpr int kBusTimeoutMs = 1000;

// libnotify (with the GIO and picture libraries it brings) is opened at the
// first notification rather than at the program's start, which it would slow
// by milliseconds; without it notifications are not shown and nothing fails.
struct NotifyLibrary {
  gboolean (*init)(const char*);
  void (*uninit)();
  NotifyNotification* (*notificationNew)(const char*, const char*, const char*);
  gboolean (*notificationShow)(NotifyNotification*, GError**);
  GDBusConnection* (*busGetSync)(GBusType, GCancellable*, GError**);
  GVariant* (*connectionCallSync)(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                                  const GVariantType*, GDBusCallFlags, gint, GCancellable*, GError**);
};

using engine::platform::bindSymbol;

// Opened once; null when it cannot be (the reason in `why`).
const NotifyLibrary* notifyLibrary(std::string& why) {
  static NotifyLibrary lib{};
  static const NotifyLibrary* opened = nullptr;
  static std::string failure;
  static std::once_flag once;
  std::call_once(once, [] {
    void* handle = ::dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* error = ::dlerror();
      failure = std::string("libnotify could not be opened: ") + (error ? error : "unknown");
      return;
    }
    // The two bus calls come from GIO, which libnotify loads.
    if (bindSymbol(handle, "notify_init", lib.init) && bindSymbol(handle, "notify_uninit", lib.uninit) &&
        bindSymbol(handle, "notify_notification_new", lib.notificationNew) &&
        bindSymbol(handle, "notify_notification_show", lib.notificationShow) &&
        bindSymbol(handle, "g_bus_get_sync", lib.busGetSync) &&
        bindSymbol(handle, "g_dbus_connection_call_sync", lib.connectionCallSync)) {
      opened = &lib;  // kept open for the rest of the run
    } else {
      failure = "the libnotify found lacks a function the game uses";
      ::dlclose(handle);
    }
  });
  why = failure;
  return opened;
}

// Whether a notification daemon owns its bus name or can be started for it.
// Asked before every show, so that a session without one never makes libnotify
// wait for a daemon that will not come.
bool daemonAvailable(const NotifyLibrary& lib) {
  GError* error = nullptr;
  GDBusConnection* bus = lib.busGetSync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    if (error) g_error_free(error);
    return false;
  }
  bool available = false;
  GVariant* owned = lib.connectionCallSync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", kDaemonName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, kBusTimeoutMs, nullptr,
      nullptr);
  if (owned) {
    gboolean has = FALSE;
    g_variant_get(owned, "(b)", &has);
    available = has;
    g_variant_unref(owned);
  }
  if (!available) {
    GVariant* names = lib.connectionCallSync(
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
    if (initialised_) lib_->uninit();
  }

  bool show(const std::string& title, const std::string& text) override {
    if (!lib_) {
      std::string why;
      lib_ = notifyLibrary(why);
      if (!lib_) return unavailable(why);
    }
    if (!daemonAvailable(*lib_)) return unavailable("no notification daemon");
    if (!initialised_) initialised_ = lib_->init(kNotificationTitle);
    if (!initialised_) return unavailable("libnotify could not start");
    NotifyNotification* n = lib_->notificationNew(title.c_str(), text.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = lib_->notificationShow(n, &error);
    g_object_unref(n);
    if (!shown) {
      std::string why = error && error->message ? error->message : "refused";
      if (error) g_error_free(error);
      return unavailable(why);
    }
    return true;
  }

 private:
  bool unavailable(const std::string& why) {
    if (!warned_) engine::print("Notifications are not shown on this desktop (" + why + ")");
    warned_ = true;
    return false;
  }
  const NotifyLibrary* lib_ = nullptr;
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
