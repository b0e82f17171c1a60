#pragma once
// Runtime-wide events: frames, keys, system events, the accelerometer and
// touches that no object took. Listeners may be added or removed while an
// event is being dispatched; a removal takes effect at once.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/display/object.h"

namespace engine {

inline constexpr int kFramesPerSecond = 30;
inline constexpr double kFrameMs = 1000.0 / kFramesPerSecond;

struct FrameEvent {
  double time = 0;          // ms since start
  std::uint64_t frame = 0;  // frames since start
  double deltaMs = 0;       // since the previous frame
};

enum class KeyPhase { Down, Up };

struct KeyEvent {
  std::string keyName{};  // "back" for Escape / the device back key, "a", "space", "left", ...
  KeyPhase phase = KeyPhase::Down;
  const char* phaseName() const { return phase == KeyPhase::Down ? "down" : "up"; }
};

enum class SystemEventType { ApplicationStart, ApplicationSuspend, ApplicationResume, ApplicationExit, ApplicationOpen };

struct SystemEvent {
  SystemEventType type = SystemEventType::ApplicationStart;
  const char* typeName() const;  // "applicationStart", "applicationSuspend", ...
};

// Accelerations in g. A desktop shake (space bar, fast horizontal mouse
// swipe) arrives as a short burst of samples with isShake set on the first.
struct AccelerometerEvent {
  double xGravity = 0, yGravity = 0, zGravity = 0;
  double xInstant = 0, yInstant = 0, zInstant = 0;
  bool isShake = false;
  double deltaTime = 0;  // seconds since the previous sample
};

using FrameListener = std::function<void(const FrameEvent&)>;
using KeyListener = std::function<bool(const KeyEvent&)>;  // true consumes the key
using SystemListener = std::function<void(const SystemEvent&)>;
using AccelerometerListener = std::function<void(const AccelerometerEvent&)>;

namespace runtime {

ListenerId addEnterFrameListener(FrameListener fn);
ListenerId addKeyListener(KeyListener fn);
ListenerId addSystemListener(SystemListener fn);
ListenerId addAccelerometerListener(AccelerometerListener fn);
// Screen-wide touch listener: gets touches that no object took.
ListenerId addTouchListener(TouchListener fn);
// Removes any runtime listener; unknown ids do nothing.
bool removeListener(ListenerId id);

// Sends the rest of a touch to this object (null releases). With touchId 0
// every touch goes to it.
void setFocus(const ObjectPtr& object, std::uint64_t touchId = 0);

double getTimer();  // ms since start (the virtual clock in tests)
std::uint64_t frameCount();

}  // namespace runtime
}  // namespace engine
