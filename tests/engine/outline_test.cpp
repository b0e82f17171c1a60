// Outlines traced around the opaque pixels of a picture, and the white
// silhouette of a sheet frame drawn from them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/display/frame_silhouette.h"
#include "engine/image/outline.h"
#include "engine/render/image_cache.h"
#include "tests/support/harness.h"

namespace {
using namespace engine;

// A picture drawn in text: '#' is opaque, '+' half-transparent, '.' clear.
struct Drawn {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  // The view borrows the bytes of rgba, so it may be used only while this Drawn lives and its
  // vector is not resized. Rows are tightly packed, four bytes per texel.
  image::RgbaView view() const { return {rgba.data(), width, height, width * 4}; }
};

// Needs at least one row, and rows of equal length, because the width is taken from the first.
// Only alpha is written; red, green and blue stay 0.
Drawn draw(const std::vector<std::string>& rows) {
  Drawn d;
  d.height = static_cast<int>(rows.size());
  d.width = static_cast<int>(rows.front().size());
  d.rgba.assign(static_cast<std::size_t>(d.width) * d.height * 4, 0);
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      const char c = rows[y][x];
      // Offset 3 within a texel is its alpha. In a picture two wide, the texel at (1, 0) has its
      // alpha at byte (0 * 2 + 1) * 4 + 3 = 7.
      d.rgba[(static_cast<std::size_t>(y) * d.width + x) * 4 + 3] = c == '#' ? 255 : c == '+' ? 100 : 0;
    }
  return d;
}

// Writes rings as "[ x,y x,y ]" with one space between them, and no rings as an empty string.
// Comparing this text also pins down the starting corner, the direction and the order of the
// rings.
std::string text(const std::vector<image::Outline>& outlines) {
  std::ostringstream out;
  for (const auto& ring : outlines) {
    if (out.tellp() > 0) out << " ";
    out << "[";
    for (const Point& p : ring) out << " " << p.x << "," << p.y;
    out << " ]";
  }
  return out.str();
}

// Even-odd test of a point against one ring.
bool inside(const image::Outline& ring, float x, float y) {
  bool in = false;
  // j trails i by one and starts at the last point, so the closing edge from last to first is
  // tested too.
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Point &a = ring[i], &b = ring[j];
    // The first condition admits only edges that cross the height y, which also rules out
    // horizontal ones and so a division by zero. Each crossing to the right of the point flips the
    // answer, and an odd number means inside.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

TEST(Outline, TracesTheOuterBoundaryOfEachPatchClockwise) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    // Side of a grid cell in texels. The outline follows whole cells, so at 2 a lone texel at (3,
    // 3) yields the square from 2,2 to 4,4.
    int coarseness;
    std::string expected;
  };
  // Points are texel corners with y growing downwards. In the edge case the picture is 5 x 1, so
  // the cell starting at x 4 stops at 5 instead of 6, and at y 1 instead of 2.
  const Case cases[] = {
      {"one texel", {"#"}, 1, "[ 0,0 1,0 1,1 0,1 ]"},
      {"an L, straight runs merged", {"##", "#."}, 1, "[ 0,0 2,0 2,1 1,1 1,2 0,2 ]"},
      {"an enclosed gap is filled", {"###", "#.#", "###"}, 1, "[ 0,0 3,0 3,3 0,3 ]"},
      {"corner-touching cells stay apart", {"#.", ".#"}, 1, "[ 0,0 1,0 1,1 0,1 ] [ 1,1 2,1 2,2 1,2 ]"},
      {"largest patch first", {"#..", "..#", "..#"}, 1, "[ 2,1 3,1 3,3 2,3 ] [ 0,0 1,0 1,1 0,1 ]"},
      {"one texel fills its whole cell", {"....", "....", "....", "...#"}, 2, "[ 2,2 4,2 4,4 2,4 ]"},
      {"a cell cut by the edge ends at the edge", {"....#"}, 2, "[ 4,0 5,0 5,1 4,1 ]"},
      {"any translucency counts", {".+"}, 1, "[ 1,0 2,0 2,1 1,1 ]"},
      {"nothing opaque", {"...", "..."}, 1, ""},
  };
  for (const Case& c : cases) {
    const Drawn d = draw(c.rows);
    EXPECT_EQ(text(image::traceOutlines(d.view(), {0, 0, d.width, d.height}, c.coarseness)), c.expected) << c.what;
  }
}

