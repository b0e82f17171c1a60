#include "engine/time/timer_system.h"

#include <algorithm>

#include "engine/core/ids.h"

namespace engine::internal {
namespace {
constexpr double kEpsilonMs = 1e-6;
}  // namespace

std::uint64_t TimerSystem::start(double delayMs, std::function<void()> fn, int iterations, double nowMs,
                                 std::uint64_t frame) {
  if (!fn) return 0;
  Record r;
  r.id = nextId();
  r.delayMs = std::max(0.0, delayMs);
  r.dueMs = nowMs + r.delayMs;
  r.remaining = iterations > 0 ? iterations : 0;
  r.armedFrame = frame;
  r.fn = std::make_shared<std::function<void()>>(std::move(fn));
  records_.push_back(std::move(r));
  ++alive_;
  return records_.back().id;
}

TimerSystem::Record* TimerSystem::find(std::uint64_t id) {
  auto it = std::lower_bound(records_.begin(), records_.end(), id, [](const Record& r, std::uint64_t v) { return r.id < v; });
  if (it == records_.end() || it->id != id || it->dead) return nullptr;
  return &*it;
}

const TimerSystem::Record* TimerSystem::find(std::uint64_t id) const {
  return const_cast<TimerSystem*>(this)->find(id);
}

void TimerSystem::kill(Record& r) {
  if (r.dead) return;
  r.dead = true;
  --alive_;
  ++dead_;
}

void TimerSystem::cancel(std::uint64_t id) {
  if (Record* r = find(id)) {
    kill(*r);
    r->fn.reset();
  }
  compact();
}

void TimerSystem::pause(std::uint64_t id, double nowMs) {
  Record* r = find(id);
  if (!r || r->paused) return;
  r->paused = true;
  r->leftMs = std::max(0.0, r->dueMs - nowMs);
}

void TimerSystem::resume(std::uint64_t id, double nowMs) {
  Record* r = find(id);
  if (!r || !r->paused) return;
  r->paused = false;
  r->dueMs = nowMs + r->leftMs;
}

bool TimerSystem::isActive(std::uint64_t id) const { return find(id) != nullptr; }

bool TimerSystem::isPaused(std::uint64_t id) const {
  const Record* r = find(id);
  return r && r->paused;
}

void TimerSystem::step(double nowMs, std::uint64_t frame) {
  if (stepping_) return;
  stepping_ = true;
  // A list of its own, so callbacks (which may arm timers) cannot disturb it.
  std::vector<std::pair<double, std::uint64_t>> due;
  due.swap(due_);
  due.clear();
  for (const Record& r : records_)
    if (!r.dead && !r.paused && r.armedFrame != frame && r.dueMs <= nowMs + kEpsilonMs) due.emplace_back(r.dueMs, r.id);
  std::sort(due.begin(), due.end());
  for (const auto& [when, id] : due) {
    Record* r = find(id);
    // Cancelled or paused by an earlier callback of this step.
    if (!r || r->paused) continue;
    auto fn = r->fn;
    if (r->remaining == 1) {
      kill(*r);
      r->fn.reset();
    } else {
      if (r->remaining > 1) --r->remaining;
      r->dueMs += r->delayMs;  // keeps a repeating timer's period exact
    }
    // `r` may dangle after this call: the callback can arm timers.
    if (fn && *fn) (*fn)();
  }
  due.swap(due_);  // keeps the capacity for the next step
  stepping_ = false;
  compact(true);
}

void TimerSystem::compact(bool force) {
  if (stepping_ || dead_ == 0) return;
  if (!force && dead_ * 2 < records_.size()) return;
  std::erase_if(records_, [](const Record& r) { return r.dead; });
  dead_ = 0;
}

void TimerSystem::clear() {
  auto old = std::move(records_);
  records_.clear();
  alive_ = dead_ = 0;
}

}  // namespace engine::internal
