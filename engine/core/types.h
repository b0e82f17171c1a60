#pragma once
// The few value types that every layer of the engine speaks: listener ids,
// points and boxes in content coordinates.
#include <cstdint>

namespace engine {

// Identifies one listener (on an object or on the runtime). 0 is "none".
using ListenerId = std::uint64_t;

struct Point {
  float x = 0, y = 0;
};

// An axis-aligned box in content coordinates.
struct Bounds {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  bool contains(float x, float y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
  // Grows the box to take in a point, or another box.
  void include(Point p) { include({p.x, p.y, p.x, p.y}); }
  void include(const Bounds& b) {
    xMin = b.xMin < xMin ? b.xMin : xMin;
    yMin = b.yMin < yMin ? b.yMin : yMin;
    xMax = b.xMax > xMax ? b.xMax : xMax;
    yMax = b.yMax > yMax ? b.yMax : yMax;
  }
};

}  // namespace engine
