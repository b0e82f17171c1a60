#pragma once
// Vector shapes: rects (optionally rounded), circles, lines and polygons.
#include <vector>

#include "engine/display/object.h"

namespace engine {

// A rect of width x height around (x, y) by its anchors; cornerRadius > 0
// makes it a rounded rect. Its width can be set every frame (bars).
class Rect : public Object {
 public:
  Rect(float w, float h, float cornerRadius = 0);
  float cornerRadius = 0;
};

class Circle : public Object {
 public:
  explicit Circle(float radius);
  float radius() const { return radius_; }
  void setRadius(float r);
  float width() const override { return radius_ * 2; }
  float height() const override { return radius_ * 2; }

 private:
  float radius_;
};

// A polyline through points given relative to (x, y); drawn with strokeWidth
// in strokeColor. Lines ignore anchors: their points are the geometry.
class Line : public Object {
 public:
  explicit Line(std::vector<Point> points);
  const std::vector<Point>& points() const { return points_; }
  void append(Point p);
  float width() const override;
  float height() const override;
  Bounds localBounds() const override;  // the box of the points

 private:
  std::vector<Point> points_;
};

// A closed polygon (concave allowed) through vertices given around its own
// centre; filled by triangulation, outlined with the stroke.
class Polygon : public Object {
 public:
  explicit Polygon(std::vector<Point> vertices);
  const std::vector<Point>& vertices() const { return vertices_; }
  float width() const override;
  float height() const override;
  // Triangles (indices into vertices) for the fill; empty when degenerate.
  const std::vector<int>& triangles() const { return triangles_; }
  // What to add to a vertex to get its place in local coordinates: the
  // vertices' box is centred on the anchor point (anchors 0.5 centre it).
  Point vertexOffset() const;

 private:
  std::vector<Point> vertices_;
  std::vector<int> triangles_;
};

// Triangulates a simple polygon by ear clipping; returns index triples.
std::vector<int> triangulate(const std::vector<Point>& polygon);

}  // namespace engine
