// The renderer draws the display tree as the object model places it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/display/display.h"
#include "engine/render/image_cache.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using namespace engine;

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kBlack{0, 0, 0, 1}, kWhite{1, 1, 1, 1};

struct ShapeCase {
  const char* name;
  // A factory instead of a finished object, so that a shape enters the stage only when its turn
  // comes and the earlier ones are gone by then.
  std::function<ObjectPtr()> make;
};

// Each shape shows its fill at its centre and nothing just outside its
// content bounds, however it is moved, turned, scaled or mirrored.
TEST_F(RenderFixture, ShapesAreDrawnInsideTheirContentBounds) {
  const ShapeCase cases[] = {
      {"rect", [] { return display::newRect(nullptr, 200, 300, 120, 60); }},
      {"rect anchored top-left",
       [] {
         auto r = display::newRect(nullptr, 200, 300, 120, 60);
         // Moves the rect's origin to its corner, so it covers x 200 to 320 and y 300 to 360.
         r->anchorX = r->anchorY = 0;
         return r;
       }},
      {"rotated rect",
       [] {
         auto r = display::newRect(nullptr, 320, 500, 200, 40);
         r->rotation = 30;
         return r;
       }},
      {"rounded rect", [] { return display::newRoundedRect(nullptr, 300, 300, 150, 90, 20); }},
      {"circle", [] { return display::newCircle(nullptr, 400, 700, 50); }},
      {"polygon", [] { return display::newPolygon(nullptr, 250, 250, {{0, -60}, {50, 40}, {-50, 40}}); }},
      {"mirrored, scaled rect in a moved and turned group",
       [] {
         auto g = display::newGroup();
         g->x = 300;
         g->y = 600;
         // The quarter turn swaps the sides: 80 by 30, scaled to 160 by 45, is 45 wide and 160
         // high in content space.
         g->rotation = 90;
         auto r = display::newRect(g, 50, 0, 80, 30);
         r->xScale = -2;
         r->yScale = 1.5f;
         return r;
       }},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectPtr shape = c.make();
    shape->setFillColor(1, 0, 0);
    const Bounds b = shape->contentBounds();
    // Taken from the local bounds and not from the object's origin, because the origin of the
    // anchored rect is its corner.
    const Point centre = shape->localToContent(shape->localBounds().xMin + shape->localBounds().width() / 2,
                                               shape->localBounds().yMin + shape->localBounds().height() / 2);
    const headless::Picture p = frame();
    EXPECT_TRUE(near(p.at(static_cast<int>(centre.x), static_cast<int>(centre.y)), kRed));
    // The outside probes start from the middle of the content bounds. Three pixels of distance
    // keep softened or rounded edges out of the check.
    const int cx = static_cast<int>((b.xMin + b.xMax) / 2), cy = static_cast<int>((b.yMin + b.yMax) / 2);
    EXPECT_TRUE(near(p.at(static_cast<int>(b.xMin) - 3, cy), kBlack)) << "left";
    EXPECT_TRUE(near(p.at(static_cast<int>(b.xMax) + 3, cy), kBlack)) << "right";
    EXPECT_TRUE(near(p.at(cx, static_cast<int>(b.yMin) - 3), kBlack)) << "above";
    EXPECT_TRUE(near(p.at(cx, static_cast<int>(b.yMax) + 3), kBlack)) << "below";
    // A shape inside a group goes together with its group; otherwise the turned group would stay
    // on the stage.
    display::remove(shape->parent() == display::stage() ? shape : ObjectPtr(shape->parent()));
  }
}

TEST_F(RenderFixture, AnUnturnedRectFillsItsWholeBox) {
  auto r = display::newRect(nullptr, 100, 100, 40, 20);  // x 80..120, y 90..110
  r->setFillColor(0, 1, 0);
  const headless::Picture p = frame();
  // The inner probes sit close to two opposite corners, so a box drawn too small or shifted by a
  // few pixels is noticed.
  EXPECT_TRUE(near(p.at(81, 91), kGreen));
  EXPECT_TRUE(near(p.at(118, 108), kGreen));
  EXPECT_TRUE(near(p.at(78, 100), kBlack));
  EXPECT_TRUE(near(p.at(122, 100), kBlack));
  EXPECT_TRUE(near(p.at(100, 88), kBlack));
  EXPECT_TRUE(near(p.at(100, 112), kBlack));
}

