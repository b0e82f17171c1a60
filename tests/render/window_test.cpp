// The window backend turns SDL's input into the engine's: mouse to touches in
// content units through the letterbox, Escape to "back", the space bar to a
// shake, minimise and restore to suspend and resume, closing to the end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/display/display.h"
#include "engine/input/events.h"
#include "engine/sdl/window_backend.h"

namespace {

using namespace engine;

// Feeds hand-made SDL events through the real SDL queue into a window backend and checks what the
// engine's listeners then hear. The small builders fill in only the fields a case needs, and
// push() fails the test if SDL does not accept the event. pumpEvents() drains the queue and its
// result tells the caller whether to carry on; engine steps follow before the record is compared.
// Key names and the swipe detector are tested directly, without a window.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// Device 0 is an ordinary mouse; SDL marks mouse events that it makes from touches with
// SDL_TOUCH_MOUSEID instead.
SDL_Event mouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The button state stays 0 even for a drag, so the backend has to know from the earlier button
// event that the button is down.
SDL_Event mouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = 0;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  return e;
}

SDL_Event window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

TEST(WindowBackend, SdlInputBecomesEngineInput) {
  // The last argument 0 keeps a driver already set in the environment. This and the hints have to
  // come before open(), which brings up the window.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The software renderer: no GL driver is needed (or checked for leaks) here.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  setConsoleEcho(false);
  EngineContext engine;
  std::string error;
  auto backend = sdl::WindowBackend::open("test", &error);
  ASSERT_TRUE(backend) << error;
  // Flushing removes only what is already in the queue, so pending system events are pumped into
  // it first.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what the window itself sent on opening

  std::vector<std::string> seen;
  runtime::addTouchListener([&](const TouchEvent& e) {
    static const char* names[] = {"began", "moved", "ended", "cancelled"};
    // Rounding comes before the cast because scaling may leave a value just under the whole
    // number, which a plain cast would cut to one less.
    seen.push_back(std::string("touch ") + names[static_cast<int>(e.phase)] + " " +
                   std::to_string(static_cast<int>(std::lround(e.x))) + " " +
                   std::to_string(static_cast<int>(std::lround(e.y))));
    return true;
  });
  runtime::addKeyListener([&](const KeyEvent& e) {
    seen.push_back("key " + e.keyName + " " + e.phaseName());
    return true;
  });
  runtime::addSystemListener([&](const SystemEvent& e) { seen.push_back(std::string("system ") + e.typeName()); });
  runtime::addAccelerometerListener([&](const AccelerometerEvent& e) {
    if (e.isShake) seen.push_back("shake");
  });

  // The default 450 x 810 window shows the content at 450/640 scale.
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 225, 405));
  // Window units are multiplied by 640/450: the press at 225, 405 becomes 320, 576 and this corner
  // becomes 640, 1152. Both sides scale alike, so no letterbox bars shift the result.
  push(mouseMotion(450, 810));
  push(mouseButton(SDL_MOUSEBUTTONUP, 450, 810));
  push(mouseMotion(10, 10));  // no button: not a touch
  push(key(SDL_KEYDOWN, SDLK_ESCAPE));
  push(key(SDL_KEYUP, SDLK_ESCAPE));
  // The space bar is expected twice in the record, as a key press and as a shake.
  push(key(SDL_KEYDOWN, SDLK_SPACE));
  push(window(SDL_WINDOWEVENT_MINIMIZED));
  push(window(SDL_WINDOWEVENT_MINIMIZED));  // once is enough
  push(window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_TRUE(backend->pumpEvents(engine));
  for (int i = 0; i < 5; ++i) engine.stepFrame();

  const std::vector<std::string> expected{"touch began 320 576", "touch moved 640 1152", "touch ended 640 1152",
                                          "key back down",       "key back up",          "key space down",
                                          "system applicationSuspend", "system applicationResume", "shake"};
  // Only presence is checked here, not order; the counts below catch surplus events.
  for (const std::string& e : expected) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), e), seen.end()) << e;
  }
  // A fourth touch would mean that the motion to 10, 10, after the button was released, had been
  // taken for a drag.
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& s) { return s.rfind("touch", 0) == 0; }), 3);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "system applicationSuspend"), 1);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_FALSE(backend->pumpEvents(engine));
  setConsoleEcho(true);
}

TEST(WindowBackend, KeysHaveTheEnginesNames) {
  const std::pair<SDL_Keycode, const char*> cases[] = {
      {SDLK_ESCAPE, "back"}, {SDLK_AC_BACK, "back"},         {SDLK_SPACE, "space"}, {SDLK_RETURN, "return"},
      {SDLK_KP_ENTER, "return"}, {SDLK_BACKSPACE, "backspace"}, {SDLK_LEFT, "left"},   {SDLK_a, "a"},
      {SDLK_F1, "f1"},
  };
  for (const auto& [sym, name] : cases) EXPECT_EQ(sdl::keyName(sym), name);
}

// The first three rows vary one stroke: 250 across in 80 ms counts, the same 250 in 400 ms is too
// slow, and 90 in 80 ms is too short. In the fourth, 300 down outweighs 250 across. Three quick
// passes within 120 ms count once, while a stroke that starts at 800 ms counts again.
TEST(WindowBackend, AFastWideSidewaysSwipeIsAShake) {
  struct Case {
    const char* name;
    std::vector<std::array<float, 3>> moves;  // ms, x, y
    int shakes;
  } cases[] = {
      {"fast and wide", {{0, 10, 300}, {40, 120, 300}, {80, 260, 305}}, 1},
      {"too slow", {{0, 10, 300}, {200, 120, 300}, {400, 260, 300}}, 0},
      {"too short", {{0, 10, 300}, {40, 60, 300}, {80, 100, 300}}, 0},
      {"mostly up and down", {{0, 10, 100}, {40, 120, 250}, {80, 260, 400}}, 0},
      {"twice in a row counts once", {{0, 10, 300}, {40, 260, 300}, {80, 10, 300}, {120, 260, 300}}, 1},
      {"twice, apart", {{0, 10, 300}, {40, 260, 300}, {800, 10, 300}, {840, 260, 300}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The detector remembers earlier motions, so each case needs a new one; the times start again
    // at 0.
    sdl::SwipeShakeDetector detector;
    int shakes = 0;
    for (const auto& m : c.moves) shakes += detector.onMotion(m[0], m[1], m[2], 450) ? 1 : 0;
    EXPECT_EQ(shakes, c.shakes);
  }
}

}  // namespace