TEST(Outline, CoversEveryOpaqueTexelAtEveryCoarseness) {
  // A blobby, holed, many-patched picture.
  Drawn d;
  // Neither 61 nor 47 divides by 2, 3 or 5, so at those coarsenesses the last column and the last
  // row of cells are cut by the picture's edge.
  d.width = 61, d.height = 47;
  d.rgba.assign(static_cast<std::size_t>(d.width) * d.height * 4, 0);
  std::uint32_t seed = 7;
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      // The fixed seed and the defined wraparound of unsigned arithmetic give the same picture on
      // every run, so a failure can be repeated.
      seed = seed * 1664525u + 1013904223u;
      const float dx = (x - 30) / 22.f, dy = (y - 23) / 17.f;
      // An ellipse centred on (30, 23), with radii 22 and 17, loses about one texel in sixteen to
      // holes. The specks below, about one in 256, may fall anywhere, including the picture's
      // border.
      const bool blob = dx * dx + dy * dy < 1 && (seed >> 28) != 0;
      const bool speck = (seed >> 24) == 3;
      d.rgba[(static_cast<std::size_t>(y) * d.width + x) * 4 + 3] = blob || speck ? 255 : 0;
    }
  for (int coarseness : {1, 2, 3, 5}) {
    const auto outlines = image::traceOutlines(d.view(), {0, 0, d.width, d.height}, coarseness);
    ASSERT_FALSE(outlines.empty());
    int missed = 0, opaque = 0;
    for (int y = 0; y < d.height; ++y)
      for (int x = 0; x < d.width; ++x) {
        if (!d.rgba[(static_cast<std::size_t>(y) * d.width + x) * 4 + 3]) continue;
        ++opaque;
        bool covered = false;
        // Testing the texel's centre keeps the point off the ring's edges, which run along whole
        // coordinates. Rings are tried one by one, so one lying within another cannot cancel it.
        for (const auto& ring : outlines) covered = covered || inside(ring, x + 0.5f, y + 0.5f);
        missed += covered ? 0 : 1;
      }
    EXPECT_EQ(missed, 0) << "coarseness " << coarseness << " of " << opaque;
    // No ring strays outside the picture, and none has a straight corner.
    for (const auto& ring : outlines) {
      ASSERT_GE(ring.size(), 4u);
      for (std::size_t i = 0; i < ring.size(); ++i) {
        // Adding the size before subtracting 1 keeps the unsigned index from wrapping below zero
        // when i is 0.
        const Point &a = ring[(i + ring.size() - 1) % ring.size()], &b = ring[i], &c = ring[(i + 1) % ring.size()];
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x <= d.width && b.y <= d.height);
        // The cross product of the two edges meeting at b is 0 when they lie on one line, as for
        // 0,0 1,0 2,0, or when a point repeats. Either would mean a run was not merged.
        EXPECT_NE((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x), 0);
      }
    }
  }
}

TEST(Outline, ReadsOnlyItsRectAndCountsFromItsCorner) {
  // Two frames side by side on one picture, rows padded past the width.
  const Drawn d = draw({"#...", ".##.", ".##."});
  std::vector<std::uint8_t> padded;
  for (int y = 0; y < d.height; ++y) {
    // Each row is 4 texels of 4 bytes, 16 in all; with the 8 padding bytes the stride becomes 24.
    padded.insert(padded.end(), d.rgba.begin() + y * 16, d.rgba.begin() + (y + 1) * 16);
    padded.insert(padded.end(), 8, 255);  // stride padding that must not be read
  }
  const image::RgbaView view{padded.data(), 4, 3, 24};
  // The rect starts at (1, 1), so the block covering 1..3 both ways is reported as 0..2.
  EXPECT_EQ(text(image::traceOutlines(view, {1, 1, 3, 2}, 1)), "[ 0,0 2,0 2,2 0,2 ]");
  // A rect reaching past the picture is clipped; one wholly outside gives nothing.
  EXPECT_EQ(text(image::traceOutlines(view, {2, 1, 10, 10}, 1)), "[ 0,0 1,0 1,2 0,2 ]");
  // Column 5 falls in the opaque padding bytes, so an empty result shows that clipping goes by the
  // picture's width and not by its stride.
  EXPECT_TRUE(image::traceOutlines(view, {5, 0, 3, 3}, 1).empty());
  EXPECT_TRUE(image::traceOutlines({}, {0, 0, 3, 3}, 1).empty());
  // A coarseness below 1 counts as 1.
  EXPECT_EQ(text(image::traceOutlines(view, {0, 0, 1, 1}, 0)), "[ 0,0 1,0 1,1 0,1 ]");
}

