/*
 * Gathers input between frames and hands it to listeners when deliver runs. A touch goes to its
 * focused object, or else down the hit list until a listener takes it, and last to the screen-wide
 * listeners. State is kept per touch id until the touch ends or is cancelled. A touch that ends
 * near its start is then offered as a tap to objects that were candidates when it began.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <cmath>

#include "engine/input/hit_test.h"
#include "engine/native/native.h"
#include "engine/platform/platform.h"

namespace engine::internal {

void InputSystem::queueTouch(TouchPhase phase, float x, float y, std::uint64_t touchId) {
  Queued q;
  q.kind = Queued::Kind::Touch;
  q.touchPhase = phase;
  q.x = x;
  q.y = y;
  q.touchId = touchId;
  queue_.push_back(std::move(q));
}

void InputSystem::queueKey(const std::string& keyName, KeyPhase phase) {
  Queued q;
  q.kind = Queued::Kind::Key;
  q.text = keyName;
  q.keyPhase = phase;
  queue_.push_back(std::move(q));
}

void InputSystem::queueSystemEvent(SystemEventType type) {
  Queued q;
  q.kind = Queued::Kind::System;
  q.systemType = type;
  queue_.push_back(std::move(q));
}

void InputSystem::queueAccelerometer(const AccelerometerEvent& sample) {
  Queued q;
  q.kind = Queued::Kind::Accelerometer;
  q.sample = sample;
  queue_.push_back(std::move(q));
}

// Kept apart from queue_ so that deliver can spread the samples over frames instead of sending all
// of them at once. The first one has xInstant 1.5, xGravity 0.75 and isShake set.
void InputSystem::queueShake() {
  // A hand swung left and right, dying away: three strong swings one way and
  // three the other, one sample a frame.
  static constexpr double kSwing[kShakeSamples] = {1.5, -1.2, 0.9, -0.6, 0.3, -0.1};
  for (int i = 0; i < kShakeSamples; ++i) {
    AccelerometerEvent e;
    e.xInstant = kSwing[i];
    e.xGravity = kSwing[i] * 0.5;
    e.yGravity = -1;
    e.isShake = i == 0;
    e.deltaTime = 1.0 / kFramesPerSecond;
    shakeBurst_.push_back(e);
  }
}

void InputSystem::queueText(const std::string& utf8) {
  Queued q;
  q.kind = Queued::Kind::Text;
  q.text = utf8;
  queue_.push_back(std::move(q));
}

// Ends up in the native text handling, not with the key listeners as queueKey's events do.
void InputSystem::queueTextKey(const std::string& keyName) {
  Queued q;
  q.kind = Queued::Kind::TextKey;
  q.text = keyName;
  queue_.push_back(std::move(q));
}

void InputSystem::deliver(double nowMs) {
  // Input queued while this runs waits for the next frame.
  std::vector<Queued> batch;
  batch.swap(queue_);
  for (const Queued& q : batch) {
    switch (q.kind) {
      case Queued::Kind::Touch: deliverTouch(q, nowMs); break;
      case Queued::Kind::Key: deliverKey(q); break;
      case Queued::Kind::System: {
        const SystemEvent e{q.systemType};
        // Set before the listeners run, so they already see the new state. ApplicationExit leaves
        // the flag alone.
        if (q.systemType == SystemEventType::ApplicationSuspend) suspended = true;
        if (q.systemType == SystemEventType::ApplicationResume || q.systemType == SystemEventType::ApplicationStart ||
            q.systemType == SystemEventType::ApplicationOpen)
          suspended = false;
        system.dispatchAll([&](SystemListener& fn) { fn(e); });
        break;
      }
      case Queued::Kind::Accelerometer:
        accelerometer.dispatchAll([&](AccelerometerListener& fn) { fn(q.sample); });
        break;
      case Queued::Kind::Text: native::internal::onTypedText(q.text); break;
      case Queued::Kind::TextKey: native::internal::onTextKey(q.text); break;
    }
  }
  if (!shakeBurst_.empty()) {
    // Copied and popped first, so a listener that queues another shake cannot disturb it. Two
    // shakes queued together take 12 calls, as each call sends one sample.
    const AccelerometerEvent e = shakeBurst_.front();
    shakeBurst_.pop_front();
    accelerometer.dispatchAll([&](AccelerometerListener& fn) { fn(e); });
  }
}

void InputSystem::deliverKey(const Queued& q) {
  // A focused text field owns the keyboard.
  if (native::internal::fieldHasKeyboard()) return;
  const KeyEvent e{q.text, q.keyPhase};
  const bool consumed = keys.dispatchUntil([&](KeyListener& fn) { return fn(e); });
  // An Android device closes the app on a back key nobody took.
  if (!consumed && e.keyName == "back" && e.phase == KeyPhase::Down && platform::platformName() == "Android")
    platform::requestExit();
}

bool InputSystem::callTouchListeners(const ObjectPtr& object, TouchEvent& event) {
  if (!object || object->isRemoved() || !object->hasTouchListener()) return false;
  event.target = object;
  // A copy, because a listener may add or remove others while the loop runs; ones added now wait
  // for the next event.
  const auto snapshot = object->touchListeners();
  for (const auto& entry : snapshot) {
    if (object->isRemoved()) return false;
    const auto& live = object->touchListeners();
    // Removed by an earlier listener of this dispatch: not called.
    if (std::none_of(live.begin(), live.end(), [&](const auto& e) { return e.id == entry.id; })) continue;
    if (entry.fn(event)) return true;
  }
  return false;
}

void InputSystem::deliverTouch(const Queued& q, double nowMs) {
  TouchState& state = touches_[q.touchId];
  // A touch whose Began was never seen starts at its first event. Any focus is kept, as it may
  // have been requested before the touch began.
  if (q.touchPhase == TouchPhase::Began || !state.began) {
    state.began = true;
    state.xStart = q.x;
    state.yStart = q.y;
    state.tapCandidates.clear();
  }
  TouchEvent event;
  event.phase = q.touchPhase;
  event.x = q.x;
  event.y = q.y;
  event.xStart = state.xStart;
  event.yStart = state.yStart;
  event.touchId = q.touchId;

  std::vector<ObjectPtr> hits = hitsAt(q.x, q.y);
  // Taps may only reach objects down to the one that takes the touch: what
  // lies under a taker (a modal alert's backdrop, a panel) sees no tap.
  std::size_t tapDepth = hits.size();

  ObjectPtr focus = state.focus.lock();
  // A focus on this touch id wins over one on every touch.
  if (!focus) focus = focusAll_.lock();
  // A removed object loses its focus and the event falls through to the ordinary hits.
  if (focus && focus->isRemoved()) {
    state.focus.reset();
    if (focusAll_.lock() == focus) focusAll_.reset();
    focus.reset();
  }

  if (focus) {
    // The rest of a focused touch goes to its object alone.
    callTouchListeners(focus, event);
  } else {
    bool taken = false;
    for (std::size_t i = 0; i < hits.size(); ++i) {
      if (callTouchListeners(hits[i], event)) {
        taken = true;
        // With hits[1] as the taker the depth is 2: it and hits[0] above it stay tap candidates.
        tapDepth = i + 1;
        break;
      }
    }
    if (!taken) {
      // callTouchListeners may have left the last object it tried in target.
      event.target.reset();
      touch.dispatchUntil([&](TouchListener& fn) { return fn(event); });
    }
  }

  if (q.touchPhase == TouchPhase::Began) {
    // Listeners may have touched the map: look the state up again.
    TouchState& began = touches_[q.touchId];
    began.tapCandidates.clear();
    for (std::size_t i = 0; i < tapDepth; ++i)
      if (hits[i]->hasTapListener()) began.tapCandidates.push_back(hits[i]);
  }

  if (q.touchPhase == TouchPhase::Ended || q.touchPhase == TouchPhase::Cancelled) {
    // `state` may have been invalidated by listeners touching the map; look again.
    auto it = touches_.find(q.touchId);
    if (it != touches_.end()) {
      const TouchState ended = std::move(it->second);
      touches_.erase(it);
      focusAll_.reset();
      if (q.touchPhase == TouchPhase::Ended) deliverTap(ended, q.x, q.y, nowMs);
    }
  }
}

void InputSystem::deliverTap(const TouchState& state, float x, float y, double nowMs) {
  if (state.tapCandidates.empty()) return;
  // Only the end points count: an offset of 6 and 8 is exactly 10 and still a tap, even if the
  // touch strayed farther in between.
  if (std::hypot(x - state.xStart, y - state.yStart) > kTapSlop) return;
  for (const ObjectPtr& o : hitsAt(x, y)) {
    if (o->isRemoved() || !o->hasTapListener()) continue;
    // An object must be hit at both ends, so one that slid under the finger meanwhile gets no tap.
    const bool beganHere = std::any_of(state.tapCandidates.begin(), state.tapCandidates.end(),
                                       [&](const std::weak_ptr<Object>& w) { return w.lock() == o; });
    if (!beganHere) continue;
    // The time runs from the previous tap, not the first: taps on one object alone at 0, 250 and
    // 500 ms count 1, 2, 3.
    const bool repeat = lastTapTarget_.lock() == o && nowMs - lastTapMs_ <= kMultiTapMs &&
                        std::hypot(x - lastTapX_, y - lastTapY_) <= 2 * kTapSlop;
    lastTapCount_ = repeat ? lastTapCount_ + 1 : 1;
    lastTapTarget_ = o;
    lastTapMs_ = nowMs;
    lastTapX_ = x;
    lastTapY_ = y;
    TapEvent e{x, y, lastTapCount_, o};
    const auto snapshot = o->tapListeners();
    for (const auto& entry : snapshot) {
      // Once a listener removes the object, the tap ends and nothing beneath gets it.
      if (o->isRemoved()) return;
      const auto& live = o->tapListeners();
      if (std::none_of(live.begin(), live.end(), [&](const auto& l) { return l.id == entry.id; })) continue;
      if (entry.fn(e)) return;
    }
  }
}

// Id 0 stands for every touch, and null with it also drops the focus of each single touch. Another
// id may create its state before the touch's first event.
void InputSystem::setFocus(const ObjectPtr& object, std::uint64_t touchId) {
  if (touchId == 0) {
    focusAll_ = object;
    if (!object)
      for (auto& [id, st] : touches_) st.focus.reset();
    return;
  }
  touches_[touchId].focus = object;
}

// Frame listeners are left out of the count.
std::size_t InputSystem::runtimeListenerCount() const {
  return keys.size() + system.size() + accelerometer.size() + touch.size();
}

bool InputSystem::removeRuntimeListener(ListenerId id) {
  return frame.remove(id) || keys.remove(id) || system.remove(id) || accelerometer.remove(id) || touch.remove(id);
}

void InputSystem::clear() {
  frame.clear();
  keys.clear();
  system.clear();
  accelerometer.clear();
  touch.clear();
  queue_.clear();
  shakeBurst_.clear();
  touches_.clear();
  focusAll_.reset();
  // Enough to restart tap counting: an empty pointer matches no object, so the next tap counts 1.
  lastTapTarget_.reset();
}

}  // namespace engine::internal
