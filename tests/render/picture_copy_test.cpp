// Unturned images and sprite frames are copied as rectangles on the software
// renderer (fitted first when scaled or mirrored, cut to what can show). They
// must still show, pixel by pixel, the texel under each pixel's centre.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/affine.h"
#include "engine/display/display.h"
#include "engine/render/image_cache.h"
#include "engine/render/renderer.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using namespace engine;

constexpr int kSize = 64;

// Each texel tells where it is: red = 4x + 2, green = 4y + 2 (the +2 survives
// the slight darkening of an alpha of 254). Blue marks "drawn".
std::vector<std::uint8_t> codedPixels(std::uint8_t alpha) {
  std::vector<std::uint8_t> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t* p = &px[(y * kSize + x) * 4];
      p[0] = static_cast<std::uint8_t>(4 * x + 2);
      p[1] = static_cast<std::uint8_t>(4 * y + 2);
      p[2] = 200;
      p[3] = alpha;
    }
  return px;
}

// What was drawn of one object: the rectangle it covers in its own
// coordinates and the picture part mapped onto it.
struct Shown {
  ObjectPtr object;
  Bounds rect;                              // local
  float srcX = 0, srcY = 0, srcW = kSize, srcH = kSize;
  std::optional<Bounds> clip;               // content pixels that may show
};

Shown shownImage(const std::shared_ptr<Image>& image) { return {image, image->localBounds()}; }

Shown shownSprite(const std::shared_ptr<Sprite>& sprite) {
  const CutFrame* f = sprite->shownFrame();
  const Bounds box = sprite->localBounds();
  return {sprite,
          {box.xMin + f->offsetX, box.yMin + f->offsetY, box.xMin + f->offsetX + f->rectW,
           box.yMin + f->offsetY + f->rectH},
          f->srcX, f->srcY, f->srcW, f->srcH};
}

struct CopyCase {
  const char* name;
  // Whole pixels and a whole scale: nothing to round, every pixel shows
  // exactly the texel under its centre.
  bool exact;
  std::function<Shown(const std::string& path)> make;
};

// Frame 2 of a 4 x 4 grid of 16-texel cells: texels 16..31 x 0..15.
std::shared_ptr<Sprite> gridSprite(const GroupPtr& parent, const std::string& path) {
  auto sheet = newImageSheet(path, GridSheetLayout{16, 16, 16, 0, 0});
  auto s = display::newSprite(parent, sheet, {SequenceData{"all", {1, 2, 3}, 1000, 0}});
  s->setSequence("all");
  s->setFrame(2);
  return s;
}

const CopyCase kCases[] = {
    {"image 1:1 at whole pixels", true,
     [](const std::string& path) {
       auto i = display::newImage(nullptr, path, 100, 100);
       return shownImage(i);
     }},
    {"image scaled 2.5 x 1.7 at a fractional place", false,
     [](const std::string& path) {
       auto i = display::newImage(nullptr, path, 200.3f, 300.6f);
       i->xScale = 2.5f;
       i->yScale = 1.7f;
       return shownImage(i);
     }},
    {"image mirrored and scaled, partly off the left edge", false,
     [](const std::string& path) {
       auto i = display::newImage(nullptr, path, 20.4f, 500);
       i->xScale = -1.5f;
       return shownImage(i);
     }},
    {"image shrunk to 0.37, partly off the bottom", false,
     [](const std::string& path) {
       auto i = display::newImage(nullptr, path, 320, 1150.2f);
       i->xScale = i->yScale = 0.37f;
       return shownImage(i);
     }},
    {"image turned 180 degrees (mirrored both ways)", false,
     [](const std::string& path) {
       auto i = display::newImage(nullptr, path, 400.5f, 700);
       i->rotation = 180;
       i->xScale = i->yScale = 2;
       return shownImage(i);
     }},
    {"grid frame scaled 7, mirrored upside down, cut by a clip mid-texel", true,
     [](const std::string& path) {
       auto view = display::newGroup();
       view->clipRect = Bounds{250, 240, 331, 322};
       auto s = gridSprite(view, path);
       s->x = 300;
       s->y = 300;
       s->xScale = 7;
       s->yScale = -7;
       Shown shown = shownSprite(s);
       shown.clip = Bounds{250, 240, 331, 322};
       return shown;
     }},
    {"grid frame in a mirrored, scaled group", false,
     [](const std::string& path) {
       auto g = display::newGroup();
       g->x = 500;
       g->y = 900;
       g->xScale = -3;
       g->yScale = 2;
       auto s = gridSprite(g, path);
       s->x = 10.2f;
       return shownSprite(s);
     }},
    {"odd-sized frame scaled 5/3 at whole pixels", true,
     // Odd texel counts: no pixel centre falls on a texel edge.
     [](const std::string& path) {
       PackedSheetLayout layout;
       layout.frames.push_back({3, 5, 15, 9});
       layout.sheetContentWidth = kSize;
       layout.sheetContentHeight = kSize;
       auto sheet = newImageSheet(path, layout);
       auto s = display::newSprite(nullptr, sheet, {SequenceData{"one", {1}, 1000, 0}});
       s->x = 100.5f;  // 25 x 15 pixels from (88, 93)
       s->y = 100.5f;
       s->xScale = s->yScale = 5.0f / 3;
       return shownSprite(s);
     }},
    {"trimmed frame mirrored and scaled 10, cut by the right edge", true,
     [](const std::string& path) {
       PackedSheetLayout layout;
       layout.frames.push_back({16, 8, 20, 12, SheetTrim{5, 3, 40, 30}});
       layout.sheetContentWidth = kSize;
       layout.sheetContentHeight = kSize;
       auto sheet = newImageSheet(path, layout);
       auto s = display::newSprite(nullptr, sheet, {SequenceData{"one", {1}, 1000, 0}});
       s->x = 560;
       s->y = 950;
       s->xScale = -10;
       s->yScale = 10;
       return shownSprite(s);
     }},
};

