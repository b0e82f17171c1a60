#include "engine/anim/transition_system.h"

#include <algorithm>

#include "engine/core/ids.h"

namespace engine::internal {
namespace {
// Frame times are sums of thirtieths of a second; allow for rounding.
constexpr double kEpsilonMs = 1e-6;
}  // namespace

transition::Handle TransitionSystem::start(const ObjectPtr& object, transition::Params p, double nowMs,
                                           std::uint64_t frame) {
  if (!object || object->isRemoved()) return {};
  Record r;
  r.id = nextId();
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
  r.lastTick = nowMs;
  r.createdFrame = frame;
  // Without a delay the change starts from the values the object has now;
  // with one, from those it has when the delay runs out.
  if (r.delay <= 0) {
    capture(r, *object);
    r.started = true;
  }
  records_.push_back(std::move(r));
  ++alive_;
  ++perObject_[object.get()];
  return {records_.back().id};
}

TransitionSystem::Record* TransitionSystem::find(std::uint64_t id) {
  auto it = std::lower_bound(records_.begin(), records_.end(), id, [](const Record& r, std::uint64_t v) { return r.id < v; });
  if (it == records_.end() || it->id != id || it->dead) return nullptr;
  return &*it;
}

const TransitionSystem::Record* TransitionSystem::find(std::uint64_t id) const {
  return const_cast<TransitionSystem*>(this)->find(id);
}

void TransitionSystem::kill(Record& r) {
  if (r.dead) return;
  r.dead = true;
  --alive_;
  ++dead_;
  auto it = perObject_.find(r.raw);
  if (it != perObject_.end() && --it->second == 0) perObject_.erase(it);
}

void TransitionSystem::cancel(std::uint64_t id) {
  if (Record* r = find(id)) {
    kill(*r);
    r->onComplete.reset();
  }
  compact();
}

void TransitionSystem::cancelObject(const Object* object) {
  if (!object || perObject_.find(object) == perObject_.end()) return;
  for (Record& r : records_) {
    if (!r.dead && r.raw == object) {
      kill(r);
      r.onComplete.reset();
    }
  }
  compact();
}

void TransitionSystem::pause(std::uint64_t id, double nowMs) {
  Record* r = find(id);
  if (!r || r->paused) return;
  r->elapsed += nowMs - r->lastTick;
  r->lastTick = nowMs;
  r->paused = true;
}

void TransitionSystem::resume(std::uint64_t id, double nowMs) {
  Record* r = find(id);
  if (!r || !r->paused) return;
  r->lastTick = nowMs;
  r->paused = false;
}

void TransitionSystem::pauseAll(double nowMs) {
  for (Record& r : records_)
    if (!r.dead) pause(r.id, nowMs);
}

void TransitionSystem::resumeAll(double nowMs) {
  for (Record& r : records_) {
    if (r.dead) continue;
    // Paused transitions whose object went away are dropped here.
    ObjectPtr o = r.target.lock();
    if (!o || o->isRemoved()) {
      kill(r);
      r.onComplete.reset();
      continue;
    }
    if (r.paused) {
      r.lastTick = nowMs;
      r.paused = false;
    }
  }
  compact();
}

bool TransitionSystem::isActive(std::uint64_t id) const { return find(id) != nullptr; }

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
  const std::uint64_t lastId = records_.empty() ? 0 : records_.back().id;
  // Walk by id: callbacks may append to (and reallocate) the vector.
  std::size_t i = 0;
  while (i < records_.size() && records_[i].id <= lastId) {
    Record& r = records_[i];
    ++i;
    if (r.dead || r.paused || r.createdFrame == frame) continue;
    r.elapsed += nowMs - r.lastTick;
    r.lastTick = nowMs;
    // expired() rather than lock(): no reference counting on the hot path;
    // nothing can destroy the object before the values are applied.
    if (r.target.expired() || r.raw->isRemoved()) {
      kill(r);
      r.onComplete.reset();
      continue;
    }
    Object* target = r.raw;
    const double t = r.elapsed - r.delay;
    if (t < -kEpsilonMs) continue;  // still waiting
    if (!r.started) {
      capture(r, *target);
      r.started = true;
    }
    const bool done = r.time <= 0 || t >= r.time - kEpsilonMs;
    const double fraction = done ? 1.0 : t / r.time;
    apply(r, *target, done ? 1.0 : transition::ease(r.easing, fraction));
    if (!done) continue;
    auto onComplete = std::move(r.onComplete);
    kill(r);
    // `r` may dangle after this call: the callback can start transitions.
    if (onComplete && *onComplete) (*onComplete)();
  }
  stepping_ = false;
  compact(true);
}

void TransitionSystem::compact(bool force) {
  if (stepping_ || dead_ == 0) return;
  // Between steps, dead records are only swept once they are the majority.
  if (!force && dead_ * 2 < records_.size()) return;
  std::erase_if(records_, [](const Record& r) { return r.dead; });
  dead_ = 0;
}

void TransitionSystem::clear() {
  auto old = std::move(records_);
  records_.clear();
  perObject_.clear();
  alive_ = dead_ = 0;
}

}  // namespace engine::internal
