#pragma once
// Where a window's frames go: drawn by an SDL renderer, or drawn by the
// engine's software path and shown through the window's surface or through
// one streaming texture.
#include <SDL.h>

#include <memory>
#include <string>

namespace engine::sdl::internal {

class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Draws the current frame and shows it.
  virtual void drawAndPresent() = 0;
  // The size drawn at, in pixels (x wide, y high).
  virtual SDL_Point outputSize() const = 0;
  virtual std::string name() const = 0;
};

// An SDL renderer by name, or SDL's own choice for an empty name; null (and
// SDL's reason) when it cannot be made.
SDL_Renderer* makeRenderer(SDL_Window* window, const std::string& driver, std::string* error);
// True when the renderer draws on the CPU: SDL's software renderer, or an
// OpenGL one whose driver is a software rasteriser.
bool drawsOnTheCpu(SDL_Renderer* renderer);

// The tree drawn by `renderer` (the sink owns it from here).
std::unique_ptr<FrameSink> acceleratedSink(SDL_Window* window, SDL_Renderer* renderer);
// The engine's software path, shown through the window's own pixel surface.
std::unique_ptr<FrameSink> windowSurfaceSink(SDL_Window* window, std::string* error);
// The engine's software path, shown through a streaming texture of `renderer`
// (owned by the sink from here).
std::unique_ptr<FrameSink> streamedSink(SDL_Window* window, SDL_Renderer* renderer, std::string* error);

}  // namespace engine::sdl::internal
