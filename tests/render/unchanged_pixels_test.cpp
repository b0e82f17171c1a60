// The software renderer's short cuts show exactly the pixels of the plain
// path: translucent rectangles blended in one pass (the lobby's stacked
// panels) and large opaque shapes kept as pictures while they rest or drift
// by fractions of a pixel (the runner's background as its camera eases).
// Each frame is drawn twice, with the short cuts and without, and the bytes
// compared.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/display.h"
#include "engine/render/blend_stack.h"
#include "engine/render/canvas.h"
#include "engine/render/gradient_fill.h"
#include "app/boot_screen.h"
#include "lobby/lobby.h"
#include "lobby/lobby_kit.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_state.h"
#include "pet/pet_screen.h"
#include "runner/dash_entry.h"
#include "save/save.h"
#include "tests/support/game_fixture.h"

namespace {

using namespace engine;

// Rows of the two surfaces that differ; both are RGBA canvases of one size.
int differingRows(const SDL_Surface& a, const SDL_Surface& b) {
  int rows = 0;
  for (int y = 0; y < a.h; ++y)
    rows += std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                        static_cast<const Uint8*>(b.pixels) + y * b.pitch, static_cast<std::size_t>(a.w) * 4) != 0;
  return rows;
}

class UnchangedPixelsTest : public test::GameTest {
 protected:
  // One canvas with the short cuts, one without, at the window's default
  // size and at the content's.
  struct Pair {
    std::unique_ptr<render::Canvas> quick, plain;
  };
  std::vector<Pair> pairs;

  void SetUp() override {
    test::GameTest::SetUp();
    for (auto [w, h] : {std::pair{450, 810}, std::pair{640, 1152}}) {
      Pair p{render::Canvas::make(w, h), render::Canvas::make(w, h)};
      ASSERT_TRUE(p.quick && p.plain);
      p.plain->renderer().setBlendsStacksInOnePass(false);
      p.plain->renderer().setCachesLargeShapes(false);
      p.plain->renderer().setFillsGradientsByRow(false);
      pairs.push_back(std::move(p));
    }
  }

  // Draws the frame on every canvas; the rows that differ between a pair.
  int drawAndCompare() {
    int rows = 0;
    for (Pair& p : pairs) {
      p.quick->draw();
      p.plain->draw();
      rows += differingRows(p.quick->surface(), p.plain->surface());
    }
    return rows;
  }
};

TEST_F(UnchangedPixelsTest, EveryLobbyScreenOverTheWalkingPet) {
  standPetScreen();
  auto& state = lobby::lobbyState();
  state.USER_NAME = "tester";
  state.lobbySubscribed = true;
  for (int i = 0; i < 40; ++i) state.LIVECHAT.push_back({"player" + std::to_string(i % 7), "line " + std::to_string(i)});
  state.liveChatFiled = state.LIVECHAT.size();
  for (int i = 0; i < 60; ++i) state.USER_NAMES.push_back("player" + std::to_string(i));
  state.USER_TABLE = state.USER_NAMES;
  lobby::Conversation talk{.username = "Alice", .partner = "Alice", .messages = {}, .filed = 0};
  for (int i = 0; i < 12; ++i) talk.messages.push_back({"Alice", "Alice: message " + std::to_string(i)});
  talk.filed = talk.messages.size();
  state.CHATS.push_back(std::move(talk));

  struct Screen {
    const char* name;
    std::function<void()> show;
  };
  const Screen screens[] = {
      {"menu", [] { lobby::showButtons(); }},
      {"user-name screen", [] { lobby::getUserName(); }},
      {"group chat", [] { lobby::showGroupChat(); }},
      {"private chat", [] { lobby::showPrivateChat("Alice", 0); }},
      {"inbox", [] { lobby::showMessages(); }},
      {"players list", [] {
         lobby::onlineInvitePrivateMessaging();
         lobby::lobbyState().onlineUsersReceived = true;
       }},
  };
  lobby::openLobby();
  ASSERT_TRUE(lobby::lobbyIsOpen());
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    screen.show();
    // Frames apart, as the pet walks below the panels and the lists scroll in.
    for (int frame = 0; frame < 4; ++frame) {
      advanceFrames(frame == 0 ? 2 : 9);
      EXPECT_EQ(drawAndCompare(), 0) << "rows that differ in frame " << frame;
    }
  }
  lobby::closeLobby();
  lobby::lobbyState() = {};
}