class FrameSilhouetteTest : public test::HarnessTest {};

TEST_F(FrameSilhouetteTest, StandsWhereTheSpriteFrameDoesAndIsWhiteOverItsOpaquePixels) {
  // A 40 x 20 sheet picture; frame 2 is a trimmed 12 x 8 rectangle at (20, 4)
  // shown in a 30 x 30 frame at (9, 11), holding a 6 x 4 opaque block.
  std::vector<std::uint8_t> rgba(40 * 20 * 4, 0);
  // Red is 200 and not 255, so the block itself is not white. The full red read from the
  // screenshot must then come from the silhouette and not from the sheet's own colour.
  for (int y = 6; y < 10; ++y)
    for (int x = 24; x < 30; ++x)
      for (int k = 0; k < 4; ++k) rgba[(static_cast<std::size_t>(y) * 40 + x) * 4 + k] = k == 0 ? 200 : 255;
  images::internal::addPicture("silhouette-test/sheet.png", 40, 20, rgba);
  PackedSheetLayout layout;
  layout.frames = {{0, 0, 10, 10, std::nullopt}, {20, 4, 12, 8, SheetTrim{9, 11, 30, 30}}};
  layout.sheetContentWidth = 40;
  layout.sheetContentHeight = 20;
  auto sheet = newImageSheet("silhouette-test/sheet.png", layout);

  auto backdrop = display::newRect(nullptr, 320, 576, 640, 1152);
  backdrop->setFillColor(0, 0, 0);
  auto silhouette = display::newFrameSilhouette(nullptr, sheet, 2, 2);
  silhouette->x = 300;
  silhouette->y = 500;
  silhouette->xScale = silhouette->yScale = 4;
  ASSERT_EQ(silhouette->numChildren(), 1u);
  // The block lies at (4..10, 2..6) of the rectangle, so at (13..19, 13..17)
  // of the 30 x 30 frame centred on (300, 500): x 300 + 4 * (13 - 15) ...
  const Bounds b = silhouette->contentBounds();
  EXPECT_FLOAT_EQ(b.xMin, 300 + 4 * (13 - 15.f));
  EXPECT_FLOAT_EQ(b.xMax, 300 + 4 * (19 - 15.f));
  EXPECT_FLOAT_EQ(b.yMin, 500 + 4 * (13 - 15.f));
  EXPECT_FLOAT_EQ(b.yMax, 500 + 4 * (17 - 15.f));

  const auto shot = picture();
  ASSERT_FALSE(shot.empty());
  // The block spans y 492 to 508 on screen. 505 is within it; 525 is below it yet still inside the
  // frame, which reaches 560, so the black backdrop must show there.
  const Color inside = shot.at(300, 505), outside = shot.at(300, 525);
  EXPECT_FLOAT_EQ(inside.r, 1);
  EXPECT_FLOAT_EQ(inside.g, 1);
  EXPECT_FLOAT_EQ(inside.b, 1);
  EXPECT_FLOAT_EQ(outside.r, 0);
}

TEST_F(FrameSilhouetteTest, AMissingPictureGivesAnEmptyGroup) {
  auto sheet = newImageSheet("silhouette-test/missing.png", GridSheetLayout{10, 10, 2, 20, 10});
  auto silhouette = display::newFrameSilhouette(nullptr, sheet, 1, 2);
  // Even without pixels to trace, the caller gets a real group that can be positioned or removed,
  // never null. The null sheet below is treated alike.
  ASSERT_TRUE(silhouette);
  EXPECT_EQ(silhouette->numChildren(), 0u);
  EXPECT_EQ(display::newFrameSilhouette(nullptr, nullptr, 1, 2)->numChildren(), 0u);
}

}  // namespace
