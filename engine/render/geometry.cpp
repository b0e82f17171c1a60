/*
 * Turns rounded rects, circles and stroked paths into points and triangle indices. The path
 * builders emit each outline without repeating its first point, so strokeStrip must be told
 * through its closed flag to join the ends. The overloads that return a value wrap those that fill
 * a caller's buffer, which is cleared first.
 */
#include "engine/render/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {
constexpr float kPi = 3.14159265358979323846f;
// Past this mitre length (in half widths) a corner is cut short.
constexpr float kMitreLimit = 4;

// Unit normal of a to b, its direction turned by a quarter: (0,0) to (10,0) gives (0,1).
// Coincident points have no direction and give zero instead of a division by zero.
Point normalOf(Point a, Point b) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0) return {0, 0};
  return {-dy / len, dx / len};
}
}  // namespace

std::vector<Point> roundedRectPath(const Bounds& box, float radius, int segmentsPerCorner) {
  std::vector<Point> out;
  roundedRectPath(box, radius, segmentsPerCorner, out);
  return out;
}

void roundedRectPath(const Bounds& box, float radius, int segmentsPerCorner, std::vector<Point>& out) {
  out.clear();
  // Keeps opposite arcs from overlapping: a 20 by 10 box asked for radius 8 gets 5.
  radius = std::min({radius, box.width() / 2, box.height() / 2});
  if (radius <= 0 || segmentsPerCorner < 1) {
    out.insert(out.end(), {{box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}});
    return;
  }
  out.reserve(4 * (segmentsPerCorner + 1));
  // Corner centres clockwise from the top-left, each with the angle its arc
  // starts at (y grows downwards, so angles run clockwise on screen).
  const Point centres[4] = {{box.xMin + radius, box.yMin + radius},
                            {box.xMax - radius, box.yMin + radius},
                            {box.xMax - radius, box.yMax - radius},
                            {box.xMin + radius, box.yMax - radius}};
  for (int c = 0; c < 4; ++c) {
    const float start = kPi + c * (kPi / 2);
    // Both ends of the arc are included, hence one point more than segments; the straight edges
    // are simply the gaps between one arc's last point and the next arc's first.
    for (int s = 0; s <= segmentsPerCorner; ++s) {
      const float a = start + (kPi / 2) * static_cast<float>(s) / segmentsPerCorner;
      out.push_back({centres[c].x + radius * std::cos(a), centres[c].y + radius * std::sin(a)});
    }
  }
}

std::vector<Point> circlePath(float cx, float cy, float radius, int segments) {
  std::vector<Point> out;
  circlePath(cx, cy, radius, segments, out);
  return out;
}

void circlePath(float cx, float cy, float radius, int segments, std::vector<Point>& out) {
  // Fewer than three points would enclose no area.
  segments = std::max(3, segments);
  out.clear();
  out.reserve(segments);
  for (int i = 0; i < segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / segments;
    out.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
  }
}

Strip strokeStrip(const std::vector<Point>& path, float width, bool closed) {
  Strip strip;
  strokeStrip(path, width, closed, strip);
  return strip;
}

void strokeStrip(const std::vector<Point>& path, float width, bool closed, Strip& strip) {
  strip.vertices.clear();
  strip.indices.clear();
  const std::size_t n = path.size();
  if (n < 2 || width <= 0) return;
  const float half = width / 2;
  strip.vertices.reserve(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    const bool hasPrev = closed || i > 0;
    const bool hasNext = closed || i + 1 < n;
    // Adding n before subtracting keeps the unsigned index from wrapping below zero at i = 0.
    const Point prev = path[(i + n - 1) % n];
    const Point here = path[i];
    const Point next = path[(i + 1) % n];
    Point nIn = hasPrev ? normalOf(prev, here) : Point{0, 0};
    Point nOut = hasNext ? normalOf(here, next) : Point{0, 0};
    // An open end borrows the normal of its only segment, so the stroke is cut square there.
    if (!hasPrev) nIn = nOut;
    if (!hasNext) nOut = nIn;
    Point m{nIn.x + nOut.x, nIn.y + nOut.y};
    float mLen = std::sqrt(m.x * m.x + m.y * m.y);
    Point offset{nOut.x * half, nOut.y * half};
    // The two normals cancel when the path doubles back, leaving no mitre direction; the offset
    // then stays on the outgoing normal.
    if (mLen > 1e-4f) {
      m = {m.x / mLen, m.y / mLen};
      float cosHalf = m.x * nOut.x + m.y * nOut.y;  // cos of half the turn
      // Dividing by the cosine keeps both edges half a width from the path. At a right angle with
      // width 10, cosHalf is about 0.707 and the mitre 7.07; below a cosine of 0.25 the limit
      // takes over.
      float mitre = cosHalf > 1e-4f ? half / cosHalf : half * kMitreLimit;
      mitre = std::min(mitre, half * kMitreLimit);
      offset = {m.x * mitre, m.y * mitre};
    }
    strip.vertices.push_back({here.x + offset.x, here.y + offset.y});
    strip.vertices.push_back({here.x - offset.x, here.y - offset.y});
  }
  const std::size_t segments = closed ? n : n - 1;
  strip.indices.reserve(segments * 6);
  for (std::size_t s = 0; s < segments; ++s) {
    // Point s owns vertices 2s and 2s + 1. In a closed path of 4 points the last segment has a = 6
    // and b = 0, joining back to the first pair.
    const int a = static_cast<int>(2 * s), b = static_cast<int>(2 * ((s + 1) % n));
    strip.indices.insert(strip.indices.end(), {a, a + 1, b, b, a + 1, b + 1});
  }
}

int segmentsForRadius(float pixelRadius, int minimum, int maximum) {
  // About one segment per 3 pixels of circumference.
  const int wanted = static_cast<int>(std::ceil(2 * kPi * std::max(0.0f, pixelRadius) / 3));
  // Radius 10 wants 21 segments; radius 2 wants 5, which a minimum of 12 raises to 12. The minimum
  // must not exceed the maximum, as std::clamp requires.
  return std::clamp(wanted, minimum, maximum);
}

}  // namespace engine::render