TEST_F(UnchangedPixelsTest, RunnerLevelThreesStartWhileTheCameraEases) {
  standPetScreen();
  runner::startDash(3);
  const runner::RunPtr run = runner::dashView().run;
  ASSERT_TRUE(run);
  // Every frame of the start: the background fades in, the camera moves by
  // whole pixels, then by ever smaller fractions of one.
  int frames = 0, differing = 0;
  while (!run->dashSetupDone && !run->ended && frames < 600) {
    advanceFrames(1);
    ++frames;
    differing += drawAndCompare() != 0;
  }
  EXPECT_TRUE(run->dashSetupDone);
  EXPECT_EQ(differing, 0) << "frames that differ of " << frames;
  // The background is found as it drifts: it is kept as a picture by the end.
  EXPECT_GT(pairs.front().quick->renderer().shapes().size(), 0u);
}

TEST_F(UnchangedPixelsTest, TheBootScreensGradientAsItFadesIn) {
  app::runBootScreen();
  // The first frame (its gradient filled in place), the next (kept as a
  // picture from then on) and the logos and title fading in over it.
  for (int frame = 0; frame < 8; ++frame) {
    advanceFrames(frame < 2 ? 1 : 5);
    EXPECT_EQ(drawAndCompare(), 0) << "rows that differ in frame " << frame;
  }
}

// The gradient filled row by row against SDL filling the two triangles, over
// a target whose every pixel differs, in each 32-bit layout a target may
// have: rectangles at fractions of pixels, partly or wholly off the target,
// mirrored, clipped, with colours far apart or nearly one.
TEST(GradientFillTest, WritesTheBytesOfTheTrianglesFiller) {
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  const Uint32 formats[] = {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888};
  static const int kFan[6] = {0, 1, 2, 0, 2, 3};
  int filled = 0;
  for (Uint32 format : formats) {
    for (int c = 0; c < 60; ++c) {
      SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + " case " + std::to_string(c));
      const int w = 150 + static_cast<int>(next(400)), h = 150 + static_cast<int>(next(500));
      float x0 = -300 + next(6000) / 10.0f, y0 = -300 + next(6000) / 10.0f;
      float x1 = x0 + 130 + next(9000) / 10.0f, y1 = y0 + 130 + next(9000) / 10.0f;
      if (c % 5 == 1) std::swap(x0, x1);  // mirrored across
      if (c % 7 == 2) std::swap(y0, y1);  // upside down
      const SDL_Color top{Uint8(next(256)), Uint8(next(256)), Uint8(next(256)), 255};
      // Now and then nearly one colour: a step of one in one channel.
      const SDL_Color bottom = c % 6 == 3 ? SDL_Color{top.r, top.g, Uint8(top.b ^ 1), 255}
                                          : SDL_Color{Uint8(next(256)), Uint8(next(256)), Uint8(next(256)), 255};
      const SDL_Vertex v[4] = {{{x0, y0}, top, {0, 0}}, {{x1, y0}, top, {0, 0}}, {{x1, y1}, bottom, {0, 0}},
                               {{x0, y1}, bottom, {0, 0}}};
      SDL_Rect clip{0, 0, w, h};
      if (c % 4 == 0) clip = {static_cast<int>(next(w / 2)), static_cast<int>(next(h / 2)), w / 2, h / 2};
      SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
      SDL_Surface* rows = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
      ASSERT_TRUE(plain && rows);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const Uint32 noise = next(1u << 24) * 251u + static_cast<Uint32>(x);
          std::memcpy(static_cast<Uint8*>(plain->pixels) + y * plain->pitch + 4 * x, &noise, 4);
          std::memcpy(static_cast<Uint8*>(rows->pixels) + y * rows->pitch + 4 * x, &noise, 4);
        }
      SDL_Renderer* filler = SDL_CreateSoftwareRenderer(plain);
      ASSERT_TRUE(filler);
      SDL_RenderSetClipRect(filler, &clip);
      SDL_SetRenderDrawBlendMode(filler, SDL_BLENDMODE_BLEND);
      ASSERT_EQ(SDL_RenderGeometry(filler, nullptr, v, 4, kFan, 6), 0);
      SDL_RenderFlush(filler);
      SDL_DestroyRenderer(filler);
      if (render::fillRowGradient(*rows, clip, v, 4, kFan, 6)) {
        ++filled;
        EXPECT_EQ(differingRows(*plain, *rows), 0);
      }
      SDL_FreeSurface(plain);
      SDL_FreeSurface(rows);
    }
  }
  // Left to the filler only when too little of it shows.
  EXPECT_GT(filled, 150);
}

