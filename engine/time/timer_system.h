#pragma once
// The pending timers of one engine, kept in creation order.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle_table.h"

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
    std::shared_ptr<std::function<void()>> fn;
  };
  void kill(std::uint64_t id);

  HandleTable<Record> table_;
  std::vector<std::pair<double, std::uint64_t>> due_;  // scratch for step()
  bool stepping_ = false;
};

}  // namespace engine::internal
