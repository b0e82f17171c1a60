#pragma once
// Input of one engine: the runtime listeners, the queue that backends and
// tests fill between frames, and touch dispatch with focus and taps.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/listener_list.h"
#include "engine/input/events.h"

namespace engine::internal {

// A touch that ends within this distance of where it began is a tap.
inline constexpr float kTapSlop = 10;
// Two taps on one object within this time count as a double tap.
inline constexpr double kMultiTapMs = 300;
// How many accelerometer samples one desktop shake makes (one a frame).
inline constexpr int kShakeSamples = 6;

class InputSystem {
 public:
  // Between a delivered applicationSuspend and the next resume, start or
  // open: the app is in the background and game time stands still.
  bool suspended = false;
  ListenerList<FrameListener> frame;
  ListenerList<KeyListener> keys;
  ListenerList<SystemListener> system;
  ListenerList<AccelerometerListener> accelerometer;
  ListenerList<TouchListener> touch;

  void queueTouch(TouchPhase phase, float x, float y, std::uint64_t touchId);
  void queueKey(const std::string& keyName, KeyPhase phase);
  void queueSystemEvent(SystemEventType type);
  void queueAccelerometer(const AccelerometerEvent& sample);
  void queueShake();
  void queueText(const std::string& utf8);
  void queueTextKey(const std::string& keyName);

  // Step 2 of a frame: everything queued before it, in order, then the next
  // sample of a shake burst.
  void deliver(double nowMs);

  void setFocus(const ObjectPtr& object, std::uint64_t touchId);
  std::size_t runtimeListenerCount() const;
  bool removeRuntimeListener(ListenerId id);
  void clear();

 private:
  struct Queued {
    enum class Kind { Touch, Key, System, Accelerometer, Text, TextKey } kind = Kind::Touch;
    TouchPhase touchPhase = TouchPhase::Began;
    float x = 0, y = 0;
    std::uint64_t touchId = 0;
    std::string text;
    KeyPhase keyPhase = KeyPhase::Down;
    SystemEventType systemType = SystemEventType::ApplicationStart;
    AccelerometerEvent sample;
  };
  struct TouchState {
    float xStart = 0, yStart = 0;
    bool began = false;
    std::weak_ptr<Object> focus;
    std::vector<std::weak_ptr<Object>> tapCandidates;
  };

  void deliverTouch(const Queued& q, double nowMs);
  void deliverKey(const Queued& q);
  void deliverTap(const TouchState& state, float x, float y, double nowMs);
  static bool callTouchListeners(const ObjectPtr& object, TouchEvent& event);

  std::vector<Queued> queue_;
  std::deque<AccelerometerEvent> shakeBurst_;
  std::unordered_map<std::uint64_t, TouchState> touches_;
  std::weak_ptr<Object> focusAll_;
  std::weak_ptr<Object> lastTapTarget_;
  double lastTapMs_ = -1e9;
  float lastTapX_ = 0, lastTapY_ = 0;
  int lastTapCount_ = 0;
};

}  // namespace engine::internal
