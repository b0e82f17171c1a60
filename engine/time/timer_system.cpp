#include "engine/time/timer_system.h"

#include <algorithm>

namespace engine::internal {
namespace {
constexpr double kEpsilonMs = 1e-6;
}  // namespace

std::uint64_t TimerSystem::start(double delayMs, std::function<void()> fn, int iterations, double nowMs,
                                 std::uint64_t frame) {
  if (!fn) return 0;
  Record r;
  r.delayMs = std::max(0.0, delayMs);
  r.dueMs = nowMs + r.delayMs;
  r.remaining = iterations > 0 ? iterations : 0;
  r.armedFrame = frame;
  r.fn = std::make_shared<std::function<void()>>(std::move(fn));
  return table_.add(std::move(r));
}

void TimerSystem::kill(std::uint64_t id) {
  Record* r = table_.find(id);
  if (!r) return;
  // The callback is released after the record is gone: its captures may
  // reach back into the timers.
  auto fn = std::move(r->fn);
  table_.remove(id);
  if (!stepping_) table_.compact(false);
}

void TimerSystem::cancel(std::uint64_t id) { kill(id); }

void TimerSystem::pause(std::uint64_t id, double nowMs) {
  Record* r = table_.find(id);
  if (!r || r->paused) return;
  r->paused = true;
  r->leftMs = std::max(0.0, r->dueMs - nowMs);
}

void TimerSystem::resume(std::uint64_t id, double nowMs) {
  Record* r = table_.find(id);
  if (!r || !r->paused) return;
  r->paused = false;
  r->dueMs = nowMs + r->leftMs;
}

bool TimerSystem::isActive(std::uint64_t id) const { return table_.find(id) != nullptr; }

bool TimerSystem::isPaused(std::uint64_t id) const {
  const Record* r = table_.find(id);
  return r && r->paused;
}

void TimerSystem::step(double nowMs, std::uint64_t frame) {
  if (stepping_) return;
  stepping_ = true;
  // A list of its own, so callbacks (which may arm timers) cannot disturb it.
  std::vector<std::pair<double, std::uint64_t>> due;
  due.swap(due_);
  due.clear();
  const double limit = nowMs + kEpsilonMs;
  for (std::size_t i = 0, n = table_.size(); i < n; ++i) {
    const auto& e = table_.at(i);
    const Record& r = e.record;
    if (e.id != 0 && r.dueMs <= limit && !r.paused && r.armedFrame != frame) due.emplace_back(r.dueMs, e.id);
  }
  std::sort(due.begin(), due.end());
  for (const auto& [when, id] : due) {
    Record* r = table_.find(id);
    // Cancelled or paused by an earlier callback of this step.
    if (!r || r->paused) continue;
    std::shared_ptr<std::function<void()>> fn;
    if (r->remaining == 1) {
      fn = std::move(r->fn);
      table_.remove(id);
    } else {
      fn = r->fn;
      if (r->remaining > 1) --r->remaining;
      r->dueMs += r->delayMs;  // keeps a repeating timer's period exact
    }
    // `r` may dangle after this call: the callback can arm timers.
    if (fn && *fn) (*fn)();
  }
  due.swap(due_);  // keeps the capacity for the next step
  stepping_ = false;
  table_.compact(true);
}

void TimerSystem::clear() { table_.clear(); }

}  // namespace engine::internal
