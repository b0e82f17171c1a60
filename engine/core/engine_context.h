#pragma once
// One running engine: the display tree, clocks, timers, transitions, event
// dispatch and native UI. Exactly one exists at a time (the game binary makes
// one; every test makes a fresh one). The free functions of the engine's
// namespaces (display::, transition::, timer::, runtime::, ...) act on it.
//
// One frame, in this order:
//   1. the clock moves on by one frame (1000/30 ms); while the app is
//      suspended only the wall clock moves, and after input only the
//      engine's own frame hooks run (no timers, transitions, sprites or
//      enterFrame listeners);
//   2. queued input is delivered: touches, keys, system events, accelerometer
//      samples, typed text;
//   3. timers that are due fire, earliest first;
//   4. transitions advance, and those that finish complete;
//   5. sprites advance their animations (phase events fire here);
//   6. enterFrame listeners run;
//   7. the backend draws the frame (when it has a renderer).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/types.h"
#include "engine/input/events.h"

namespace engine {

struct LiveCounts {
  std::size_t objects = 0;            // display objects alive (anywhere)
  std::size_t objectsOnStage = 0;     // reachable from the stage and overlay
  std::size_t transitions = 0;
  std::size_t timers = 0;
  std::size_t frameListeners = 0;
  std::size_t runtimeListeners = 0;   // key, system, accelerometer, touch
  friend bool operator==(const LiveCounts&, const LiveCounts&) = default;
};

class EngineContext {
 public:
  EngineContext();
  ~EngineContext();
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  // The current engine. Calling it while none exists is a programming error
  // and aborts with a message.
  static EngineContext& current();
  static bool exists();

  // Runs one frame (see the order above).
  void stepFrame();
  // Game time in ms: it stands still while the app is suspended.
  double nowMs() const;
  // Time since the run began, suspensions included (scripts and screenshots
  // of a run are timed by it).
  double runMs() const;
  bool suspended() const;
  std::uint64_t frameCount() const;  // frames of the run, suspensions included

  // Input, queued for the next frame (backends and tests call these).
  void queueTouch(TouchPhase phase, float x, float y, std::uint64_t touchId = 1);
  void queueKey(const std::string& keyName, KeyPhase phase);
  void queueSystemEvent(SystemEventType type);
  void queueAccelerometer(const AccelerometerEvent& sample);
  void queueShake();  // a burst of samples, like one shake, one a frame from the next
  void queueText(const std::string& utf8);  // typed into the focused field
  void queueTextKey(const std::string& keyName);  // "backspace", "return"

  LiveCounts liveCounts() const;

  // Internal state, reached by the engine's own modules.
  struct State;
  State& state() { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

}  // namespace engine