TEST_F(RenderFixture, APlainRectFillsAsItsTrianglesWouldToAPixelAtItsEdges) {
  // Filled as one rectangle, a plain rect must look like its twin 200 lower,
  // filled with a one-colour gradient (as triangles): the same inside, and
  // at most a pixel apart where the two rasterisers round the edges.
  for (float alpha : {1.0f, 0.5f}) {
    auto plain = display::newRect(nullptr, 60.3f, 80.6f, 21.4f, 17.3f);  // x 49.6..71.0, y 71.95..89.25
    // Exactly 200 lower, a whole number, so both rects cut through their pixels at the same
    // fractions.
    auto twin = display::newRect(nullptr, 60.3f, 280.6f, 21.4f, 17.3f);
    plain->setFillColor(1, 1, 1);
    // Both ends have the same colour, so the gradient takes the triangle path but looks plain.
    twin->setFillColor(Fill::gradient({1, 1, 1, 1}, {1, 1, 1, 1}));
    plain->alpha = twin->alpha = alpha;
    const headless::Picture p = frame();
    for (int y = 66; y < 96; ++y)
      for (int x = 45; x < 76; ++x) {
        // Skips pixels whose centre is less than 1 from an edge. At the left edge of 49.6, x 49
        // (0.1 away) and x 50 (0.9) are skipped, while x 48 (1.1) and x 51 (1.9) are compared. The
        // area outside the rect is compared too.
        const bool nearEdge = std::abs(x + 0.5f - 49.6f) < 1 || std::abs(x + 0.5f - 71.0f) < 1 ||
                              std::abs(y + 0.5f - 71.95f) < 1 || std::abs(y + 0.5f - 89.25f) < 1;
        if (nearEdge) continue;
        EXPECT_TRUE(near(p.at(x, y), p.at(x, y + 200), 0.01f)) << "at " << x << ", " << y << " alpha " << alpha;
      }
    // Without this check two empty pictures would match as well. White at alpha 0.5 over black
    // gives 0.5.
    EXPECT_TRUE(near(p.at(60, 80), {alpha, alpha, alpha, 1}));
    // Removed before the next alpha, or the half-clear pair would be drawn over the opaque one.
    display::remove(plain);
    display::remove(twin);
  }
}

TEST_F(RenderFixture, LaterChildrenOverlayAndNativeLayerDrawOnTop) {
  auto below = display::newRect(nullptr, 100, 100, 100, 100);
  below->setFillColor(1, 0, 0);
  auto above = display::newRect(nullptr, 150, 100, 100, 100);
  above->setFillColor(0, 1, 0);
  auto over = display::newRect(display::overlay(), 200, 100, 100, 100);
  over->setFillColor(0, 0, 1);
  auto native = display::newRect(display::internal::nativeLayer(), 250, 100, 100, 100);
  native->setFillColor(1, 1, 1);
  auto late = display::newRect(nullptr, 275, 100, 10, 10);  // added last, but the stage is below the layers
  late->setFillColor(1, 0, 0);
  const headless::Picture p = frame();
  // Neighbours overlap by 50, and the probes after the first lie where two objects meet: 120 is
  // under red and green, 170 under green and blue, 275 under the native layer and the late rect.
  EXPECT_TRUE(near(p.at(60, 100), kRed));
  EXPECT_TRUE(near(p.at(120, 100), kGreen));
  EXPECT_TRUE(near(p.at(170, 100), kBlue));
  EXPECT_TRUE(near(p.at(275, 100), kWhite));

  // Reorders the stage's children; the same pixel then changes from green to red in a newly drawn
  // frame.
  below->toFront();
  EXPECT_TRUE(near(frame().at(120, 100), kRed));
}

