// What lies off the stage never shows in the letterbox's bands: panels,
// turned texts and pictures parked beside the content (as the battle parks
// its COUNT and POWER panels at x 1060) or above it leave every band pixel
// the band's colour, in windows wider and taller than the content's shape,
// however the window is drawn, and in canvases of those shapes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/fight/offline_battle.h"
#include "engine/display/display.h"
#include "engine/render/canvas.h"
#include "engine/render/image_cache.h"
#include "engine/render/renderer.h"
#include "engine/sdl/window_backend.h"
#include "pet/pet_screen.h"
#include "save/save.h"
#include "tests/render/render_fixture.h"
#include "tests/support/game_fixture.h"

namespace {

using namespace engine;
using sdl::WindowBackend;

struct Shape {
  int width, height;
};
const Shape kShapes[] = {{700, 600}, {1200, 600}, {450, 1000}};

class LetterboxBandsTest : public render_test::RenderFixture {
 protected:
  void SetUp() override {
    images::internal::addPicture("test/parked.png", 200, 120, render_test::solidPixels(200, 120, 250, 200, 40));
    // On the stage, so that a frame with nothing drawn cannot pass.
    auto onStage = display::newRect(nullptr, 320, 576, 200, 200);
    onStage->setFillColor(0, 1, 0);
    // Parked to the right, as the battle parks its panels, and to the left
    // and above.
    for (float x : {1060.0f, -420.0f}) {
      auto panel = display::newRect(nullptr, x, 576, 300, 900);
      panel->setFillColor(1, 0, 0);
      auto translucent = display::newRect(nullptr, x, 300, 400, 200);
      translucent->setFillColor(0.2f, 0.4f, 1, 0.6f);
      auto power = display::newText({.text = "POWER", .x = x, .y = 550, .fontSize = 80});
      power->rotation = 90;
      auto picture = display::newImageRect(nullptr, "test/parked.png", 200, 120);
      picture->translate(x, 800);
      picture->rotation = 90;
      auto round = display::newCircle(nullptr, x, 1000, 120);
      round->setFillColor(Fill::gradient({1, 1, 1, 1}, {0, 0, 1, 1}));
    }
    auto above = display::newRect(nullptr, 320, -300, 640, 500);
    above->setFillColor(1, 0, 1);
  }

  // Band pixels that are not black, and whether the stage's green shows.
  struct Seen {
    int wrongBandPixels = 0;
    bool stageShows = false;
  };
  static Seen look(const SDL_Surface& s) {
    const render::View view = render::letterbox(s.w, s.h);
    const int x0 = static_cast<int>(std::lround(view.offsetX));
    const int x1 = static_cast<int>(std::lround(view.offsetX + display::kContentWidth * view.scale));
    const int y0 = static_cast<int>(std::lround(view.offsetY));
    Seen seen;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        const Uint32 pixel = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch + x * 4);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, s.format, &r, &g, &b);
        const bool inBand = x < x0 || x >= x1 || y < y0;
        if (inBand && (r || g || b)) ++seen.wrongBandPixels;
        if (!inBand && g == 255 && r == 0 && b == 0) seen.stageShows = true;
      }
    return seen;
  }
};

// Band pixels that are not black in a window of that shape showing the
// current frame, and whether anything shows on the stage.
struct WindowLook {
  int wrongBandPixels = -1;
  bool stageDrawn = false;
};
WindowLook lookAtWindow(int width, int height) {
  WindowBackend::Options options;
  options.width = width;
  options.height = height;
  std::string error;
  auto window = WindowBackend::open("bands", options, &error);
  EXPECT_TRUE(window) << error;
  if (!window) return {};
  window->drawAndPresent();
  SDL_Surface* shown = SDL_GetWindowSurface(window->sdlWindow());
  EXPECT_TRUE(shown);
  if (!shown || shown->w != width || shown->h != height) return {};
  const render::View view = render::letterbox(width, height);
  const int x0 = static_cast<int>(std::lround(view.offsetX));
  const int x1 = static_cast<int>(std::lround(view.offsetX + display::kContentWidth * view.scale));
  const int y0 = static_cast<int>(std::lround(view.offsetY));
  WindowLook look{0, false};
  SDL_LockSurface(shown);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Uint32 pixel = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(shown->pixels) + y * shown->pitch + x * 4);
      Uint8 r, g, b;
      SDL_GetRGB(pixel, shown->format, &r, &g, &b);
      const bool inBand = x < x0 || x >= x1 || y < y0;
      if (inBand && (r || g || b)) ++look.wrongBandPixels;
      if (!inBand && (r || g || b)) look.stageDrawn = true;
    }
  SDL_UnlockSurface(shown);
  return look;
}

