#pragma once
// The real window: a resizable SDL window (450 x 810 by default) showing the
// 640 x 1152 content letterboxed, centred and aligned to the bottom. Mouse
// and fingers become touches, Escape is "back", minimise and restore are
// suspend and resume, the space bar or a fast sideways mouse swipe is a shake.
// A click on the window while another has the focus acts as well as focusing.
//
// How a frame gets to the window is chosen for what the machine does best.
// With a graphics card, the engine draws with SDL's accelerated renderer.
// Without one (an accelerated renderer that is a software rasteriser
// underneath costs several ms of CPU a frame), the engine's own software
// path draws the frame at the window's pixel size into one picture, which
// is copied into the window's own pixel surface and shown once: the same
// pixels a headless screenshot of that size has.
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/engine_context.h"
#include "engine/render/renderer.h"

namespace engine::sdl {

// Maps an SDL key to the engine's key name ("back" for Escape, "a", "space",
// "left", "return", ...).
std::string keyName(SDL_Keycode key);

// Watches mouse motion (no button held) for a fast sideways swipe.
class SwipeShakeDetector {
 public:
  // Returns true when this motion completes a swipe that counts as a shake.
  bool onMotion(double ms, float x, float y, float windowWidth);

 private:
  struct Sample { double ms; float x, y; };
  std::deque<Sample> samples_;
  double lastShakeMs_ = -1e9;
};

namespace internal {
class FrameSink;
}

class WindowBackend {
 public:
  static constexpr int kDefaultWidth = 450;
  static constexpr int kDefaultHeight = 810;

  enum class Drawing {
    Auto,      // Accelerated on a graphics card, else Software
    Accelerated,  // the tree drawn by an SDL renderer (SDL's choice, or `renderDriver`)
    Software,  // the engine's software path; shown through the window's surface,
               // or through a streaming texture of `renderDriver` when one is named
  };
  struct Options {
    int width = kDefaultWidth, height = kDefaultHeight;
    Drawing drawing = Drawing::Auto;
    std::string renderDriver;  // an SDL renderer by name ("opengl", "software", ...)
  };

  // Opens the window and what draws into it; null (and the reason) when it
  // cannot. VOXA_WINDOW_DRAWING=accelerated|software in the environment
  // overrides Auto.
  static std::unique_ptr<WindowBackend> open(const std::string& title, std::string* error);
  static std::unique_ptr<WindowBackend> open(const std::string& title, const Options& options, std::string* error);
  ~WindowBackend();
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // Hands every pending SDL event to the engine's input queue. Returns false
  // once the window has been closed.
  bool pumpEvents(EngineContext& engine);
  // Draws the current frame and shows it.
  void drawAndPresent();
  render::View view() const;
  // How frames are drawn, as settled when the window opened: "software,
  // window surface", "software, streamed to opengl", "accelerated, opengl".
  std::string drawingName() const;
  SDL_Window* sdlWindow() const { return window_; }

 private:
  WindowBackend(SDL_Window* window, std::unique_ptr<internal::FrameSink> sink);
  Point toContent(float windowX, float windowY) const;
  void handle(const SDL_Event& e, EngineContext& engine);

  SDL_Window* window_;
  std::unique_ptr<internal::FrameSink> sink_;
  bool mouseDown_ = false;
  bool suspended_ = false;
  bool closed_ = false;
  SwipeShakeDetector swipe_;
};

}  // namespace engine::sdl