// Every pixel well inside what shows holds a texel of the picture part near
// the one under its centre (within one pixel's worth of texels, for the
// rounding of edges to whole pixels); every pixel well outside is untouched.
void expectTexelsUnderPixels(const headless::Picture& p, const Shown& shown, bool exact) {
  const Object& o = *shown.object;
  const Bounds box = transformBounds(o.contentMatrix(), shown.rect);
  const Bounds target{0, 0, static_cast<float>(p.width), static_cast<float>(p.height)};
  const Bounds area = shown.clip ? *shown.clip : target;
  int drawn = 0, wrong = 0, stray = 0;
  for (int y = std::max(0, static_cast<int>(box.yMin) - 4); y < std::min(p.height, static_cast<int>(box.yMax) + 4); ++y) {
    for (int x = std::max(0, static_cast<int>(box.xMin) - 4); x < std::min(p.width, static_cast<int>(box.xMax) + 4); ++x) {
      const float cx = x + 0.5f, cy = y + 0.5f;
      const Color c = p.at(x, y);
      const bool inArea = cx > area.xMin + 1 && cx < area.xMax - 1 && cy > area.yMin + 1 && cy < area.yMax - 1;
      const bool outArea = cx < area.xMin - 1 || cx > area.xMax + 1 || cy < area.yMin - 1 || cy > area.yMax + 1;
      const Point local = o.contentToLocal(cx, cy);
      // One pixel in local units, each way.
      const Point right = o.contentToLocal(cx + 1, cy), down = o.contentToLocal(cx, cy + 1);
      const float pxX = std::hypot(right.x - local.x, right.y - local.y);
      const float pxY = std::hypot(down.x - local.x, down.y - local.y);
      const Bounds& r = shown.rect;
      const bool inside = local.x > r.xMin + pxX && local.x < r.xMax - pxX && local.y > r.yMin + pxY && local.y < r.yMax - pxY;
      const bool outside = local.x < r.xMin - pxX || local.x > r.xMax + pxX || local.y < r.yMin - pxY || local.y > r.yMax + pxY;
      if ((outside || outArea) && c.b > 0.1f) ++stray;
      if (!inside || !inArea) continue;
      ++drawn;
      const int tx = static_cast<int>(c.r * 255) / 4, ty = static_cast<int>(c.g * 255) / 4;
      const float u = shown.srcX + (local.x - r.xMin) / r.width() * shown.srcW;
      const float v = shown.srcY + (local.y - r.yMin) / r.height() * shown.srcH;
      const float du = exact ? 0 : pxX / r.width() * shown.srcW + 1e-3f;
      const float dv = exact ? 0 : pxY / r.height() * shown.srcH + 1e-3f;
      const bool ok = c.b > 0.5f && tx >= std::floor(u - du) && tx <= std::floor(u + du) && ty >= std::floor(v - dv) &&
                      ty <= std::floor(v + dv) && tx >= shown.srcX && tx < shown.srcX + shown.srcW && ty >= shown.srcY &&
                      ty < shown.srcY + shown.srcH;
      if (!ok && wrong++ < 3) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") shows texel (" << tx << ", " << ty << "), blue " << c.b
                      << "; the texel under its centre is (" << u << ", " << v << ")";
      }
    }
  }
  EXPECT_GT(drawn, 50);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(stray, 0) << "pixels drawn outside the picture or its clip";
}