class BattleBandsTest : public test::GameTest {};

TEST_F(BattleBandsTest, TheBattlesParkedPanelsStayOutOfTheSideBands) {
  standPetScreen();
  battle::enterOfflineBattle();
  // The power phase's READY and COUNT pictures, parked beside the stage at
  // x 1060 until they slide in.
  ASSERT_TRUE(advanceUntil([this] { return findByName("countImage") != nullptr; }, 300));
  auto count = findByName("countImage");
  ASSERT_GT(count->x, display::kContentWidth);
  for (const Shape& shape : {Shape{700, 600}, Shape{1200, 600}}) {
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    const WindowLook look = lookAtWindow(shape.width, shape.height);
    EXPECT_EQ(look.wrongBandPixels, 0);
    EXPECT_TRUE(look.stageDrawn);
  }
}

TEST_F(LetterboxBandsTest, NothingOffTheStageShowsInAWindowsBands) {
  struct Drawing {
    const char* what;
    WindowBackend::Options options;
  };
  const Drawing drawings[] = {
      {"the engine's choice", {}},
      {"the software path", {.drawing = WindowBackend::Drawing::Software}},
      {"SDL's software renderer drawing the tree",
       {.drawing = WindowBackend::Drawing::Accelerated, .renderDriver = "software"}},
  };
  for (const Shape& shape : kShapes) {
    for (Drawing d : drawings) {
      SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height) + ", " + d.what);
      d.options.width = shape.width;
      d.options.height = shape.height;
      std::string error;
      auto window = WindowBackend::open("bands", d.options, &error);
      ASSERT_TRUE(window) << error;
      window->drawAndPresent();
      SDL_Surface* shown = SDL_GetWindowSurface(window->sdlWindow());
      if (d.options.drawing == WindowBackend::Drawing::Accelerated) {
        // What the renderer drew, read back from it.
        SDL_Renderer* sdl = SDL_GetRenderer(window->sdlWindow());
        ASSERT_TRUE(sdl);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl, &w, &h);
        ASSERT_EQ(w, shape.width);
        SDL_Surface* read = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_TRUE(read);
        // Drawn again: the shown frame may have been swapped away.
        window->drawAndPresent();
        ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, read->pixels, read->pitch), 0)
            << SDL_GetError();
        const Seen seen = look(*read);
        SDL_FreeSurface(read);
        EXPECT_EQ(seen.wrongBandPixels, 0);
        EXPECT_TRUE(seen.stageShows);
        continue;
      }
      ASSERT_TRUE(shown);
      ASSERT_EQ(shown->w, shape.width);
      ASSERT_EQ(shown->h, shape.height);
      SDL_LockSurface(shown);
      const Seen seen = look(*shown);
      SDL_UnlockSurface(shown);
      EXPECT_EQ(seen.wrongBandPixels, 0);
      EXPECT_TRUE(seen.stageShows);
    }
  }
}

TEST_F(LetterboxBandsTest, NothingOffTheStageShowsInACanvassBands) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
    auto canvas = render::Canvas::make(shape.width, shape.height);
    ASSERT_TRUE(canvas);
    canvas->draw();
    const Seen seen = look(canvas->surface());
    EXPECT_EQ(seen.wrongBandPixels, 0);
    EXPECT_TRUE(seen.stageShows);
  }
}

}  // namespace
