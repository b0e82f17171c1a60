#include "engine/anim/transition_system.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "engine/anim/easing.h"

namespace engine::internal {
namespace {
// Frame times are sums of thirtieths of a second; allow for rounding.
constexpr double kEpsilonMs = 1e-6;
// Removed records stay in place until this many of every 16 have gathered:
// dropping them moves every record after the first gap, too dear to do on
// every frame in which a few transitions end.
constexpr std::size_t kSlackSixteenths = 1;
}  // namespace

transition::Handle TransitionSystem::start(const ObjectPtr& object, transition::Params p, double nowMs,
                                           std::uint64_t frame) {
  if (!object || object->isRemoved()) return {};
  // An object moved by another engine's transitions leaves them behind.
  if (object->transitions_ && object->transitions_ != this) object->transitions_->cancelObject(object.get());
  Record r;
  r.target = object.get();
  r.time = std::max(0.0, p.time);
  r.perMs = r.time > 0 ? 1 / r.time : 0;
  r.easing = p.easing;
  const std::optional<float>* props[kPropCount] = {&p.x, &p.y, &p.alpha, &p.xScale, &p.yScale, &p.rotation, &p.width, &p.height};
  for (int i = 0; i < kPropCount; ++i) {
    if (*props[i]) {
      r.mask |= static_cast<std::uint8_t>(1u << i);
      r.to[i] = **props[i];
    }
  }
  const double delay = std::max(0.0, p.delay);
  r.clockMs = nowMs + delay;
  r.createdFrame = static_cast<std::uint32_t>(frame);
  // Without a delay the change starts from the values the object has now;
  // with one, from those it has when the delay runs out.
  if (delay <= 0) {
    capture(r, *object);
    r.started = true;
  }
  object->transitions_ = this;
  ++object->transitionCount_;
  const std::uint64_t id = table_.add(std::move(r));
  const std::size_t slot = HandleTable<Record>::slotOf(id);
  if (onComplete_.size() <= slot) onComplete_.resize(table_.slotCount());
  onComplete_[slot] = std::move(p.onComplete);
  return {id};
}

std::function<void()> TransitionSystem::takeOnComplete(std::uint64_t id) {
  return std::exchange(onComplete_[HandleTable<Record>::slotOf(id)], nullptr);
}

void TransitionSystem::kill(std::uint64_t id) {
  Record* r = table_.find(id);
  if (!r) return;
  Object& target = *r->target;
  if (--target.transitionCount_ == 0) target.transitions_ = nullptr;
  // Released after the record is gone: the callback's captures may reach
  // back into the transitions.
  const auto onComplete = takeOnComplete(id);
  table_.remove(id);
}

void TransitionSystem::compactUnlessWalking() {
  if (walks_ == 0) table_.compactOver(table_.size() * kSlackSixteenths / 16);
}

void TransitionSystem::cancel(std::uint64_t id) {
  kill(id);
  compactUnlessWalking();
}

void TransitionSystem::cancelObject(const Object* object) {
  if (!object || object->transitions_ != this) return;
  ++walks_;
  for (std::size_t i = 0; i < table_.size() && object->transitionCount_ > 0; ++i) {
    const auto& e = table_.at(i);
    if (e.id != 0 && e.record.target == object) kill(e.id);
  }
  --walks_;
  compactUnlessWalking();
}

void TransitionSystem::pause(std::uint64_t id, double nowMs) {
  Record* r = table_.find(id);
  if (!r || r->paused) return;
  r->clockMs = nowMs - r->clockMs;
  r->paused = true;
}

void TransitionSystem::resume(std::uint64_t id, double nowMs) {
  Record* r = table_.find(id);
  if (!r || !r->paused) return;
  r->clockMs = nowMs - r->clockMs;
  r->paused = false;
}

void TransitionSystem::pauseAll(double nowMs) {
  for (std::size_t i = 0; i < table_.size(); ++i)
    if (table_.at(i).id != 0) pause(table_.at(i).id, nowMs);
}

void TransitionSystem::resumeAll(double nowMs) {
  ++walks_;
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const std::uint64_t id = table_.at(i).id;
    if (id == 0) continue;
    Record& r = table_.at(i).record;
    // Paused transitions whose object was taken off the screen are dropped
    // here (removal cancels them; this is the net under it).
    if (r.target->isRemoved()) {
      kill(id);
      continue;
    }
    if (r.paused) {
      r.clockMs = nowMs - r.clockMs;
      r.paused = false;
    }
  }
  --walks_;
  compactUnlessWalking();
}

