/*
 * Gives rects, circles, lines and polygons their sizes and boxes, computing those of lines and
 * polygons afresh from their points at each call.
 */
#include <algorithm>

#include "engine/display/shapes.h"

namespace engine {
namespace {
Bounds pointBox(const std::vector<Point>& points) {
  if (points.empty()) return {};
  // Starts from the first point, not a zero box, which would wrongly pull in the origin.
  Bounds b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Point& p : points) b.include(p);
  return b;
}
}  // namespace

Rect::Rect(float w, float h, float radius) : Object(ObjectKind::Rect), cornerRadius(radius) {
  width_ = w;
  height_ = h;
}

Circle::Circle(float radius) : Object(ObjectKind::Circle), radius_(std::max(0.0f, radius)) {}

void Circle::setRadius(float r) { radius_ = std::max(0.0f, r); }

Line::Line(std::vector<Point> points) : Object(ObjectKind::Line), points_(std::move(points)) {
  strokeWidth = 1;
}

void Line::append(Point p) { points_.push_back(p); }
float Line::width() const { return pointBox(points_).width(); }
float Line::height() const { return pointBox(points_).height(); }
Bounds Line::localBounds() const { return pointBox(points_); }

// The triangles are built from the member, because the parameter has already been moved from;
// vertices_ must stay declared before triangles_.
Polygon::Polygon(std::vector<Point> vertices)
    : Object(ObjectKind::Polygon), vertices_(std::move(vertices)), triangles_(triangulate(vertices_)) {}

float Polygon::width() const { return pointBox(vertices_).width(); }
float Polygon::height() const { return pointBox(vertices_).height(); }

// Vertices spanning x 10 to 50 with anchorX 0.5 have local xMin -20, so the x offset is -30.
Point Polygon::vertexOffset() const {
  const Bounds box = pointBox(vertices_);
  const Bounds local = localBounds();
  return {local.xMin - box.xMin, local.yMin - box.yMin};
}

}  // namespace engine
