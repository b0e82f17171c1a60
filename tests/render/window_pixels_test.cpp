// The window's software drawing shows the pixels a headless screenshot has:
// a window the size of the content, drawn by the engine's software path into
// the window's own surface (another pixel layout), against the offscreen
// picture of the same frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/hooks.h"
#include "engine/display/display.h"
#include "engine/headless/offscreen.h"
#include "engine/render/canvas.h"
#include "engine/render/image_cache.h"
#include "engine/sdl/window_backend.h"
#include "tests/render/demo_scene.h"
#include "tests/render/render_fixture.h"

namespace {

using namespace engine;
using sdl::WindowBackend;

class WindowPixelsTest : public render_test::RenderFixture {
 protected:
  // The first pixel (x, y) where the window's surface and the offscreen
  // picture differ in colour; (-1, -1) when they agree everywhere.
  SDL_Point firstDifference(WindowBackend& window) {
    const headless::Picture offscreen = frame();
    window.drawAndPresent();
    SDL_Surface* shown = SDL_GetWindowSurface(window.sdlWindow());
    EXPECT_TRUE(shown);
    if (!shown || shown->w != offscreen.width || shown->h != offscreen.height) return {0, 0};
    SDL_LockSurface(shown);
    SDL_Point at{-1, -1};
    for (int y = 0; y < shown->h && at.x < 0; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shown->pixels) + y * shown->pitch);
      for (int x = 0; x < shown->w; ++x) {
        Uint8 r, g, b;
        SDL_GetRGB(row[x], shown->format, &r, &g, &b);
        const std::uint8_t* want = &offscreen.rgba[(static_cast<std::size_t>(y) * offscreen.width + x) * 4];
        if (r != want[0] || g != want[1] || b != want[2]) {
          at = {x, y};
          break;
        }
      }
    }
    SDL_UnlockSurface(shown);
    return at;
  }

  std::unique_ptr<WindowBackend> openContentSizedWindow() {
    WindowBackend::Options options;
    options.width = static_cast<int>(display::kContentWidth);
    options.height = static_cast<int>(display::kContentHeight);
    options.drawing = WindowBackend::Drawing::Software;
    std::string error;
    auto window = WindowBackend::open("pixels", options, &error);
    EXPECT_TRUE(window) << error;
    return window;
  }
};

TEST_F(WindowPixelsTest, SoftwareDrawingShowsTheOffscreenPixels) {
  // Shapes, gradients, outlines, texts, a turned and scaled sprite, blending.
  enginetest::startDemoScene();
  for (int i = 0; i < 20; ++i) engine.stepFrame();
  auto window = openContentSizedWindow();
  ASSERT_TRUE(window);
  EXPECT_NE(window->drawingName().find("software"), std::string::npos) << window->drawingName();
  for (int round = 0; round < 3; ++round) {
    const SDL_Point at = firstDifference(*window);
    EXPECT_EQ(at.x, -1) << "first difference at " << at.x << ", " << at.y << " in round " << round;
    for (int i = 0; i < 7; ++i) engine.stepFrame();  // things move on between rounds
  }
}

TEST_F(WindowPixelsTest, AnOpaquePictureOverTheWholeTargetTakesThePlaceOfTheClear) {
  images::internal::addPicture("test/full.png", 640, 1152, render_test::solidPixels(640, 1152, 30, 90, 200));
  auto picture = display::newImageRect(nullptr, "test/full.png", 640, 1152);
  picture->translate(320, 576);
  auto box = display::newRect(nullptr, 320, 576, 200, 200);
  box->setFillColor(1, 1, 1, 0.5f);
  auto canvas = render::Canvas::make(640, 1152);
  ASSERT_TRUE(canvas);
  struct Case {
    const char* what;
    float alpha;
    float x;
    std::size_t clears;
  };
  // Translucent, or not covering every pixel: the clear goes first.
  for (const Case& c : {Case{"opaque, covering", 1, 320, 0}, Case{"translucent", 0.99f, 320, 1},
                        Case{"a pixel short", 1, 321, 1}}) {
    SCOPED_TRACE(c.what);
    picture->alpha = c.alpha;
    picture->x = c.x;
    canvas->draw();
    EXPECT_EQ(canvas->renderer().lastStats().clears, c.clears);
    // Whatever the clear did, the frame is the offscreen one.
    const headless::Picture offscreen = frame();
    const SDL_Surface& drawn = canvas->surface();
    for (int y : {0, 576, 1151})
      for (int x : {0, 320, 639}) {
        const Uint8* got = static_cast<const Uint8*>(drawn.pixels) + y * drawn.pitch + x * 4;
        const std::uint8_t* want = &offscreen.rgba[(static_cast<std::size_t>(y) * 640 + x) * 4];
        EXPECT_TRUE(got[0] == want[0] && got[1] == want[1] && got[2] == want[2]) << x << ", " << y;
      }
  }
}

TEST_F(WindowPixelsTest, LargeOpaqueShapesFilledOnceShowTheSamePixels) {
  // A screen-sized gradient (a boot screen's), turned opaque shapes at
  // fractions of a pixel (one at rest, one turning), a big translucent panel:
  // drawn with the large shapes kept as pictures and without, the same bytes.
  auto background = display::newRect(nullptr, 320, 480, 640, 960);
  background->setFillColor(Fill::gradient({0, 0.37f, 0.8f, 1}, {0.9f, 0.5f, 0.1f, 1}));
  auto square = display::newRect(nullptr, 300.3f, 700.6f, 300, 300);
  square->setFillColor(Fill::gradient({1, 0, 0, 1}, {0, 1, 0, 1}, GradientDirection::Right));
  square->rotation = 17;
  auto still = display::newRoundedRect(nullptr, 200.7f, 300.2f, 260, 180, 24);  // turned, at rest
  still->setFillColor(Fill::gradient({0.2f, 0.9f, 0.4f, 1}, {0.9f, 0.9f, 0.2f, 1}));
  still->rotation = -33;
  auto panel = display::newRoundedRect(nullptr, 320, 576, 500, 600, 30);
  panel->setFillColor(0.1f, 0.1f, 0.3f, 0.6f);
  auto cached = render::Canvas::make(640, 1152), inPlace = render::Canvas::make(640, 1152);
  ASSERT_TRUE(cached && inPlace);
  inPlace->renderer().setCachesLargeShapes(false);
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    cached->draw();
    inPlace->draw();
    // From the second frame on the background and the shape at rest are
    // pictures; the square moves every frame and the panel blends: both are
    // filled in place.
    EXPECT_EQ(cached->renderer().shapes().size(), frame == 0 ? 0u : 2u);
    EXPECT_EQ(inPlace->renderer().shapes().size(), 0u);
    const SDL_Surface &a = cached->surface(), &b = inPlace->surface();
    int differing = 0;
    for (int y = 0; y < a.h; ++y)
      differing += std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                               static_cast<const Uint8*>(b.pixels) + y * b.pitch, static_cast<std::size_t>(a.w) * 4) != 0;
    EXPECT_EQ(differing, 0) << "rows that differ";
    square->rotation += 5;
  }
}

}  // namespace
