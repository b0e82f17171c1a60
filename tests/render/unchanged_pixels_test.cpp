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