TEST_F(RenderFixture, AlphaMultipliesDownTheTreeAndHiddenObjectsDrawNothing) {
  // White over the whole content area, so that black objects show their alpha as a shade of grey.
  display::newRect(nullptr, 320, 576, 640, 1152)->setFillColor(1, 1, 1);
  auto half = display::newRect(nullptr, 100, 100, 50, 50);
  half->setFillColor(0, 0, 0);
  half->alpha = 0.5f;
  auto group = display::newGroup();
  group->alpha = 0.5f;
  auto quarter = display::newRect(group, 200, 100, 50, 50);
  quarter->setFillColor(0, 0, 0, 0.5f);  // fill alpha counts too
  auto hidden = display::newRect(nullptr, 300, 100, 50, 50);
  hidden->setFillColor(0, 0, 0);
  hidden->isVisible = false;
  auto clear = display::newRect(nullptr, 400, 100, 50, 50);
  clear->setFillColor(0, 0, 0);
  clear->alpha = 0;
  auto hiddenGroup = display::newGroup();
  hiddenGroup->isVisible = false;
  // The rect itself is visible; it is the group's flag that has to hide it.
  display::newRect(hiddenGroup, 500, 100, 50, 50)->setFillColor(0, 0, 0);
  auto noFill = display::newRect(nullptr, 580, 100, 50, 50);
  noFill->setFillColor(Fill::none());

  const headless::Picture p = frame();
  EXPECT_TRUE(near(p.at(100, 100), {0.5f, 0.5f, 0.5f, 1}));
  // The group's 0.5 times the fill's 0.5 is a quarter of black, which leaves 0.75 of the white.
  // The object's own alpha is not set.
  EXPECT_TRUE(near(p.at(200, 100), {0.75f, 0.75f, 0.75f, 1}));
  EXPECT_TRUE(near(p.at(300, 100), kWhite));
  EXPECT_TRUE(near(p.at(400, 100), kWhite));
  EXPECT_TRUE(near(p.at(500, 100), kWhite));
  EXPECT_TRUE(near(p.at(580, 100), kWhite));
}

TEST_F(RenderFixture, GradientsRunDownOrRight) {
  auto down = display::newRect(nullptr, 100, 300, 100, 400);  // y 100..500
  // Without a direction the gradient runs downward.
  down->setFillColor(Fill::gradient(kRed, kBlue));
  auto right = display::newRect(nullptr, 400, 300, 400, 100);  // x 200..600
  right->setFillColor(Fill::gradient(kRed, kGreen, GradientDirection::Right));
  const headless::Picture p = frame();
  // One pixel in from the start the colour has already moved by about 1 / 400, and a little more
  // at the far end, hence the wider tolerance.
  EXPECT_TRUE(near(p.at(100, 101), kRed, 0.05f));
  EXPECT_TRUE(near(p.at(100, 498), kBlue, 0.05f));
  EXPECT_TRUE(near(p.at(100, 300), {0.5f, 0, 0.5f, 1}, 0.05f));
  EXPECT_TRUE(near(p.at(201, 300), kRed, 0.05f));
  EXPECT_TRUE(near(p.at(598, 300), kGreen, 0.05f));
}

TEST_F(RenderFixture, StrokesAndLinesAreDrawnWithTheirWidth) {
  auto box = display::newRect(nullptr, 200, 200, 100, 100);  // edges at 150 and 250
  box->setFillColor(Fill::none());
  box->strokeWidth = 6;
  box->setStrokeColor(0, 1, 0);
  auto line = display::newLine(nullptr, 100, 400, 500, 400);
  line->strokeWidth = 8;
  line->setStrokeColor(1, 0, 0);
  const headless::Picture p = frame();
  EXPECT_TRUE(near(p.at(150, 200), kGreen));
  EXPECT_TRUE(near(p.at(249, 200), kGreen));
  EXPECT_TRUE(near(p.at(200, 200), kBlack));  // no fill
  EXPECT_TRUE(near(p.at(300, 400), kRed));
  EXPECT_TRUE(near(p.at(300, 402), kRed));
  EXPECT_TRUE(near(p.at(300, 410), kBlack));
}

