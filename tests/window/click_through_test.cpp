// The window the engine opens acts on the click that also focuses it: with
// two copies side by side, switching from one to the other costs no click.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/sdl/window_backend.h"

namespace {

using namespace engine;

TEST(WindowFocus, AClickThatFocusesTheWindowAlsoActs) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Whatever the process had before, the engine's window decides.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "0");
  setConsoleEcho(false);
  EngineContext engine;
  std::string error;
  auto first = sdl::WindowBackend::open("first", {.drawing = sdl::WindowBackend::Drawing::Software}, &error);
  ASSERT_TRUE(first) << error;
  EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
  // A second window in the same process keeps it.
  auto second = sdl::WindowBackend::open("second", {.drawing = sdl::WindowBackend::Drawing::Software}, &error);
  ASSERT_TRUE(second) << error;
  EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
  second.reset();
  first.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
