#include "engine/time/timer_system.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine::internal {
namespace {
constexpr double kEpsilonMs = 1e-6;
}  // namespace

void TimerSystem::schedule(std::uint64_t id, Record& r) {
  r.serial = ++lastSerial_;
  due_.place({r.dueMs, id, r.serial});
}

void TimerSystem::rebuildIfMostlyStale() {
  if (due_.size() <= 2 * table_.liveCount() + 256) return;
  due_.clear();
  for (std::size_t i = 0, n = table_.size(); i < n; ++i) {
    const auto& e = table_.at(i);
    if (e.id != 0 && !e.record.paused) due_.place({e.record.dueMs, e.id, e.record.serial});
  }
}

std::uint64_t TimerSystem::start(double delayMs, std::function<void()> fn, int iterations, double nowMs,
                                 std::uint64_t frame) {
  if (!fn) return 0;
  Record r;
  r.delayMs = std::max(0.0, delayMs);
  r.dueMs = nowMs + r.delayMs;
  r.remaining = iterations > 0 ? iterations : 0;
  r.armedFrame = frame;
  const std::uint64_t id = table_.add(std::move(r));
  const std::size_t slot = HandleTable<Record>::slotOf(id);
  if (fns_.size() <= slot) fns_.resize(table_.slotCount());
  fns_[slot] = std::move(fn);
  schedule(id, *table_.find(id));
  rebuildIfMostlyStale();
  return id;
}

void TimerSystem::kill(std::uint64_t id) {
  Record* r = table_.find(id);
  if (!r) return;
  // The callback is released after the record is gone: its captures may
  // reach back into the timers.
  const auto fn = std::exchange(fns_[HandleTable<Record>::slotOf(id)], nullptr);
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
  // A list of its own, so callbacks (which may arm timers) cannot disturb it.
  // Everything due comes out of the wheel before any callback runs: a timer
  // that fires and is due again fires on a later step.
  std::vector<DueWheel::Entry> firing;
  firing.swap(firing_);
  firing.clear();
  due_.takeDue(nowMs + kEpsilonMs, firing);
  for (const DueWheel::Entry& d : firing) {
    Record* r = table_.find(d.id);
    // Cancelled, paused or moved since (by an earlier callback too).
    if (!r || r->serial != d.serial) continue;
    if (r->armedFrame == frame) {  // armed in this frame: the next at the earliest
      due_.place(d);
      continue;
    }
    const std::size_t slot = HandleTable<Record>::slotOf(d.id);
    auto fn = std::exchange(fns_[slot], nullptr);
    const bool last = r->remaining == 1;
    if (last) {
      table_.remove(d.id);
    } else {
      if (r->remaining > 1) --r->remaining;
      r->dueMs += r->delayMs;  // keeps a repeating timer's period exact
      schedule(d.id, *r);
    }
    // `r` may dangle after this call: the callback can arm timers.
    if (fn) fn();
    // Back to its timer, unless the callback cancelled it (its slot may be
    // another timer's by now; that one's id differs).
    if (!last && table_.find(d.id)) fns_[slot] = std::move(fn);
  }
  firing.swap(firing_);  // keeps the capacity for the next step
  stepping_ = false;
  table_.compact(true);
  rebuildIfMostlyStale();
}

void TimerSystem::clear() {
  table_.clear();
  due_.clear();
  // Their captures may reach back into the timers, so they go last.
  auto fns = std::move(fns_);
  fns_.clear();
}

}  // namespace engine::internal
