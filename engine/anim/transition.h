#pragma once
// Transitions move properties of a display object over time. A transition
// that changes no property still runs out its time and completes (the battles
// wait with them). A 1-ms transition completes on the next frame. onComplete
// runs after the final values are set and may start, cancel or remove
// anything, its own transition included.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/display/object.h"

namespace engine::transition {

enum class Easing : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InExpo, OutExpo,
  InBack, OutBack,
  OutBounce,
};

double ease(Easing e, double t);  // t in 0..1 -> eased fraction

struct Params {
  double time = 500;   // ms
  double delay = 0;    // ms before the change starts
  // Every member has an initializer so that designated initializers that
  // name only a few of them compile without warnings.
  std::optional<float> x{}, y{}, alpha{}, xScale{}, yScale{}, rotation{}, width{}, height{};
  Easing easing = Easing::Linear;
  std::function<void()> onComplete{};
};

// Handles stay safe after the transition is gone: every call on a finished
// or cancelled handle does nothing.
struct Handle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const Handle&, const Handle&) = default;
};

Handle to(const ObjectPtr& object, Params params);
void cancel(Handle handle);
void cancel(const ObjectPtr& object);  // every transition of that object
void pause(Handle handle);
void resume(Handle handle);
void pauseAll();   // stops the clocks of every transition, waits included
void resumeAll();  // restarts every paused one (also those paused one by one)
bool isActive(Handle handle);  // running or paused
std::size_t activeCount();

}  // namespace engine::transition
