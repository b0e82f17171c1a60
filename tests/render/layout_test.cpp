// The letterbox that fits the content area into a window, and the outline
// geometry of strokes and curves.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/geometry.h"
#include "engine/render/renderer.h"

namespace {

using namespace engine;

TEST(Letterbox, ContentIsFittedCentredAndAlignedToTheBottom) {
  struct Case {
    int w, h;
    float scale, offsetX, offsetY;
  } cases[] = {
      {640, 1152, 1, 0, 0},
      {450, 810, 450.0f / 640, 0, 0},      // the default window, same aspect
      {1000, 1152, 1, 180, 0},             // wider: bars left and right
      {640, 1400, 1, 0, 248},              // taller: the extra shows above
      {320, 1152, 0.5f, 0, 576},
      {1152, 640, 640.0f / 1152, (1152 - 640 * 640.0f / 1152) / 2, 0},  // landscape window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const render::View v = render::letterbox(c.w, c.h);
    EXPECT_NEAR(v.scale, c.scale, 1e-4);
    EXPECT_NEAR(v.offsetX, c.offsetX, 1e-3);
    EXPECT_NEAR(v.offsetY, c.offsetY, 1e-3);
    // The bottom corners of the content meet the window's bottom edge.
    const Point bottomRight = render::pixelToContent(v, c.w - v.offsetX, static_cast<float>(c.h));
    EXPECT_NEAR(bottomRight.x, 640, 1e-2);
    EXPECT_NEAR(bottomRight.y, 1152, 1e-2);
    const Point origin = render::pixelToContent(v, v.offsetX, v.offsetY);
    EXPECT_NEAR(origin.x, 0, 1e-3);
    EXPECT_NEAR(origin.y, 0, 1e-3);
  }
}

TEST(Geometry, ClosedStrokeMitresItsCornersAndOpenStrokeEndsSquare) {
  const std::vector<Point> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const render::Strip closed = render::strokeStrip(square, 2, true);
  ASSERT_EQ(closed.vertices.size(), 8u);
  EXPECT_EQ(closed.indices.size(), 24u);
  // The top-left corner's pair lies on the diagonal, one unit out and in.
  const Point a = closed.vertices[0], b = closed.vertices[1];
  EXPECT_NEAR(std::fabs(a.x), 1, 1e-4);
  EXPECT_NEAR(std::fabs(a.y), 1, 1e-4);
  EXPECT_NEAR(a.x + b.x, 0, 1e-4);
  EXPECT_NEAR(a.y + b.y, 0, 1e-4);

  const render::Strip open = render::strokeStrip({{0, 0}, {10, 0}}, 4, false);
  ASSERT_EQ(open.vertices.size(), 4u);
  EXPECT_EQ(open.indices.size(), 6u);
  for (const Point& p : open.vertices) EXPECT_NEAR(std::fabs(p.y), 2, 1e-4);

  EXPECT_TRUE(render::strokeStrip({{0, 0}}, 4, false).indices.empty());
  EXPECT_TRUE(render::strokeStrip(square, 0, true).indices.empty());
  // A hairpin turn is cut short instead of shooting off.
  const render::Strip hairpin = render::strokeStrip({{0, 0}, {10, 0}, {0, 0.1f}}, 2, false);
  for (const Point& p : hairpin.vertices) EXPECT_LT(std::fabs(p.x), 20);
}

TEST(Geometry, RoundedRectPathStaysInsideItsBoxAndKeepsItsCorners) {
  const Bounds box{0, 0, 100, 50};
  const auto path = render::roundedRectPath(box, 10, 4);
  EXPECT_EQ(path.size(), 20u);
  for (const Point& p : path) {
    EXPECT_GE(p.x, -1e-3);
    EXPECT_LE(p.x, 100 + 1e-3);
    EXPECT_GE(p.y, -1e-3);
    EXPECT_LE(p.y, 50 + 1e-3);
  }
  EXPECT_EQ(render::roundedRectPath(box, 0, 4).size(), 4u);
  EXPECT_EQ(render::roundedRectPath(box, 500, 4).size(), 20u);  // radius limited to half the height
}

}  // namespace