TEST_F(RenderFixture, UnturnedPicturesShowTheTexelUnderEachPixel) {
  // Opaque pixels are copied without blending, translucent ones blended.
  images::internal::addPicture("test/coded_opaque.png", kSize, kSize, codedPixels(255));
  images::internal::addPicture("test/coded_translucent.png", kSize, kSize, codedPixels(254));
  for (const char* path : {"test/coded_opaque.png", "test/coded_translucent.png"}) {
    for (const CopyCase& c : kCases) {
      SCOPED_TRACE(std::string(path) + ": " + c.name);
      const Shown shown = c.make(path);
      expectTexelsUnderPixels(frame(), shown, c.exact);
      ObjectPtr top = shown.object;
      while (top->parent() && top->parent() != display::stage()) top = top->parent();
      display::remove(top);
    }
  }
}

TEST_F(RenderFixture, CopiedPicturesBlendByTheirAlphaAndTheirAncestors) {
  display::newRect(nullptr, 320, 576, 640, 1152)->setFillColor(1, 1, 1);
  images::internal::addPicture("test/red_opaque.png", 4, 4, solidPixels(4, 4, 255, 0, 0));
  images::internal::addPicture("test/red_half.png", 4, 4, solidPixels(4, 4, 255, 0, 0, 128));
  const Color kRed{1, 0, 0, 1}, kPink{1, 0.5f, 0.5f, 1};
  struct Case {
    float x;
    const char* path;
    float alpha, groupAlpha, xScale;
    Color want;
  };
  const Case cases[] = {
      {50, "test/red_opaque.png", 1, 1, 1, kRed},        // replaces what lies below
      {150, "test/red_opaque.png", 0.5f, 1, 1, kPink},   // its own alpha
      {250, "test/red_opaque.png", 1, 0.5f, 1, kPink},   // a group's alpha
      {350, "test/red_half.png", 1, 1, 1, kPink},        // its own translucent pixels
      {450, "test/red_opaque.png", 0.5f, 1, -5, kPink},  // fitted (mirrored, scaled) and faded
      {550, "test/red_half.png", 1, 1, 3, kPink},        // fitted translucent pixels
  };
  for (const Case& c : cases) {
    auto g = display::newGroup();
    g->alpha = c.groupAlpha;
    auto i = display::newImageRect(g, c.path, 40, 40);
    i->x = c.x;
    i->y = 100;
    i->alpha = c.alpha;
    i->xScale = c.xScale / 2.5f;  // within 40 units either way
  }
  const headless::Picture p = frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_TRUE(near(p.at(static_cast<int>(c.x), 100), c.want, 0.02f));
    EXPECT_TRUE(near(p.at(static_cast<int>(c.x), 125), {1, 1, 1, 1}));  // nothing below it
  }
}

// An opaque picture over the whole screen makes the frame's clear needless;
// a translucent shape over it must still blend, on a fresh renderer too
// (the shot of a headless run makes one).
TEST_F(RenderFixture, ATranslucentShapeBlendsOverAFullScreenPicture) {
  images::internal::addPicture("test/blue_screen.png", 4, 4, solidPixels(4, 4, 0, 0, 255));
  display::newImageRect(nullptr, "test/blue_screen.png", 640, 1152)->translate(320, 576);
  auto panel = display::newRoundedRect(nullptr, 320, 576, 400, 800, 5);
  panel->setFillColor(0, 0, 0, 0.6f);
  EXPECT_TRUE(near(frame().at(320, 576), {0, 0, 0.4f, 1}));
  EXPECT_TRUE(near(frame().at(320, 50), {0, 0, 1, 1}));
}

