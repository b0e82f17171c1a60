/*
 * Shows frames in one of three ways behind a common interface: through an SDL renderer, or from a
 * canvas drawn on the CPU that goes either to the window surface or into a streaming texture. Each
 * sink reads the current size at every frame, so a resize needs no call from outside. The sinks
 * built on a renderer own it, while the window stays with the caller and must outlive them. The
 * helpers that make and inspect a renderer run before a sink is chosen.
 */
#include "engine/sdl/frame_sink.h"

#include <array>
#include <cstring>

#include "engine/render/canvas.h"
#include "engine/render/renderer.h"

namespace engine::sdl::internal {
namespace {

// What an OpenGL driver calls itself when it rasterises on the CPU.
constexpr std::array<const char*, 6> kSoftwareRasterisers{"llvmpipe", "softpipe", "Software Rasterizer",
                                                           "swrast",   "SWR",      "SwiftShader"};
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

std::string rendererName(SDL_Renderer* renderer) {
  // The name only describes the sink, so a failed query yields a placeholder instead of an error.
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && info.name ? info.name : "unknown";
}

// Shows frames through an SDL renderer it owns (destroyed after whatever a
// subclass made of it).
class RendererSink : public FrameSink {
 public:
  explicit RendererSink(SDL_Renderer* sdl) : sdl_(sdl) {}
  ~RendererSink() override { SDL_DestroyRenderer(sdl_); }
  SDL_Point outputSize() const override {
    // Starts at zero so that a query that writes nothing reports an empty size, which StreamedSink
    // skips.
    SDL_Point size{0, 0};
    SDL_GetRendererOutputSize(sdl_, &size.x, &size.y);
    return size;
  }

 protected:
  SDL_Renderer* sdl_;
};

class AcceleratedSink : public RendererSink {
 public:
  explicit AcceleratedSink(SDL_Renderer* sdl) : RendererSink(sdl), renderer_(std::make_unique<render::Renderer>(sdl)) {}
  void drawAndPresent() override {
    const SDL_Point size = outputSize();
    // Set before each frame, since the output size may have changed since the last one.
    renderer_->setView(render::letterbox(size.x, size.y));
    renderer_->drawFrame();
    SDL_RenderPresent(sdl_);
  }
  std::string name() const override { return "accelerated, " + rendererName(sdl_); }

 private:
  std::unique_ptr<render::Renderer> renderer_;  // its textures belong to the SDL renderer
};

// The canvas follows the size drawn at (a resized window gets a new one).
bool fitCanvas(std::unique_ptr<render::Canvas>& canvas, int w, int h) {
  // An empty size leaves the existing canvas alone and skips the frame. Going from 800x600 to
  // 1024x600 makes a new canvas, while an unchanged size reuses the old one; if making it fails,
  // the next frame tries again.
  if (w <= 0 || h <= 0) return false;
  if (!canvas || canvas->width() != w || canvas->height() != h) canvas = render::Canvas::make(w, h);
  return canvas != nullptr;
}

class WindowSurfaceSink : public FrameSink {
 public:
  explicit WindowSurfaceSink(SDL_Window* window) : window_(window) {}
  void drawAndPresent() override {
    // The surface is made anew by SDL after a resize.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target || !fitCanvas(canvas_, target->w, target->h)) return;
    canvas_->draw();
    render::copyOpaque(canvas_->surface(), *target);
    // Pixels written to the surface appear in the window only after this call.
    SDL_UpdateWindowSurface(window_);
  }
  SDL_Point outputSize() const override {
    SDL_Point size{0, 0};
    SDL_GetWindowSizeInPixels(window_, &size.x, &size.y);
    return size;
  }
  std::string name() const override { return "software, window surface"; }

 private:
  SDL_Window* window_;
  std::unique_ptr<render::Canvas> canvas_;
};

class StreamedSink : public RendererSink {
 public:
  explicit StreamedSink(SDL_Renderer* sdl) : RendererSink(sdl) {}
  ~StreamedSink() override {
    // Must happen here: the base destructor runs afterwards and destroys the renderer, which takes
    // its remaining textures with it.
    if (texture_) SDL_DestroyTexture(texture_);
  }
  void drawAndPresent() override {
    const SDL_Point size = outputSize();
    const int w = size.x, h = size.y;
    if (!fitCanvas(canvas_, w, h)) return;
    // The upload below covers the whole texture, so texture and canvas must have the same size.
    if (!texture_ || textureW_ != w || textureH_ != h) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
      // The old texture is gone and the pointer is null at this point, so the next frame makes
      // another attempt.
      if (!texture_) return;
      // The frame replaces what was on the target instead of mixing with it by alpha, and as it
      // covers the whole output no clear is needed.
      SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
      textureW_ = w;
      textureH_ = h;
    }
    canvas_->draw();
    const SDL_Surface& frame = canvas_->surface();
    // The pitch is passed along because a surface row may be longer than its visible pixels.
    SDL_UpdateTexture(texture_, nullptr, frame.pixels, frame.pitch);
    SDL_RenderCopy(sdl_, texture_, nullptr, nullptr);
    SDL_RenderPresent(sdl_);
  }
  std::string name() const override { return "software, streamed to " + rendererName(sdl_); }

 private:
  std::unique_ptr<render::Canvas> canvas_;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
};

}  // namespace

SDL_Renderer* makeRenderer(SDL_Window* window, const std::string& driver, std::string* error) {
  // An index of -1 leaves the choice to SDL.
  int index = -1;
  if (!driver.empty()) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info;
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && driver == info.name) index = i;
    }
    // A named driver that is not there is an error; no other one is put in its place.
    if (index < 0) {
      if (error) *error = "no SDL renderer called " + driver;
      return nullptr;
    }
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, index, 0);
  if (!renderer && error) *error = std::string("cannot make a renderer: ") + SDL_GetError();
  return renderer;
}

bool drawsOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // A renderer that cannot be queried counts as a CPU one, as does an OpenGL one that gives no
  // name below.
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  // The prefix covers the "opengl", "opengles" and "opengles2" drivers alike.
  if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;  // Direct3D, Metal: a device
  // The OpenGL renderer's context is current once it is made.
  using GetString = const unsigned char* (*)(unsigned);
  // Looked up through SDL, so this code needs no direct link to an OpenGL library.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return true;
  const char* text = reinterpret_cast<const char*>(name);
  for (const char* soft : kSoftwareRasterisers)
    if (std::strstr(text, soft)) return true;
  return false;
}

std::unique_ptr<FrameSink> acceleratedSink(SDL_Window*, SDL_Renderer* renderer) {
  return std::make_unique<AcceleratedSink>(renderer);
}

std::unique_ptr<FrameSink> windowSurfaceSink(SDL_Window* window, std::string* error) {
  // The window's own pixels (shared memory with the X server), not a texture
  // that SDL would otherwise put behind them through an OpenGL renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Asked for once here, after the hint is set, so that a failure is reported on opening and not
  // as missing frames.
  if (!SDL_GetWindowSurface(window)) {
    if (error) *error = std::string("cannot reach the window's pixels: ") + SDL_GetError();
    return nullptr;
  }
  return std::make_unique<WindowSurfaceSink>(window);
}

std::unique_ptr<FrameSink> streamedSink(SDL_Window*, SDL_Renderer* renderer, std::string*) {
  // Canvas and texture are made at the first frame, so there is no failure to report here.
  return std::make_unique<StreamedSink>(renderer);
}

}  // namespace engine::sdl::internal
