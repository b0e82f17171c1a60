/*
 * Checks the display tree: who owns whom and in which order, what removal undoes, and how
 * positions, anchors, scales and rotations turn into boxes in content coordinates. Most tests
 * build a few shapes through the display makers, change their public fields and read the result
 * back at once, without advancing a frame. The triangulation test needs no engine, while the image
 * test also reads the console. Expected boxes are worked out by hand, so a changed sign or
 * transform order shows up as a wrong edge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/display/affine.h"
#include "engine/render/image_cache.h"
#include "tests/support/harness.h"

namespace {
using namespace engine;
using test::HarnessTest;

using DisplayTreeTest = HarnessTest;

// Compares edge by edge with a tolerance of 0.001, because rotated and scaled boxes carry float
// rounding.
void expectBounds(const Bounds& b, float xMin, float yMin, float xMax, float yMax) {
  EXPECT_NEAR(b.xMin, xMin, 1e-3);
  EXPECT_NEAR(b.yMin, yMin, 1e-3);
  EXPECT_NEAR(b.xMax, xMax, 1e-3);
  EXPECT_NEAR(b.yMax, yMax, 1e-3);
}

TEST_F(DisplayTreeTest, MakersInsertIntoTheStageOrTheGivenParentOnTop) {
  auto a = display::newRect(nullptr, 0, 0, 1, 1);
  auto g = display::newGroup();
  auto b = display::newCircle(g, 5, 6, 3);
  auto c = display::newRect(g, 0, 0, 1, 1);
  EXPECT_EQ(a->parent(), display::stage());
  EXPECT_EQ(b->parent(), g);
  ASSERT_EQ(g->numChildren(), 2u);
  EXPECT_EQ(g->children()[1], c);
  EXPECT_EQ(b->x, 5);
  EXPECT_EQ(b->width(), 6);
}

TEST_F(DisplayTreeTest, InsertMovesAnObjectAndKeepsTheTreeAcyclic) {
  auto g1 = display::newGroup();
  auto g2 = display::newGroup();
  auto r = display::newRect(g1, 0, 0, 1, 1);
  auto s = display::newRect(g2, 0, 0, 1, 1);
  // The insert takes r out of g1 by itself, so an object is never in two lists.
  g2->insert(0, r);
  EXPECT_EQ(g1->numChildren(), 0u);
  EXPECT_EQ(g2->children()[0], r);
  EXPECT_EQ(r->parent(), g2);
  // Here r is already a child of g2 and only changes its place. The list goes from r, s to s, r.
  g2->insert(99, r);  // past the end: on top
  EXPECT_EQ(g2->children().back(), r);
  g2->insert(g1);
  // By now g1 is inside g2. Accepting this call would make each the other's ancestor, and a walk
  // up or down the tree would never end.
  g1->insert(g2);  // would put g2 inside itself: ignored
  EXPECT_EQ(g2->parent(), display::stage());
  g1->insert(g1);
  EXPECT_EQ(g1->parent(), g2);
  g2->insert(nullptr);
  // The three are s, r and g1; the refused and null inserts added nothing.
  EXPECT_EQ(g2->numChildren(), 3u);
  (void)s;
}

TEST_F(DisplayTreeTest, MovingOrRemovingAnObjectNamedByItsParentsOwnListIsSafe) {
  auto from = display::newGroup();
  auto to = display::newGroup();
  display::newRect(from, 0, 0, 1, 1);
  display::newRect(from, 0, 0, 1, 1);
  to->insert(from->children()[0]);  // a reference into the list the move edits
  EXPECT_EQ(from->numChildren(), 1u);
  EXPECT_EQ(to->numChildren(), 1u);
  // The argument is an element of the very list that the removal shortens, so remove must not rely
  // on the reference after it has erased the entry.
  display::remove(from->children()[0]);
  EXPECT_EQ(from->numChildren(), 0u);
}

TEST_F(DisplayTreeTest, ToFrontAndToBackReorderWithinTheParent) {
  auto g = display::newGroup();
  auto a = display::newRect(g, 0, 0, 1, 1);
  auto b = display::newRect(g, 0, 0, 1, 1);
  auto c = display::newRect(g, 0, 0, 1, 1);
  // From a, b, c this gives b, c, a. Sending a to the back restores a, b, c, and sending c there
  // gives c, a, b.
  a->toFront();
  EXPECT_EQ(g->children(), (std::vector<ObjectPtr>{b, c, a}));
  a->toBack();
  c->toBack();
  EXPECT_EQ(g->children(), (std::vector<ObjectPtr>{c, a, b}));
  auto loose = std::make_shared<Rect>(1, 1);
  loose->toFront();  // no parent: nothing
}

TEST_F(DisplayTreeTest, RemoveIsRecursiveIdempotentAndSafeOnNull) {
  auto screen = display::newGroup();
  screen->name = "screen";
  auto inner = display::newGroup(screen);
  auto leaf = display::newRect(inner, 0, 0, 1, 1);
  leaf->name = "leaf";
  int touches = 0;
  leaf->addTouchListener([&](const TouchEvent&) { return ++touches > 0; });
  leaf->addTapListener([&](const TapEvent&) { return true; });
  // Only the outer group is named. The group within it and the leaf must be marked removed as
  // well, and the leaf loses its name and its listeners.
  display::remove(screen);
  EXPECT_TRUE(screen->isRemoved());
  EXPECT_TRUE(inner->isRemoved());
  EXPECT_TRUE(leaf->isRemoved());
  EXPECT_EQ(screen->parent(), nullptr);
  EXPECT_EQ(screen->numChildren(), 0u);
  EXPECT_TRUE(leaf->name.empty());
  EXPECT_FALSE(leaf->hasTouchListener());
  EXPECT_FALSE(leaf->hasTapListener());
  display::remove(screen);
  display::remove(nullptr);
  std::shared_ptr<Rect> none;
  display::removeAndReset(none);
  // The leaf went with its screen, so this second removal has nothing left to do except clear the
  // caller's pointer.
  display::removeAndReset(leaf);
  EXPECT_EQ(leaf, nullptr);
  // A removed object cannot come back.
  display::stage()->insert(inner);
  EXPECT_EQ(inner->parent(), nullptr);
  // An id of 0 means that no listener was added.
  EXPECT_EQ(inner->addTouchListener([](const TouchEvent&) { return true; }), 0u);
  tapAt(0, 0);
  EXPECT_EQ(touches, 0);
}

TEST_F(DisplayTreeTest, AnchorsPlaceTheBoxAroundThePosition) {
  struct Case {
    float anchorX, anchorY;
    Bounds expected;
  };
  // The anchor is the point of the box, as a fraction of its size, that sits on the position. For
  // a box of 20 by 40 at (100, 100), an anchor of 0.5 spreads it evenly from 90 to 110 and from 80
  // to 120, while 1 puts it wholly to the left and above.
  for (const Case& c : {Case{0.5f, 0.5f, {90, 80, 110, 120}}, Case{0, 0, {100, 100, 120, 140}},
                        Case{1, 1, {80, 60, 100, 100}}, Case{0, 0.5f, {100, 80, 120, 120}}}) {
    auto r = display::newRect(nullptr, 100, 100, 20, 40);
    r->anchorX = c.anchorX;
    r->anchorY = c.anchorY;
    SCOPED_TRACE(testing::Message() << c.anchorX << "," << c.anchorY);
    expectBounds(r->contentBounds(), c.expected.xMin, c.expected.yMin, c.expected.xMax, c.expected.yMax);
  }
}

TEST_F(DisplayTreeTest, ContentBoundsFollowGroupTransformsRotationAndMirroring) {
  auto g = display::newGroup();
  g->x = 100;
  g->y = 50;
  g->xScale = 2;
  auto r = display::newRect(g, 10, 0, 20, 10);
  // In the group the box runs from 0 to 20 in x. Doubled and moved by 100 that becomes 100 to 140,
  // and y is only moved: 50 - 5 to 50 + 5.
  expectBounds(r->contentBounds(), 100, 45, 140, 55);
  EXPECT_NEAR(r->contentWidth(), 20, 1e-6);  // its own scale only
  r->rotation = 90;  // its box turns about its anchor
  // Turned by 90 degrees the box is 10 wide and 20 high about x = 10. Its local span of 5 to 15
  // becomes 110 to 130, and y reaches from 40 to 60.
  expectBounds(r->contentBounds(), 110, 40, 130, 60);
  r->rotation = 0;
  r->xScale = -1;  // mirrored: same box
  expectBounds(r->contentBounds(), 100, 45, 140, 55);
  EXPECT_NEAR(r->contentWidth(), 20, 1e-6);
  // A group's bounds are its children's, and its anchors do not move them.
  g->anchorX = 0;
  auto r2 = display::newRect(g, -50, 0, 10, 10);
  // The new box spans -55 to -45 in the group, so the left edge lands at 100 - 110 = -10, while
  // the right edge still comes from r.
  expectBounds(g->contentBounds(), 100 - 55 * 2, 45, 140, 55);
  EXPECT_NEAR(g->width(), 75, 1e-3);  // from -55 to 20 in its own units
  (void)r2;
}

TEST_F(DisplayTreeTest, LocalAndContentCoordinatesRoundTrip) {
  auto g = display::newGroup();
  g->x = 30;
  g->y = -20;
  g->rotation = 30;
  g->yScale = 0.5f;
  auto r = display::newRect(g, 5, 7, 10, 10);
  r->rotation = -75;
  r->xScale = 3;
  // A rotated child in a group scaled on one axis is sheared, so the way back needs the full
  // inverse matrix; undoing the angles and scales separately would miss.
  const Point c = r->localToContent(4, -2);
  const Point back = r->contentToLocal(c.x, c.y);
  EXPECT_NEAR(back.x, 4, 1e-3);
  EXPECT_NEAR(back.y, -2, 1e-3);
  const Point origin = g->localToContent(0, 0);
  EXPECT_NEAR(origin.x, 30, 1e-4);
  EXPECT_NEAR(origin.y, -20, 1e-4);
}

TEST_F(DisplayTreeTest, LinesAndPolygonsMeasureTheirPoints) {
  auto line = display::newLine(nullptr, 10, 20, 50, 5);
  EXPECT_EQ(line->x, 10);
  EXPECT_EQ(line->y, 20);
  EXPECT_EQ(line->width(), 40);
  EXPECT_EQ(line->height(), 15);
  expectBounds(line->contentBounds(), 10, 5, 50, 20);  // anchors do not apply
  auto path = display::newLine(nullptr, std::vector<Point>{{0, 0}, {10, 0}, {10, 10}});
  // The new point widens the path to the left: x now runs from -5 to 10, which makes 15.
  path->append({-5, 10});
  EXPECT_EQ(path->width(), 15);

  // A spike: its vertices' box is centred on (x, y).
  auto spike = display::newPolygon(nullptr, 200, 300, {{0, 0}, {20, 0}, {10, -30}});
  EXPECT_EQ(spike->width(), 20);
  EXPECT_EQ(spike->height(), 30);
  expectBounds(spike->contentBounds(), 190, 285, 210, 315);
  // The offset moves the vertices so that their box is centred on the origin. That box is centred
  // at (10, -15), so the offset is (-10, 15) and the tip at y = -30 moves to -15.
  const Point off = spike->vertexOffset();
  EXPECT_NEAR(0 + off.x, -10, 1e-4);
  EXPECT_NEAR(-30 + off.y, -15, 1e-4);
  EXPECT_EQ(spike->triangles().size(), 3u);
}

// Adds up half the cross product of each triple of indices. Taking the absolute value makes the
// winding of a triangle irrelevant, and also means that overlapping triangles are counted twice
// and not cancelled out.
double triangleArea(const std::vector<Point>& p, const std::vector<int>& tris) {
  double total = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Point &a = p[tris[i]], &b = p[tris[i + 1]], &c = p[tris[i + 2]];
    total += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
  }
  return total;
}

TEST(Triangulate, CoversSimplePolygonsExactlyAndRejectsDegenerateOnes) {
  struct Case {
    const char* name;
    std::vector<Point> poly;
    int triangles;  // -1: any number but none
    double area;
  };
  // A simple polygon of n corners splits into n - 2 triangles, such as 4 for the six corners of
  // the L. The count is left open where a point on an edge could be dropped, and for the star. An
  // area of 0 skips the check against a literal.
  const std::vector<Case> cases = {
      {"triangle", {{0, 0}, {4, 0}, {0, 3}}, 1, 6},
      {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2, 100},
      {"square, other winding", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 2, 100},
      {"L shape (concave)", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 30}, {0, 30}}, 4, 400},
      {"arrow cursor (concave)", {{0, 0}, {0, 20}, {5, 15}, {9, 24}, {12, 23}, {8, 14}, {14, 14}}, 5, 0},
      {"collinear point on an edge", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, -1, 100},
      {"star (very concave)", {{0, -10}, {3, -3}, {10, -3}, {4, 2}, {6, 10}, {0, 5}, {-6, 10}, {-4, 2}, {-10, -3}, {-3, -3}}, -1, 0},
      {"all on a line", {{0, 0}, {1, 1}, {2, 2}}, 0, 0},
      {"two points", {{0, 0}, {1, 1}}, 0, 0},
      {"nothing", {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto tris = triangulate(c.poly);
    if (c.triangles >= 0)
      ASSERT_EQ(tris.size(), static_cast<std::size_t>(c.triangles) * 3);
    else
      ASSERT_FALSE(tris.empty());
    for (int i : tris) EXPECT_TRUE(i >= 0 && i < static_cast<int>(c.poly.size()));
    // The triangles together cover exactly the polygon's area (shoelace).
    double shoelace = 0;
    // The remainder joins the last corner to the first. For the empty polygon the body never runs,
    // so there is no division by zero.
    for (std::size_t i = 0; i < c.poly.size(); ++i) {
      const Point &a = c.poly[i], &b = c.poly[(i + 1) % c.poly.size()];
      shoelace += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    EXPECT_NEAR(triangleArea(c.poly, tris), std::fabs(shoelace) / 2, 1e-6);
    if (c.area > 0) {
      EXPECT_NEAR(std::fabs(shoelace) / 2, c.area, 1e-6);
    }
  }
}

TEST_F(DisplayTreeTest, ContentAreaIsPortraitAndCentred) {
  EXPECT_EQ(display::contentWidth(), 640);
  EXPECT_EQ(display::contentHeight(), 1152);
  EXPECT_EQ(display::contentCenterX(), 320);
  EXPECT_EQ(display::contentCenterY(), 576);
  EXPECT_GE(display::actualContentHeight(), 1152);
}

TEST_F(DisplayTreeTest, ImageTakesItsNaturalSizeOrTheAskedOneAndAMissingOneIsNamedOnce) {
  // Four bytes a pixel, all 255. Registering the picture in memory spares the test a file on disk.
  images::internal::addPicture("test/tile.png", 8, 6, std::vector<std::uint8_t>(8 * 6 * 4, 255));
  auto natural = display::newImage(nullptr, "test/tile.png", 50, 60);
  EXPECT_TRUE(natural->loaded());
  EXPECT_EQ(natural->width(), 8);
  EXPECT_EQ(natural->height(), 6);
  EXPECT_EQ(natural->x, 50);
  auto sized = display::newImageRect(nullptr, "test/tile.png", 80, 30);
  EXPECT_EQ(sized->width(), 80);
  EXPECT_EQ(sized->naturalWidth(), 8);
  // Clears earlier output, so the count below covers just the two requests for the missing
  // picture.
  clearConsole();
  auto missing = display::newImage(nullptr, "no/such/picture.png");
  auto again = display::newImageRect(nullptr, "no/such/picture.png", 10, 10);
  EXPECT_FALSE(missing->loaded());
  EXPECT_GT(missing->width(), 0);  // its placeholder stays visible
  EXPECT_EQ(std::count(consoleLines().begin(), consoleLines().end(), "Image not found: no/such/picture.png"), 1);
  (void)again;
}

}  // namespace
