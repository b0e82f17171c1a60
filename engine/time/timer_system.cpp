#include "engine/time/timer_system.h"

#include <algorithm>

namespace engine::internal {
namespace {
constexpr double kEpsilonMs = 1e-6;

// The heap's order: the later entry sinks; equal times go oldest first.
bool later(const auto& a, const auto& b) { return a.dueMs > b.dueMs || (a.dueMs == b.dueMs && a.id > b.id); }
}  // namespace

void TimerSystem::schedule(std::uint64_t id, Record& r) {
  r.serial = ++lastSerial_;
  heap_.push_back({r.dueMs, id, r.serial});
  std::push_heap(heap_.begin(), heap_.end(), later<Due, Due>);
}

void TimerSystem::rebuildHeapIfMostlyStale() {
  if (heap_.size() <= 2 * table_.liveCount() + 256) return;
  heap_.clear();
  for (std::size_t i = 0, n = table_.size(); i < n; ++i) {
    auto& e = table_.at(i);
    if (e.id != 0 && !e.record.paused) heap_.push_back({e.record.dueMs, e.id, e.record.serial});
  }
  std::make_heap(heap_.begin(), heap_.end(), later<Due, Due>);
}

std::uint64_t TimerSystem::start(double delayMs, std::function<void()> fn, int iterations, double nowMs,
                                 std::uint64_t frame) {
  if (!fn) return 0;
  Record r;
  r.delayMs = std::max(0.0, delayMs);
  r.dueMs = nowMs + r.delayMs;
  r.remaining = iterations > 0 ? iterations : 0;
  r.armedFrame = frame;
  r.fn = std::make_shared<std::function<void()>>(std::move(fn));
  const std::uint64_t id = table_.add(std::move(r));
  schedule(id, *table_.find(id));
  rebuildHeapIfMostlyStale();
  return id;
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
  r->serial = 0;
  r->leftMs = std::max(0.0, r->dueMs - nowMs);
}

void TimerSystem::resume(std::uint64_t id, double nowMs) {
  Record* r = table_.find(id);
  if (!r || !r->paused) return;
  r->paused = false;
  r->dueMs = nowMs + r->leftMs;
  schedule(id, *r);
}

bool TimerSystem::isActive(std::uint64_t id) const { return table_.find(id) != nullptr; }

bool TimerSystem::isPaused(std::uint64_t id) const {
  const Record* r = table_.find(id);
  return r && r->paused;
}

void TimerSystem::step(double nowMs, std::uint64_t frame) {
  if (stepping_) return;
  stepping_ = true;
  // Lists of their own, so callbacks (which may arm timers) cannot disturb them.
  std::vector<Due> due, deferred;
  due.swap(due_);
  deferred.swap(deferred_);
  due.clear();
  deferred.clear();
  // Everything due, earliest first, taken off the heap before any callback
  // runs: a timer that fires and is due again fires on a later step.
  const double limit = nowMs + kEpsilonMs;
  while (!heap_.empty() && heap_.front().dueMs <= limit) {
    std::pop_heap(heap_.begin(), heap_.end(), later<Due, Due>);
    const Due d = heap_.back();
    heap_.pop_back();
    const Record* r = table_.find(d.id);
    if (!r || r->serial != d.serial) continue;  // cancelled, paused or moved since
    (r->armedFrame == frame ? deferred : due).push_back(d);
  }
  // Armed in this frame: due on the next one at the earliest.
  for (const Due& d : deferred) {
    heap_.push_back(d);
    std::push_heap(heap_.begin(), heap_.end(), later<Due, Due>);
  }
  for (const Due& d : due) {
    Record* r = table_.find(d.id);
    // Cancelled or paused by an earlier callback of this step.
    if (!r || r->paused) continue;
    std::shared_ptr<std::function<void()>> fn;
    if (r->remaining == 1) {
      fn = std::move(r->fn);
      table_.remove(d.id);
    } else {
      fn = r->fn;
      if (r->remaining > 1) --r->remaining;
      r->dueMs += r->delayMs;  // keeps a repeating timer's period exact
      schedule(d.id, *r);
    }
    // `r` may dangle after this call: the callback can arm timers.
    if (fn && *fn) (*fn)();
  }
  due.swap(due_);  // keeps the capacity for the next step
  deferred.swap(deferred_);
  stepping_ = false;
  table_.compact(true);
  rebuildHeapIfMostlyStale();
}

void TimerSystem::clear() {
  table_.clear();
  heap_.clear();
}

}  // namespace engine::internal
