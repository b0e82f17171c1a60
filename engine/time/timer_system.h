#pragma once
// The pending timers of one engine, kept in creation order, with a wheel of
// when each is due so that a frame looks only at the timers it fires.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle_table.h"
#include "engine/time/due_wheel.h"

namespace engine::internal {

class TimerSystem {
 public:
  // `frame` is the frame under way; a timer never fires in the frame that armed it.
  std::uint64_t start(double delayMs, std::function<void()> fn, int iterations, double nowMs, std::uint64_t frame);
  void cancel(std::uint64_t id);
  void pause(std::uint64_t id, double nowMs);
  void resume(std::uint64_t id, double nowMs);
  bool isActive(std::uint64_t id) const;
  bool isPaused(std::uint64_t id) const;
  std::size_t activeCount() const { return table_.liveCount(); }
  // Fires the timers that are due and that existed when the step began,
  // earliest first; each fires at most once a step.
  void step(double nowMs, std::uint64_t frame);
  void clear();

 private:
  struct Record {
    double dueMs = 0;
    double delayMs = 0;
    int remaining = 1;  // 0 = until cancelled
    bool paused = false;
    double leftMs = 0;  // time left while paused
    std::uint64_t armedFrame = 0;
    std::uint64_t serial = 0;  // of its entry in the wheel; 0 while paused
  };
  // A timer's entry in the wheel is not taken out when the timer is
  // cancelled, paused or moved: an entry counts only while its timer is live
  // and holds the same serial. Stale ones are dropped as their time comes
  // (or all at once when they outnumber the live ones).
  void kill(std::uint64_t id);
  void schedule(std::uint64_t id, Record& r);
  void rebuildIfMostlyStale();

  HandleTable<Record> table_;
  // Each timer's function, by its slot. A firing one is moved out while it
  // runs (it may cancel its own timer, or arm others and so move this list)
  // and put back after if its timer is still there.
  std::vector<std::function<void()>> fns_;
  DueWheel due_;
  std::uint64_t lastSerial_ = 0;
  std::vector<DueWheel::Entry> firing_;  // scratch for step()
  bool stepping_ = false;
};

}  // namespace engine::internal
