#pragma once
// The real window: a resizable SDL window (450 x 810 by default) showing the
// 640 x 1152 content letterboxed, centred and aligned to the bottom. Mouse
// and fingers become touches, Escape is "back", minimise and restore are
// suspend and resume, the space bar or a fast sideways mouse swipe is a shake.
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

class WindowBackend {
 public:
  static constexpr int kDefaultWidth = 450;
  static constexpr int kDefaultHeight = 810;

  // Opens the window and its renderer; null (and the reason) when it cannot.
  static std::unique_ptr<WindowBackend> open(const std::string& title, std::string* error);
  ~WindowBackend();
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // Hands every pending SDL event to the engine's input queue. Returns false
  // once the window has been closed.
  bool pumpEvents(EngineContext& engine);
  // Draws the current frame and shows it.
  void drawAndPresent();
  render::View view() const;

 private:
  WindowBackend(SDL_Window* window, SDL_Renderer* renderer);
  Point toContent(float windowX, float windowY) const;
  void handle(const SDL_Event& e, EngineContext& engine);

  SDL_Window* window_;
  SDL_Renderer* sdlRenderer_;
  std::unique_ptr<render::Renderer> renderer_;
  bool mouseDown_ = false;
  bool suspended_ = false;
  bool closed_ = false;
  SwipeShakeDetector swipe_;
};

}  // namespace engine::sdl