TEST(GradientFillTest, LeavesOtherShapesToTheFiller) {
  static const int kFan[6] = {0, 1, 2, 0, 2, 3};
  const SDL_Color a{10, 20, 30, 255}, b{200, 100, 50, 255}, translucent{200, 100, 50, 128};
  auto quad = [](SDL_FPoint p0, SDL_FPoint p1, SDL_FPoint p2, SDL_FPoint p3, SDL_Color c0, SDL_Color c1,
                 SDL_Color c2, SDL_Color c3) {
    return std::vector<SDL_Vertex>{{p0, c0, {0, 0}}, {p1, c1, {0, 0}}, {p2, c2, {0, 0}}, {p3, c3, {0, 0}}};
  };
  const std::vector<SDL_Vertex> gradient = quad({0, 0}, {300, 0}, {300, 300}, {0, 300}, a, a, b, b);
  EXPECT_TRUE(render::isRowGradientRect(gradient.data(), 4, kFan, 6));
  const std::vector<std::vector<SDL_Vertex>> others = {
      quad({0, 0}, {300, 0}, {300, 300}, {0, 300}, a, b, b, a),                      // left to right
      quad({0, 0}, {300, 0}, {300, 300}, {0, 300}, a, a, translucent, translucent),  // blends
      quad({0, 0}, {300, 20}, {300, 320}, {0, 300}, a, a, b, b),                     // turned
      quad({0, 0}, {100, 0}, {100, 100}, {0, 100}, a, a, b, b),                      // small
      quad({0, 0}, {300, 0}, {300, 300}, {0, 300}, a, a, a, a),                      // one colour
  };
  for (const auto& shape : others) EXPECT_FALSE(render::isRowGradientRect(shape.data(), 4, kFan, 6));
  static const int kOtherFan[6] = {0, 1, 3, 1, 2, 3};
  EXPECT_FALSE(render::isRowGradientRect(gradient.data(), 4, kOtherFan, 6));
  EXPECT_FALSE(render::isRowGradientRect(gradient.data(), 3, kFan, 3));
}

