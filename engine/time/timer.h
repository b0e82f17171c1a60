#pragma once
// Timers call a function after a delay, once or a number of times. A timer
// armed inside a callback fires on a later frame at the earliest.
#include <cstdint>
#include <functional>

namespace engine::timer {

struct Handle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const Handle&, const Handle&) = default;
};

// iterations: how many times to fire; 0 (or less) fires until cancelled.
Handle after(double ms, std::function<void()> fn, int iterations = 1);
// Every call on a fired-out, cancelled or unknown handle does nothing.
void cancel(Handle handle);
void pause(Handle handle);   // keeps the time left
void resume(Handle handle);
bool isActive(Handle handle);  // pending or paused
bool isPaused(Handle handle);
std::size_t activeCount();

}  // namespace engine::timer