bool TransitionSystem::isActive(std::uint64_t id) const { return table_.find(id) != nullptr; }

void TransitionSystem::capture(Record& r, const Object& o) {
  // Only what moves: the sizes are asked of the object (text and sprites
  // measure theirs).
  if (r.mask & (1u << X)) r.from[X] = o.x;
  if (r.mask & (1u << Y)) r.from[Y] = o.y;
  if (r.mask & (1u << Alpha)) r.from[Alpha] = o.alpha;
  if (r.mask & (1u << XScale)) r.from[XScale] = o.xScale;
  if (r.mask & (1u << YScale)) r.from[YScale] = o.yScale;
  if (r.mask & (1u << Rotation)) r.from[Rotation] = o.rotation;
  if (r.mask & (1u << Width)) r.from[Width] = o.width();
  if (r.mask & (1u << Height)) r.from[Height] = o.height();
}

inline void TransitionSystem::apply(const Record& r, Object& o, double eased) {
  // The plain properties by their bits, lowest first; the sizes go through
  // their setters (text and sprites size themselves).
  static constexpr float Object::*kFields[] = {&Object::x, &Object::y, &Object::alpha, &Object::xScale,
                                              &Object::yScale, &Object::rotation};
  auto value = [&](int i) { return static_cast<float>(r.from[i] + (r.to[i] - r.from[i]) * eased); };
  constexpr unsigned kSizes = (1u << Width) | (1u << Height);
  for (unsigned m = r.mask & ~kSizes; m != 0; m &= m - 1) {
    const int i = std::countr_zero(m);
    o.*kFields[i] = value(i);
  }
  if (r.mask & kSizes) [[unlikely]] {
    if (r.mask & (1u << Width)) o.setWidth(value(Width));
    if (r.mask & (1u << Height)) o.setHeight(value(Height));
  }
}

void TransitionSystem::step(double nowMs, std::uint64_t frame) {
  if (stepping_) return;
  stepping_ = true;
  ++walks_;
  const auto thisFrame = static_cast<std::uint32_t>(frame);
  // Walk by index: callbacks may add records (and move the table's storage);
  // those come after `n` and first move in the next frame.
  for (std::size_t i = 0, n = table_.size(); i < n; ++i) {
    const std::uint64_t id = table_.at(i).id;
    if (id == 0) continue;
    Record& r = table_.at(i).record;
    // Most transitions are under way and stay so: the fewest tests for them.
    // (One that has begun its change is past its delay.)
    if (r.started && !r.paused && r.createdFrame != thisFrame) [[likely]] {
      const double t = nowMs - r.clockMs;
      if (t < r.time - kEpsilonMs) {
        apply(r, *r.target, transition::internal::easeWithin(r.easing, t * r.perMs));
        continue;
      }
    }
    if (r.paused || r.createdFrame == thisFrame) continue;
    const double t = nowMs - r.clockMs;
    if (t < -kEpsilonMs) continue;  // still waiting
    Object& target = *r.target;
    if (!r.started) {
      capture(r, target);
      r.started = true;
    }
    const bool done = r.time <= 0 || t >= r.time - kEpsilonMs;
    apply(r, target, done ? 1.0 : transition::internal::easeWithin(r.easing, t * r.perMs));
    if (!done) continue;
    const auto onComplete = takeOnComplete(id);
    kill(id);
    // `r` may dangle after this call: the callback can start transitions.
    if (onComplete) onComplete();
  }
  --walks_;
  stepping_ = false;
  compactUnlessWalking();
}

void TransitionSystem::clear() {
  // Every record's object is alive (its going would have cancelled it).
  for (std::size_t i = 0; i < table_.size(); ++i) {
    const auto& e = table_.at(i);
    if (e.id == 0) continue;
    e.record.target->transitionCount_ = 0;
    e.record.target->transitions_ = nullptr;
  }
  table_.clear();
  // Their captures may reach back into the transitions, so they go last.
  auto callbacks = std::move(onComplete_);
  onComplete_.clear();
}

}  // namespace engine::internal