// A software renderer of our own, to look at its statistics and textures.
struct SoftwareTarget {
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{
      SDL_CreateRGBSurfaceWithFormat(0, 640, 1152, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface};
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> sdl{SDL_CreateSoftwareRenderer(surface.get()),
                                                             SDL_DestroyRenderer};
  std::unique_ptr<render::Renderer> renderer{std::make_unique<render::Renderer>(sdl.get())};
  SoftwareTarget() { renderer->setView(render::letterbox(640, 1152)); }
  ~SoftwareTarget() { renderer.reset(); }  // its textures go before the SDL renderer
};

TEST_F(RenderFixture, UnturnedPicturesAreCopiedAndTurnedOnesGoAsTriangles) {
  images::internal::addPicture("test/coded_stats.png", kSize, kSize, codedPixels(255));
  SoftwareTarget target;
  auto plain = display::newImage(nullptr, "test/coded_stats.png", 100, 100);
  auto mirrored = gridSprite(nullptr, "test/coded_stats.png");
  mirrored->x = 300;
  mirrored->y = 300;
  mirrored->xScale = -4;
  auto turned = display::newImage(nullptr, "test/coded_stats.png", 400, 600);
  turned->rotation = 30;
  target.renderer->drawFrame();
  EXPECT_EQ(target.renderer->lastStats().copies, 2u);
  EXPECT_EQ(target.renderer->lastStats().triangles, 2u);
  EXPECT_EQ(target.renderer->textures().fittedCount(), 1u);  // only the mirrored frame needed fitting
}

TEST_F(RenderFixture, FittedPicturesOfAGrowingSpriteStayWithinTheirBudgetAndAreReleased) {
  images::internal::addPicture("test/coded_growing.png", kSize, kSize, codedPixels(255));
  SoftwareTarget target;
  render::TextureCache& textures = target.renderer->textures();
  auto s = gridSprite(nullptr, "test/coded_growing.png");
  s->x = 320;
  s->y = 576;
  // A new size every frame: each needs its own fit; up to 1100 x 1100 pixels
  // (4.8 MB each) they overrun the budget many times over.
  for (int f = 0; f < 150; ++f) {
    s->xScale = s->yScale = 2 + 0.45f * f;
    target.renderer->drawFrame();
    ASSERT_EQ(target.renderer->lastStats().copies, 1u) << f;
    ASSERT_LE(textures.fittedBytes(), render::TextureCache::kFittedBudgetBytes) << f;
  }
  // Not drawn for a while: given back.
  s->isVisible = false;
  for (int f = 0; f < 100; ++f) target.renderer->drawFrame();
  EXPECT_EQ(textures.fittedCount(), 0u);
  EXPECT_EQ(textures.fittedBytes(), 0u);
}


// The battle turns the pet screen's background (a picture magnified to
// about three times its texels, reaching far past the target) from a quarter
// turn back to upright. Drawn as two large triangles, the software renderer
// read outside the texture at every angle in between: stripes of other
// memory, or a crash. Translucent, so that a cell drawn twice would show.
TEST_F(RenderFixture, ALargeTurnedPictureShowsOnlyItsOwnPixelsAtEveryAngle) {
  images::internal::addPicture("test/big_blue.png", 468, 686, solidPixels(468, 686, 40, 90, 220, 128));
  auto big = display::newImageRect(nullptr, "test/big_blue.png", 936.1f, 1372.8f);
  big->x = 520;
  big->y = 576;
  for (float angle : {10.f, 30.f, 45.f, 60.f, 75.f, 85.f, 88.f, 89.5f}) {
    SCOPED_TRACE(angle);
    big->rotation = angle;
    big->xScale = big->yScale = 1 + 0.4f * angle / 90;
    const auto p = frame();
    int shown = 0, other = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const Color c = p.at(x, y);
        const bool blended = std::fabs(c.r - 20 / 255.f) < 0.03f && std::fabs(c.g - 45 / 255.f) < 0.03f &&
                             std::fabs(c.b - 110 / 255.f) < 0.03f;
        const bool black = c.r < 0.02f && c.g < 0.02f && c.b < 0.02f;
        shown += blended ? 1 : 0;
        other += blended || black ? 0 : 1;
      }
    EXPECT_EQ(other, 0);
    EXPECT_GT(shown, 300000);  // most of the 640 x 1152 target lies under it
  }
}

}  // namespace
}  // namespace render_test