TEST_F(RenderFixture, ClipRectHidesWhatLiesOutsideIt) {
  auto view = display::newGroup();
  view->x = 100;
  view->y = 100;
  view->clipRect = Bounds{0, 0, 200, 100};  // content 100..300 x 100..200
  // Reaches from x 0 to 400 and y -50 to 350 in content, beyond the clip on all four sides, so the
  // black probes show the clip at work.
  display::newRect(view, 100, 50, 400, 400)->setFillColor(1, 0, 0);
  auto nested = display::newGroup(view);
  // In content the inner clip starts at x 250 and would run on to 500; the outer one cuts it at
  // 300. So red still shows at 150, green at 280 and nothing at 320.
  nested->clipRect = Bounds{150, 0, 400, 400};  // the inner clip is cut by the outer one
  display::newRect(nested, 200, 50, 400, 400)->setFillColor(0, 1, 0);
  const headless::Picture p = frame();
  EXPECT_TRUE(near(p.at(150, 150), kRed));
  EXPECT_TRUE(near(p.at(280, 150), kGreen));
  EXPECT_TRUE(near(p.at(320, 150), kBlack));
  EXPECT_TRUE(near(p.at(150, 90), kBlack));
  EXPECT_TRUE(near(p.at(150, 210), kBlack));
}

TEST_F(RenderFixture, MissingPictureShowsAPlaceholderAndIsNamedOnce) {
  // Starts from an empty cache, so that the missing picture is looked up, and reported, during
  // this test.
  images::clearCache();
  auto a = display::newImageRect(nullptr, "missing/nothing-here.png", 100, 100);
  a->x = 100;
  a->y = 100;
  auto b = display::newImage(nullptr, "missing/nothing-here.png", 300, 100);
  const headless::Picture p = frame();
  // Two objects ask for the same path, but the message may appear just once.
  EXPECT_EQ(std::count(console.lines().begin(), console.lines().end(), "Image not found: missing/nothing-here.png"), 1);
  int magenta = 0;
  // Scans 90 by 90 pixels inside the 100 by 100 box. The count asks for a clear share of magenta
  // without fixing the placeholder's pattern.
  for (int y = 55; y < 145; ++y)
    for (int x = 55; x < 145; ++x) magenta += near(p.at(x, y), {1, 0, 1, 1}) ? 1 : 0;
  EXPECT_GT(magenta, 1000);
  EXPECT_GT(b->width(), 0);  // still visible at some size
}

TEST_F(RenderFixture, PicturesAndGridFramesAreDrawnFromTheirPixels) {
  // Left half red, right half green: two 4 x 4 cells.
  std::vector<std::uint8_t> px = solidPixels(8, 4, 255, 0, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 4; x < 8; ++x) {
      // Four bytes per pixel in rows of 8: pixel (4, 1) starts at (1 * 8 + 4) * 4 = 48. Only red
      // and green change; blue and alpha stay as solidPixels set them.
      px[(y * 8 + x) * 4 + 0] = 0;
      px[(y * 8 + x) * 4 + 1] = 255;
    }
  images::internal::addPicture("test/two_cells.png", 8, 4, px);
  auto picture = display::newImageRect(nullptr, "test/two_cells.png", 80, 40);
  picture->x = 100;
  picture->y = 100;  // x 60..140
  auto sheet = newImageSheet("test/two_cells.png", GridSheetLayout{4, 4, 2, 0, 0});
  auto sprite = display::newSprite(nullptr, sheet, {SequenceData{"both", {1, 2}, 1000, 0}});
  sprite->x = 400;
  sprite->y = 100;
  sprite->xScale = sprite->yScale = 10;  // 40 x 40 around (400, 100)
  sprite->setSequence("both");
  // Frames count from 1, so 2 is the right, green cell.
  sprite->setFrame(2);
  const headless::Picture p = frame();
  EXPECT_TRUE(near(p.at(70, 100), kRed));
  EXPECT_TRUE(near(p.at(130, 100), kGreen));
  EXPECT_TRUE(near(p.at(400, 100), kGreen));
  // Near the corner of the box that covers x 380 to 420 and y 80 to 120: red here would mean that
  // the neighbouring cell shows through.
  EXPECT_TRUE(near(p.at(385, 85), kGreen));
  EXPECT_TRUE(near(p.at(425, 100), kBlack));
}

