#pragma once
// Bounds how long one step of the online client may block.
//
// libstrophe runs a TLS handshake to its end inside the single step that
// starts it, so a server that goes silent half-way through would freeze the
// game's frame for as long as it stays silent. While a step runs the
// watchdog is armed; if the step outlasts the limit, the watchdog shuts the
// connection's socket down, the handshake fails at once, and the client's
// usual retry takes over. A normal step returns long before the limit and
// costs two uncontended lock operations.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace services::online {

class StepWatchdog {
 public:
  explicit StepWatchdog(std::chrono::milliseconds limit);
  ~StepWatchdog();
  StepWatchdog(const StepWatchdog&) = delete;
  StepWatchdog& operator=(const StepWatchdog&) = delete;

  // The socket to cut: the newest one the connection made (-1: none).
  void watch(int fd);
  int watched() const;
  // Between arm() and disarm() the limit runs.
  void arm();
  void disarm();
  // How many times a step outlasted the limit and its socket was cut.
  std::uint64_t cuts() const;

  // While a Guard stands, the sockets the library makes on this thread are
  // watched by `dog` (libstrophe's socket callback carries no user data).
  class Guard {
   public:
    explicit Guard(StepWatchdog& dog);
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    StepWatchdog* previous_;
  };
  // Hands a socket the library just made to the watchdog of the Guard in
  // force on this thread (none: nothing happens).
  static void socketMade(int fd);

 private:
  void run();

  const std::chrono::milliseconds limit_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::chrono::steady_clock::time_point> deadline_;
  int fd_ = -1;
  bool stopping_ = false;
  std::uint64_t cuts_ = 0;
  std::thread thread_;
};

}  // namespace services::online