// The one-pass blend against SDL filling the rectangles one by one, over a
// target whose every pixel differs, in each 32-bit layout a target may have.
TEST(BlendStackTest, WritesTheBytesOfTheFillsOneByOne) {
  struct Case {
    const char* what;
    std::vector<render::BlendStack::Fill> fills;
  };
  const std::vector<Case> cases = {
      {"nested panels", {{{10, 12, 100, 80}, {24, 64, 180, 204}}, {{8, 10, 104, 84}, {24, 64, 180, 204}},
                         {{6, 8, 108, 88}, {24, 64, 180, 204}}, {{4, 6, 112, 92}, {24, 64, 180, 204}},
                         {{2, 4, 116, 96}, {24, 64, 180, 204}}, {{0, 2, 120, 100}, {24, 64, 180, 204}}}},
      {"crossing, colours and strengths apart",
       {{{0, 30, 128, 20}, {255, 0, 0, 1}}, {{50, 0, 20, 100}, {0, 255, 40, 128}}, {{40, 40, 60, 60}, {9, 9, 9, 254}}}},
      {"apart", {{{0, 0, 10, 10}, {200, 100, 50, 77}}, {{100, 80, 28, 20}, {3, 250, 90, 180}}}},
      {"one on another", {{{20, 20, 50, 50}, {255, 255, 255, 13}}, {{20, 20, 50, 50}, {0, 0, 0, 240}}}},
  };
  for (const Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(SDL_GetPixelFormatName(format)) + ", " + c.what);
      SDL_Surface* quick = SDL_CreateRGBSurfaceWithFormat(0, 128, 100, 32, format);
      SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 128, 100, 32, format);
      ASSERT_TRUE(quick && plain);
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 128 * 4; ++x) {
          const auto v = static_cast<Uint8>(x * 7 + y * 13 + (x * y) % 11);
          static_cast<Uint8*>(quick->pixels)[y * quick->pitch + x] = v;
          static_cast<Uint8*>(plain->pixels)[y * plain->pitch + x] = v;
        }
      SDL_Renderer* filler = SDL_CreateSoftwareRenderer(plain);
      ASSERT_TRUE(filler);
      SDL_SetRenderDrawBlendMode(filler, SDL_BLENDMODE_BLEND);
      render::BlendStack stack;
      for (const auto& f : c.fills) {
        SDL_SetRenderDrawColor(filler, f.color.r, f.color.g, f.color.b, f.color.a);
        SDL_RenderFillRect(filler, &f.rect);
        stack.add(f.rect, f.color);
      }
      SDL_RenderFlush(filler);
      EXPECT_TRUE(stack.blendInto(*quick));
      int rows = 0;
      for (int y = 0; y < 100; ++y)
        rows += std::memcmp(static_cast<Uint8*>(quick->pixels) + y * quick->pitch,
                            static_cast<Uint8*>(plain->pixels) + y * plain->pitch, 128 * 4) != 0;
      EXPECT_EQ(rows, 0) << "rows that differ";
      SDL_DestroyRenderer(filler);
      SDL_FreeSurface(quick);
      SDL_FreeSurface(plain);
    }
  }
}

// Colours that change every frame (a fading stack) make new tables all the
// time: past the most kept they are dropped, and every run still writes the
// bytes of the fills.
TEST(BlendStackTest, StaysRightWhileItsTablesTurnOver) {
  SDL_Surface* quick = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_TRUE(quick && plain);
  SDL_Renderer* filler = SDL_CreateSoftwareRenderer(plain);
  ASSERT_TRUE(filler);
  SDL_SetRenderDrawBlendMode(filler, SDL_BLENDMODE_BLEND);
  render::BlendStack stack;
  int wrongRuns = 0;
  for (int run = 0; run < 400; ++run) {
    SDL_FillRect(quick, nullptr, SDL_MapRGBA(quick->format, 10, 200, 90, 255));
    SDL_FillRect(plain, nullptr, SDL_MapRGBA(plain->format, 10, 200, 90, 255));
    // Three crossing rectangles: seven cells of five kinds, each a table.
    const SDL_Rect rects[] = {{0, 0, 40, 30}, {20, 10, 44, 38}, {10, 20, 30, 28}};
    for (int k = 0; k < 3; ++k) {
      const SDL_Color color{static_cast<Uint8>(run), static_cast<Uint8>(run * 3 + k), static_cast<Uint8>(255 - run),
                            static_cast<Uint8>(40 + (run + 50 * k) % 200)};
      SDL_SetRenderDrawColor(filler, color.r, color.g, color.b, color.a);
      SDL_RenderFillRect(filler, &rects[k]);
      stack.add(rects[k], color);
    }
    SDL_RenderFlush(filler);
    EXPECT_TRUE(stack.blendInto(*quick));
    stack.clear();
    wrongRuns += std::memcmp(quick->pixels, plain->pixels, static_cast<std::size_t>(quick->pitch) * quick->h) != 0;
  }
  EXPECT_EQ(wrongRuns, 0);
  SDL_DestroyRenderer(filler);
  SDL_FreeSurface(quick);
  SDL_FreeSurface(plain);
}

}  // namespace