TEST_F(RenderFixture, TrimmedFrameIsDrawnAtItsPlaceInsideTheUntrimmedBox) {
  images::internal::addPicture("test/trimmed.png", 4, 4, solidPixels(4, 4, 255, 0, 0));
  PackedSheetLayout layout;
  // A 4 by 4 picture at (6, 2) inside an untrimmed box of 16 by 8.
  layout.frames.push_back({0, 0, 4, 4, SheetTrim{6, 2, 16, 8}});
  layout.sheetContentWidth = 4;
  layout.sheetContentHeight = 4;
  auto sheet = newImageSheet("test/trimmed.png", layout);
  auto sprite = display::newSprite(nullptr, sheet, {SequenceData{"one", {1}, 1000, 0}});
  sprite->x = 100;
  sprite->y = 100;
  sprite->xScale = sprite->yScale = 10;  // shown box 160 x 80: x 20..180, y 60..140
  // The size is that of the untrimmed box, not of the 4 by 4 pixels that are stored.
  EXPECT_FLOAT_EQ(sprite->width(), 16);
  EXPECT_FLOAT_EQ(sprite->height(), 8);
  const headless::Picture p = frame();
  // The 4 x 4 rectangle sits at (6, 2) in the box: x 80..120, y 80..120.
  EXPECT_TRUE(near(p.at(82, 82), kRed));
  EXPECT_TRUE(near(p.at(117, 117), kRed));
  // These probes lie inside the untrimmed box but beside the picture, where nothing may be drawn.
  EXPECT_TRUE(near(p.at(77, 100), kBlack));
  EXPECT_TRUE(near(p.at(123, 100), kBlack));
  EXPECT_TRUE(near(p.at(100, 77), kBlack));
  EXPECT_TRUE(near(p.at(30, 70), kBlack));
}

TEST_F(RenderFixture, TextIsDrawnInItsColourWithinItsBox) {
  display::TextOptions o;
  o.text = "HELLO";
  o.x = 320;
  o.y = 200;
  o.font = Font::pixel();
  o.fontSize = 48;
  o.color = {1, 0, 0, 1};
  auto text = display::newText(o);
  const Bounds b = text->contentBounds();
  // Guards the counts below: an empty or tiny box would make them meaningless.
  ASSERT_GT(b.width(), 48);
  const headless::Picture p = frame();
  int inked = 0, outside = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      const Color c = p.at(x, y);
      // Skips the background and the faint pixels at the edges of the letters, so that only solid
      // ink is counted.
      if (c.r < 0.5f) continue;
      EXPECT_LT(c.g, 0.2f);
      if (b.contains(static_cast<float>(x), static_cast<float>(y))) ++inked;
      else ++outside;
    }
  }
  EXPECT_GT(inked, 200);
  EXPECT_EQ(outside, 0);
}

TEST_F(RenderFixture, ScreenshotIsAPngOfTheWholeContentArea) {
  display::newRect(nullptr, 320, 576, 100, 100)->setFillColor(0, 0, 1);
  const auto path = std::filesystem::path(::testing::TempDir()) / "render_test_shot.png";
  std::string error;
  ASSERT_TRUE(headless::renderToPng(path, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  // The length is given explicitly here and in the comparison, so all 8 signature bytes are read
  // and compared.
  std::string head(8, '\0');
  in.read(head.data(), 8);
  EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));
  // Forces the picture to be read back from the file just written.
  images::clearCache();
  const images::ImageInfo info = images::info(path.string());
  EXPECT_TRUE(info.ok);
  EXPECT_EQ(info.width, 640);
  EXPECT_EQ(info.height, 1152);
  auto surface = images::surface(path.string());
  ASSERT_TRUE(surface);
  // The pitch is the byte length of a row and may exceed 640 * 4, so rows are stepped by it. This
  // is the pixel at (320, 576), the centre of the blue rect, with red at byte 0 and blue at byte
  // 2.
  const auto* px = static_cast<const std::uint8_t*>(surface->pixels) + 576 * surface->pitch + 320 * 4;
  EXPECT_EQ(px[2], 255);  // blue
  EXPECT_EQ(px[0], 0);
}

TEST_F(RenderFixture, ScreenshotToAnUnwritablePlaceFailsWithAReason) {
  std::string error;
  // The folder is missing, so the file cannot be created; the caller gets false and a filled error
  // text.
  EXPECT_FALSE(headless::renderToPng("/nonexistent-folder/x/y.png", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace render_test
