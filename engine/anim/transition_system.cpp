#include "engine/anim/transition_system.h"

#include <algorithm>

#include "engine/anim/easing.h"

namespace engine::internal {
namespace {
// Frame times are sums of thirtieths of a second; allow for rounding.
constexpr double kEpsilonMs = 1e-6;
}  // namespace

transition::Handle TransitionSystem::start(const ObjectPtr& object, transition::Params p, double nowMs,
                                           std::uint64_t frame) {
  if (!object || object->isRemoved()) return {};
  Record r;
  r.target = object;
  r.raw = object.get();
  r.time = std::max(0.0, p.time);
  r.delay = std::max(0.0, p.delay);
  r.easing = p.easing;
  if (p.onComplete) r.onComplete = std::make_shared<std::function<void()>>(std::move(p.onComplete));
  const std::optional<float>* props[kPropCount] = {&p.x, &p.y, &p.alpha, &p.xScale, &p.yScale, &p.rotation, &p.width, &p.height};
  for (int i = 0; i < kPropCount; ++i) {
    if (*props[i]) {
      r.mask |= static_cast<std::uint8_t>(1u << i);
      r.to[i] = **props[i];
    }
  }
  r.anchorMs = nowMs;
  r.createdFrame = frame;
  // Without a delay the change starts from the values the object has now;
  // with one, from those it has when the delay runs out.
  if (r.delay <= 0) {
    capture(r, *object);
    r.started = true;
  }
  ++perObject_[object.get()];
  return {table_.add(std::move(r))};
}

void TransitionSystem::kill(std::uint64_t id) {
  Record* r = table_.find(id);
  if (!r) return;
  auto it = perObject_.find(r->raw);
  if (it != perObject_.end() && --it->second == 0) perObject_.erase(it);
  // Released after the record is gone: the callback's captures may reach
  // back into the transitions.
  auto onComplete = std::move(r->onComplete);
  table_.remove(id);
}

void TransitionSystem::cancel(std::uint64_t id) {
  kill(id);
  if (!stepping_) table_.compact(false);
}

void TransitionSystem::cancelObject(const Object* object) {
  if (!object || perObject_.find(object) == perObject_.end()) return;
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const auto& e = table_.at(i);
    if (e.id != 0 && e.record.raw == object) kill(e.id);
  }
  if (!stepping_) table_.compact(false);
}

void TransitionSystem::pause(std::uint64_t id, double nowMs) {
  Record* r = table_.find(id);
  if (!r || r->paused) return;
  r->pausedRunMs = nowMs - r->anchorMs;
  r->paused = true;
}

void TransitionSystem::resume(std::uint64_t id, double nowMs) {
  Record* r = table_.find(id);
  if (!r || !r->paused) return;
  r->anchorMs = nowMs - r->pausedRunMs;
  r->paused = false;
}

void TransitionSystem::pauseAll(double nowMs) {
  for (std::size_t i = 0; i < table_.size(); ++i)
    if (table_.at(i).id != 0) pause(table_.at(i).id, nowMs);
}

void TransitionSystem::resumeAll(double nowMs) {
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const std::uint64_t id = table_.at(i).id;
    if (id == 0) continue;
    Record& r = table_.at(i).record;
    // Paused transitions whose object went away are dropped here.
    ObjectPtr o = r.target.lock();
    if (!o || o->isRemoved()) {
      kill(id);
      continue;
    }
    if (r.paused) {
      r.anchorMs = nowMs - r.pausedRunMs;
      r.paused = false;
    }
  }
  if (!stepping_) table_.compact(false);
}

bool TransitionSystem::isActive(std::uint64_t id) const { return table_.find(id) != nullptr; }

void TransitionSystem::capture(Record& r, const Object& o) {
  const float values[kPropCount] = {o.x, o.y, o.alpha, o.xScale, o.yScale, o.rotation, o.width(), o.height()};
  for (int i = 0; i < kPropCount; ++i) r.from[i] = values[i];
}

void TransitionSystem::apply(const Record& r, Object& o, double eased) {
  if (!r.mask) return;
  auto value = [&](int i) { return static_cast<float>(r.from[i] + (r.to[i] - r.from[i]) * eased); };
  if (r.mask & (1u << X)) o.x = value(X);
  if (r.mask & (1u << Y)) o.y = value(Y);
  if (r.mask & (1u << Alpha)) o.alpha = value(Alpha);
  if (r.mask & (1u << XScale)) o.xScale = value(XScale);
  if (r.mask & (1u << YScale)) o.yScale = value(YScale);
  if (r.mask & (1u << Rotation)) o.rotation = value(Rotation);
  if (r.mask & (1u << Width)) o.setWidth(value(Width));
  if (r.mask & (1u << Height)) o.setHeight(value(Height));
}

void TransitionSystem::step(double nowMs, std::uint64_t frame) {
  if (stepping_) return;
  stepping_ = true;
  // Walk by index: callbacks may add records (and move the table's storage);
  // those come after `n` and first move in the next frame.
  for (std::size_t i = 0, n = table_.size(); i < n; ++i) {
    const std::uint64_t id = table_.at(i).id;
    if (id == 0) continue;
    Record& r = table_.at(i).record;
    if (r.paused || r.createdFrame == frame) continue;
    // expired() rather than lock(): no reference counting on the hot path;
    // nothing can destroy the object before the values are applied.
    if (r.target.expired() || r.raw->isRemoved()) {
      kill(id);
      continue;
    }
    Object* target = r.raw;
    const double t = (nowMs - r.anchorMs) - r.delay;
    if (t < -kEpsilonMs) continue;  // still waiting
    if (!r.started) {
      capture(r, *target);
      r.started = true;
    }
    const bool done = r.time <= 0 || t >= r.time - kEpsilonMs;
    const double fraction = done ? 1.0 : t / r.time;
    apply(r, *target, done ? 1.0 : transition::internal::easeInline(r.easing, fraction));
    if (!done) continue;
    auto onComplete = std::move(r.onComplete);
    kill(id);
    // `r` may dangle after this call: the callback can start transitions.
    if (onComplete && *onComplete) (*onComplete)();
  }
  stepping_ = false;
  table_.compact(true);
}

void TransitionSystem::clear() {
  perObject_.clear();
  table_.clear();
}

}  // namespace engine::internal
