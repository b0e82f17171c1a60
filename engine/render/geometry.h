#pragma once
// Outlines and strips for the vector shapes, in an object's local units.
#include <vector>

#include "engine/display/object.h"

namespace engine::render {

// Points around a rounded rect (clockwise from the top-left arc), with
// `segmentsPerCorner` steps on each quarter circle. A radius of 0, or too few
// segments, gives the four corners.
std::vector<Point> roundedRectPath(const Bounds& box, float radius, int segmentsPerCorner);
std::vector<Point> circlePath(float cx, float cy, float radius, int segments);
// The same into a buffer the caller keeps (no allocation once it is big enough).
void roundedRectPath(const Bounds& box, float radius, int segmentsPerCorner, std::vector<Point>& out);
void circlePath(float cx, float cy, float radius, int segments, std::vector<Point>& out);

// A stroke of the given width centred on a path: vertex pairs (outer, inner)
// for every point, joined with mitres (a very sharp corner is cut short).
// A closed path also joins the last point back to the first.
struct Strip {
  std::vector<Point> vertices;  // 2 per path point
  std::vector<int> indices;     // triangles
};
Strip strokeStrip(const std::vector<Point>& path, float width, bool closed);
void strokeStrip(const std::vector<Point>& path, float width, bool closed, Strip& out);

// Segments for a curve of `pixelRadius` pixels so it looks round at that size.
int segmentsForRadius(float pixelRadius, int minimum, int maximum);

}  // namespace engine::render
