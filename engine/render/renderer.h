#pragma once
// Draws the current engine's display tree with an SDL renderer: the stage,
// then the overlay, then the native layer. Shapes, texts and turned pictures
// become triangles for SDL_RenderGeometry (rotation, scale, alpha and
// gradients included); runs of triangles with the same texture and clip go
// out in one call. On the software renderer an unturned image or sprite frame
// (mirrored or not) is instead copied as a rectangle, cut to what can show:
// SDL blits a 1:1 copy far faster than it fills triangles, so a scaled or
// mirrored picture is first fitted to its pixel size once and kept. Nothing
// is drawn outside the content area: what lies off the stage never shows in
// the letterbox's bands.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/affine.h"
#include "engine/display/display.h"
#include "engine/render/blend_stack.h"
#include "engine/render/geometry.h"
#include "engine/render/shape_cache.h"
#include "engine/render/texture_cache.h"

namespace engine::render {

// Content units to pixels: pixel = content * scale + offset.
struct View {
  float scale = 1;
  float offsetX = 0, offsetY = 0;
  int pixelWidth = static_cast<int>(display::kContentWidth);
  int pixelHeight = static_cast<int>(display::kContentHeight);
};

// The 640 x 1152 content area fitted into a surface of w x h pixels, centred
// horizontally and aligned to the bottom.
View letterbox(int pixelWidth, int pixelHeight);
// The inverse, for input: a window pixel to content units.
Point pixelToContent(const View& view, float px, float py);

struct DrawStats {
  std::size_t objects = 0;    // objects drawn
  std::size_t triangles = 0;
  std::size_t calls = 0;      // SDL_RenderGeometry calls
  std::size_t copies = 0;     // pictures copied as rectangles (SDL_RenderCopy calls)
  std::size_t clears = 0;     // 0 when an opaque picture covered the whole target
};

class Renderer {
 public:
  explicit Renderer(SDL_Renderer* sdl);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void setView(const View& view) { view_ = view; }
  const View& view() const { return view_; }
  // Clears to black and draws the whole tree (the caller presents); the clear
  // is left out when an opaque picture covers the target.
  void drawFrame();
  const DrawStats& lastStats() const { return stats_; }
  TextureCache& textures() { return textures_; }
  // On the software renderer, large opaque shapes are filled once and copied
  // after (on by default; the pixels are the same either way).
  void setCachesLargeShapes(bool on) { cachesShapes_ = on; }
  const ShapeCache& shapes() const { return shapes_; }
  // The surface the software renderer draws into: with it, translucent solid
  // rectangles drawn one after another are blended in one pass (on by
  // default; the pixels are the same either way).
  void setTargetSurface(SDL_Surface* surface) { surface_ = surface; }
  void setBlendsStacksInOnePass(bool on) { blendsStacks_ = on; }
  // With it too, a large rectangle whose colour changes from top to bottom
  // only is filled row by row (on by default; the pixels are the same).
  void setFillsGradientsByRow(bool on) { gradientRows_ = on; }

 private:
  struct Context {
    Affine matrix;  // local -> pixels
    float alpha = 1;
  };
  void draw(const Object& object, const Context& parent);
  void drawChildren(const Group& group, const Context& ctx);
  void drawRect(const Rect& rect, const Context& ctx);
  void drawCircle(const Circle& circle, const Context& ctx);
  void drawPolygon(const Polygon& polygon, const Context& ctx);
  void drawLine(const Line& line, const Context& ctx);
  void drawImage(const Image& image, const Context& ctx);
  void drawSprite(const Sprite& sprite, const Context& ctx);
  void drawText(const Text& text, const Context& ctx);

  // Filled convex-or-triangulated shapes, their outlines, textured quads.
  void fillFan(const std::vector<Point>& path, const Object& object, const Bounds& box, const Context& ctx);
  void fillTriangles(const std::vector<Point>& points, const std::vector<int>& indices, const Fill& fill,
                     const Bounds& box, const Context& ctx);
  void stroke(const std::vector<Point>& path, bool closed, const Object& object, const Context& ctx);
  void quad(const TextureRef& tex, const Bounds& local, float u0, float v0, float u1, float v1,
            const Fill& tint, const Context& ctx);
  // A picture's part (`src`, in picture pixels) shown over `local` as one
  // rectangle copy; false when it must go as triangles instead (turned, not
  // the software renderer, missing picture, too big to fit). Parts fitted
  // alongside when the picture is decoded for it come from `more`.
  // `facts` is what the texture cache knows of the picture (its texture, if
  // made).
  bool copyPicture(const std::string& path, const TextureRef& facts, const Bounds& local, const FitRequest& src,
                   const Context& ctx, const MoreFits* more);
  bool copyQuarterTurned(const std::string& path, const Bounds& local, const FitRequest& src, const Context& ctx,
                         const MoreFits* more);

  // Clears the target to black, unless that was done or made needless.
  void clearIfPending();
  // A solid, square-cornered, unturned rect filled as one rectangle on the
  // software renderer (a full-screen cover costs a fill, not two big
  // triangles); false when it must go as triangles.
  bool fillPlainRect(const Rect& rect, const Bounds& local, const Context& ctx);

  // The translucent rectangles gathered so far go to the target.
  void blendStack();
  void push(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices, int indexCount);
  // What has been gathered goes to the target: the rectangles, the batch.
  void flush();
  void flushTriangles();
  void setClip(const std::optional<SDL_Rect>& clip);
  // The pixels that may be drawn now: the clip within the target.
  SDL_Rect drawableArea() const;
  float pixelScale(const Affine& m) const;

  SDL_Renderer* sdl_;
  bool software_ = false;  // pictures go as rectangle copies
  bool clearPending_ = false;
  bool cachesShapes_ = true;
  bool blendsStacks_ = true;
  bool gradientRows_ = true;
  SDL_Surface* surface_ = nullptr;
  // The content area on the target, outside which nothing is drawn (none
  // when it fills the target).
  std::optional<SDL_Rect> contentClip_;
  int targetWidth_ = 0, targetHeight_ = 0;
  View view_;
  TextureCache textures_;
  ShapeCache shapes_;
  BlendStack stack_;
  DrawStats stats_;
  // The batch being gathered.
  SDL_Texture* batchTexture_ = nullptr;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::optional<SDL_Rect> clip_;  // applied clip (none = whole target)
  // Kept between frames so that drawing shapes allocates nothing.
  std::vector<Point> path_;
  std::vector<int> fanIndices_;
  std::vector<SDL_Vertex> shapeVertices_;
  Strip strip_;
};

}  // namespace engine::render
