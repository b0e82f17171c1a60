#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/geometry.h"
#include "engine/render/gradient_fill.h"

namespace engine::render {
namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color toSdl(const Color& c, float alpha) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)}; }

Color lerp(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The fill's colour at a local point of a shape whose box is `box`.
Color colorAt(const Fill& fill, const Bounds& box, Point p) {
  if (fill.kind != Fill::Kind::Gradient) return fill.from;
  if (fill.direction == GradientDirection::Down) {
    return lerp(fill.from, fill.to, box.height() > 0 ? (p.y - box.yMin) / box.height() : 0);
  }
  return lerp(fill.from, fill.to, box.width() > 0 ? (p.x - box.xMin) / box.width() : 0);
}

SDL_Vertex vertex(const Affine& m, Point local, SDL_Color color, float u = 0, float v = 0) {
  const Point p = m.apply(local);
  return {{p.x, p.y}, color, {u, v}};
}

bool intersects(const Bounds& a, const Bounds& b) {
  return a.xMin <= b.xMax && a.xMax >= b.xMin && a.yMin <= b.yMax && a.yMax >= b.yMin;
}

// A picture whose corners leave the axes by less than this (in pixels) is
// unturned: 0 and 180 degrees give sines of a few 1e-8, not 0.
constexpr float kMaxSkewPixels = 1.0f / 64;
// The largest side of one cell of a textured picture on the software
// renderer, in target pixels, and the most cells along a side.
constexpr float kMaxCellPixels = 128;
constexpr int kMaxCells = 64;
// Past this a copy's pixel rectangle is not worth the int arithmetic; such a
// picture goes as triangles.
constexpr float kMaxCopyCoordinate = 1 << 20;

bool sameValue(float a, float b) { return std::fabs(a - b) < 1e-3f; }

// Where an unturned box lands in pixels: its two corners as mapped and its
// extent. No value when it is turned, or lies absurdly far off.
struct PixelBox {
  Point p0, p1;
  float x0, y0, x1, y1;
};
std::optional<PixelBox> unturnedPixelBox(const Affine& m, const Bounds& local) {
  if (!(std::fabs(m.b) * local.width() + std::fabs(m.c) * local.height() < kMaxSkewPixels)) return std::nullopt;
  const Point p0 = m.apply(local.xMin, local.yMin), p1 = m.apply(local.xMax, local.yMax);
  const PixelBox box{p0, p1, std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
  if (!(box.x0 > -kMaxCopyCoordinate && box.y0 > -kMaxCopyCoordinate && box.x1 < kMaxCopyCoordinate &&
        box.y1 < kMaxCopyCoordinate)) {
    return std::nullopt;
  }
  return box;
}

// The fit a rectangle copy of `src` over `local` would ask for, as
// copyPicture and copyQuarterTurned work it out; none where the part is
// copied as it stands or not as a rectangle at all.
std::optional<FitRequest> fitFor(const Affine& m, const Bounds& local, const FitRequest& src) {
  FitRequest request = src;
  if (const auto box = unturnedPixelBox(m, local)) {
    const int width = static_cast<int>(std::floor(box->x1 - box->x0 + 0.5f));
    const int height = static_cast<int>(std::floor(box->y1 - box->y0 + 0.5f));
    const bool flipX = box->p1.x < box->p0.x, flipY = box->p1.y < box->p0.y;
    if (width <= 0 || height <= 0) return std::nullopt;
    if (!flipX && !flipY && sameValue(src.srcW, static_cast<float>(width)) &&
        sameValue(src.srcH, static_cast<float>(height)) && sameValue(src.srcX, std::round(src.srcX)) &&
        sameValue(src.srcY, std::round(src.srcY))) {
      return std::nullopt;
    }
    request.width = width;
    request.height = height;
    request.flipX = flipX;
    request.flipY = flipY;
    return request;
  }
  if (!(std::fabs(m.a) * local.width() + std::fabs(m.d) * local.height() < kMaxSkewPixels)) return std::nullopt;
  const bool clockwise = m.b > 0;
  const float sx = clockwise ? m.b : -m.b, sy = clockwise ? -m.c : m.c;
  request.width = static_cast<int>(std::floor(std::fabs(sx) * local.width() + 0.5f));
  request.height = static_cast<int>(std::floor(std::fabs(sy) * local.height() + 0.5f));
  request.flipX = sx < 0;
  request.flipY = sy < 0;
  if (request.width <= 0 || request.height <= 0) return std::nullopt;
  return request;
}

// Where a sprite's frame is drawn: its rectangle inside the untrimmed box.
Bounds frameRect(const Bounds& box, const CutFrame& frame) {
  return {box.xMin + frame.offsetX, box.yMin + frame.offsetY, box.xMin + frame.offsetX + frame.rectW,
          box.yMin + frame.offsetY + frame.rectH};
}

// The frames of a sprite's sequence, fitted as the one shown is: a sheet
// decoded for one of them is not decoded again for the next.
class SequenceFits final : public MoreFits {
 public:
  SequenceFits(const Sprite& sprite, const Bounds& box, const Affine& m) : sprite_(sprite), box_(box), m_(m) {}
  void add(std::vector<FitRequest>& out) const override {
    for (const SequenceData& seq : sprite_.sequences()) {
      if (seq.name != sprite_.sequence()) continue;
      for (int n : seq.frames) {
        const CutFrame& f = sprite_.sheet()->frame(n);
        if (auto request = fitFor(m_, frameRect(box_, f), {f.srcX, f.srcY, f.srcW, f.srcH})) out.push_back(*request);
      }
      return;
    }
  }

 private:
  const Sprite& sprite_;
  const Bounds& box_;
  const Affine& m_;
};

}  // namespace

View letterbox(int pixelWidth, int pixelHeight) {
  View v;
  v.pixelWidth = std::max(1, pixelWidth);
  v.pixelHeight = std::max(1, pixelHeight);
  v.scale = std::min(v.pixelWidth / display::kContentWidth, v.pixelHeight / display::kContentHeight);
  v.offsetX = (v.pixelWidth - display::kContentWidth * v.scale) / 2;
  v.offsetY = v.pixelHeight - display::kContentHeight * v.scale;
  return v;
}

Point pixelToContent(const View& view, float px, float py) {
  return {(px - view.offsetX) / view.scale, (py - view.offsetY) / view.scale};
}

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl), textures_(sdl), shapes_(sdl) {
  SDL_RendererInfo info;
  software_ = sdl && SDL_GetRendererInfo(sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

float Renderer::pixelScale(const Affine& m) const { return std::sqrt(std::fabs(m.determinant())); }

void Renderer::drawFrame() {
  stats_ = {};
  if (SDL_GetRendererOutputSize(sdl_, &targetWidth_, &targetHeight_) != 0) {
    targetWidth_ = view_.pixelWidth;
    targetHeight_ = view_.pixelHeight;
  }
  // What lies off the stage never shows in the letterbox's bands.
  const int cx0 = std::max(0, static_cast<int>(std::lround(view_.offsetX)));
  const int cy0 = std::max(0, static_cast<int>(std::lround(view_.offsetY)));
  const int cx1 = std::min(targetWidth_, static_cast<int>(std::lround(view_.offsetX + display::kContentWidth * view_.scale)));
  const int cy1 = std::min(targetHeight_, static_cast<int>(std::lround(view_.offsetY + display::kContentHeight * view_.scale)));
  if (cx0 == 0 && cy0 == 0 && cx1 == targetWidth_ && cy1 == targetHeight_)
    contentClip_.reset();
  else
    contentClip_ = SDL_Rect{cx0, cy0, std::max(0, cx1 - cx0), std::max(0, cy1 - cy0)};
  setClip(contentClip_);
  // The clear waits for the first thing drawn: an opaque picture copied over
  // the whole target makes it needless.
  clearPending_ = true;
  // Untextured triangles blend by the draw mode, whose default is none: set
  // it even on a frame that skips the clear, or translucent shapes over a
  // full-screen picture would come out opaque.
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  const Context root{{view_.scale, 0, 0, view_.scale, view_.offsetX, view_.offsetY}, 1};
  // The overlay and the native layer are drawn after the stage, whether or
  // not they hang in it.
  const GroupPtr stage = display::stage();
  const GroupPtr layers[] = {stage, display::overlay(), display::internal::nativeLayer()};
  for (const GroupPtr& layer : layers) {
    if (!layer) continue;
    if (layer != stage && layer->parent()) continue;  // drawn with its parent
    draw(*layer, root);
  }
  flush();
  clearIfPending();  // nothing was drawn
  setClip(std::nullopt);
  contentClip_.reset();
  textures_.endFrame();
  shapes_.endFrame();
}

void Renderer::clearIfPending() {
  if (!clearPending_) return;
  clearPending_ = false;
  ++stats_.clears;
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
  // Untextured triangles blend by the renderer's draw mode.
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void Renderer::draw(const Object& object, const Context& parent) {
  if (!object.isVisible || object.alpha <= 0) return;
  Context ctx{object.localMatrix().then(parent.matrix), parent.alpha * std::min(1.0f, object.alpha)};
  if (object.kind() == ObjectKind::Group) {
    drawChildren(static_cast<const Group&>(object), ctx);
    return;
  }
  // Skip what lies wholly outside the target (a field parked far off screen)
  // or outside the clip (a scroll view's rows out of view: their pictures
  // are then not even made).
  const float margin = object.strokeWidth * pixelScale(ctx.matrix) + 2;
  Bounds box = transformBounds(ctx.matrix, object.localBounds());
  Bounds target{-margin, -margin, view_.pixelWidth + margin, view_.pixelHeight + margin};
  if (clip_) {
    target = {std::max(target.xMin, clip_->x - margin), std::max(target.yMin, clip_->y - margin),
              std::min(target.xMax, clip_->x + clip_->w + margin), std::min(target.yMax, clip_->y + clip_->h + margin)};
  }
  if (!intersects(box, target)) return;
  ++stats_.objects;
  switch (object.kind()) {
    case ObjectKind::Rect: drawRect(static_cast<const Rect&>(object), ctx); break;
    case ObjectKind::Circle: drawCircle(static_cast<const Circle&>(object), ctx); break;
    case ObjectKind::Polygon: drawPolygon(static_cast<const Polygon&>(object), ctx); break;
    case ObjectKind::Line: drawLine(static_cast<const Line&>(object), ctx); break;
    case ObjectKind::Image: drawImage(static_cast<const Image&>(object), ctx); break;
    case ObjectKind::Sprite: drawSprite(static_cast<const Sprite&>(object), ctx); break;
    case ObjectKind::Text: drawText(static_cast<const Text&>(object), ctx); break;
    case ObjectKind::Group:
    case ObjectKind::TextField: break;  // a field's editor lives in the native layer
  }
}

void Renderer::drawChildren(const Group& group, const Context& ctx) {
  const std::optional<SDL_Rect> outer = clip_;
  if (group.clipRect) {
    const Bounds b = transformBounds(ctx.matrix, *group.clipRect);
    int x0 = static_cast<int>(std::lround(b.xMin)), y0 = static_cast<int>(std::lround(b.yMin));
    int x1 = static_cast<int>(std::lround(b.xMax)), y1 = static_cast<int>(std::lround(b.yMax));
    if (outer) {
      x0 = std::max(x0, outer->x);
      y0 = std::max(y0, outer->y);
      x1 = std::min(x1, outer->x + outer->w);
      y1 = std::min(y1, outer->y + outer->h);
    }
    if (x1 <= x0 || y1 <= y0) return;  // nothing of it can show
    setClip(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
  }
  // By index, holding each child while it draws: drawing never changes the
  // tree, but this stays safe if it ever did (and copies no list a frame).
  const std::vector<ObjectPtr>& children = group.children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const ObjectPtr child = children[i];
    if (child) draw(*child, ctx);
  }
  if (group.clipRect) setClip(outer);
}

void Renderer::drawRect(const Rect& rect, const Context& ctx) {
  const Bounds box = rect.localBounds();
  // Square corners are the rounded path with radius 0.
  const float radiusPx = rect.cornerRadius * pixelScale(ctx.matrix);
  roundedRectPath(box, std::max(0.0f, rect.cornerRadius), segmentsForRadius(radiusPx / 4, 2, 24), path_);
  if (!fillPlainRect(rect, box, ctx)) fillFan(path_, rect, box, ctx);
  stroke(path_, true, rect, ctx);
}

void Renderer::drawCircle(const Circle& circle, const Context& ctx) {
  const Bounds box = circle.localBounds();
  const float r = circle.radius();
  circlePath(box.xMin + r, box.yMin + r, r, segmentsForRadius(r * pixelScale(ctx.matrix), 12, 160), path_);
  fillFan(path_, circle, box, ctx);
  stroke(path_, true, circle, ctx);
}

void Renderer::drawPolygon(const Polygon& polygon, const Context& ctx) {
  const Point off = polygon.vertexOffset();
  path_.clear();
  for (const Point& v : polygon.vertices()) path_.push_back({v.x + off.x, v.y + off.y});
  fillTriangles(path_, polygon.triangles(), polygon.fill, polygon.localBounds(), ctx);
  stroke(path_, true, polygon, ctx);
}

void Renderer::drawLine(const Line& line, const Context& ctx) { stroke(line.points(), false, line, ctx); }

void Renderer::drawImage(const Image& image, const Context& ctx) {
  // The picture's texture is made only where it is drawn whole.
  const TextureRef facts = textures_.pictureFacts(image.path());
  const FitRequest whole{0, 0, static_cast<float>(facts.width), static_cast<float>(facts.height)};
  if (!facts.placeholder && copyPicture(image.path(), facts, image.localBounds(), whole, ctx, nullptr)) return;
  quad(facts.texture ? facts : textures_.picture(image.path()), image.localBounds(), 0, 0, 1, 1, Fill::solid({1, 1, 1, 1}), ctx);
}

void Renderer::drawSprite(const Sprite& sprite, const Context& ctx) {
  const CutFrame* frame = sprite.shownFrame();
  if (!frame || !sprite.sheet()) return;
  const std::string& path = sprite.sheet()->path();
  // The sheet's texture is made only where the sheet is drawn whole: a frame
  // drawn scaled is cut from the sheet decoded for it.
  const TextureRef facts = textures_.pictureFacts(path);
  const Bounds box = sprite.localBounds();
  // A trimmed frame: its rectangle sits inside the untrimmed box.
  const Bounds rect = frameRect(box, *frame);
  if (facts.placeholder || facts.width <= 0 || facts.height <= 0) {
    quad(textures_.picture(path), rect, 0, 0, 1, 1, Fill::solid({1, 1, 1, 1}), ctx);
    return;
  }
  const FitRequest part{frame->srcX, frame->srcY, frame->srcW, frame->srcH};
  const SequenceFits others(sprite, box, ctx.matrix);
  if (copyPicture(path, facts, rect, part, ctx, &others)) return;
  const TextureRef tex = facts.texture ? facts : textures_.picture(path);
  if (tex.placeholder || tex.width <= 0 || tex.height <= 0) {
    quad(tex, rect, 0, 0, 1, 1, Fill::solid({1, 1, 1, 1}), ctx);
    return;
  }
  const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
  quad(tex, rect, frame->srcX / w, frame->srcY / h, (frame->srcX + frame->srcW) / w, (frame->srcY + frame->srcH) / h,
       Fill::solid({1, 1, 1, 1}), ctx);
}

void Renderer::drawText(const Text& text, const Context& ctx) {
  if (text.fill.kind == Fill::Kind::None) return;
  // Glyphs are rasterised at the size they cover on the target, so they stay
  // sharp in any window; scales are rounded to keep the cache small.
  float scale = pixelScale(ctx.matrix);
  scale = std::clamp(std::round(scale * 20) / 20, 0.05f, 8.0f);
  const TextureRef tex = textures_.text(text, scale);
  if (!tex.texture) return;
  quad(tex, text.localBounds(), 0, 0, 1, 1, text.fill, ctx);
}

void Renderer::fillFan(const std::vector<Point>& path, const Object& object, const Bounds& box, const Context& ctx) {
  if (object.fill.kind == Fill::Kind::None || path.size() < 3) return;
  fanIndices_.clear();
  for (int i = 1; i + 1 < static_cast<int>(path.size()); ++i) fanIndices_.insert(fanIndices_.end(), {0, i, i + 1});
  fillTriangles(path, fanIndices_, object.fill, box, ctx);
}

void Renderer::fillTriangles(const std::vector<Point>& points, const std::vector<int>& indices, const Fill& fill,
                             const Bounds& box, const Context& ctx) {
  if (fill.kind == Fill::Kind::None || indices.empty()) return;
  shapeVertices_.clear();
  for (const Point& p : points) shapeVertices_.push_back(vertex(ctx.matrix, p, toSdl(colorAt(fill, box, p), ctx.alpha)));
  if (software_ && cachesShapes_) {
    // Drawn in its turn: what came before goes first, and the clear.
    flush();
    clearIfPending();
    if (shapes_.draw(shapeVertices_.data(), static_cast<int>(shapeVertices_.size()), indices.data(),
                     static_cast<int>(indices.size()), targetWidth_, targetHeight_)) {
      ++stats_.copies;
      return;
    }
  }
  if (software_ && surface_ && gradientRows_ &&
      isRowGradientRect(shapeVertices_.data(), static_cast<int>(shapeVertices_.size()), indices.data(),
                        static_cast<int>(indices.size()))) {
    // A backdrop's gradient: each row is one colour.
    flush();
    clearIfPending();
    SDL_RenderFlush(sdl_);  // what came before is on the surface
    if (fillRowGradient(*surface_, drawableArea(), shapeVertices_.data(), static_cast<int>(shapeVertices_.size()),
                        indices.data(), static_cast<int>(indices.size()))) {
      ++stats_.copies;
      return;
    }
  }
  push(nullptr, shapeVertices_.data(), static_cast<int>(shapeVertices_.size()), indices.data(),
       static_cast<int>(indices.size()));
}

void Renderer::stroke(const std::vector<Point>& path, bool closed, const Object& object, const Context& ctx) {
  if (object.strokeWidth <= 0 || path.size() < 2) return;
  strokeStrip(path, object.strokeWidth, closed, strip_);
  if (strip_.indices.empty()) return;
  const SDL_Color color = toSdl(object.strokeColor, ctx.alpha);
  shapeVertices_.clear();
  for (const Point& p : strip_.vertices) shapeVertices_.push_back(vertex(ctx.matrix, p, color));
  push(nullptr, shapeVertices_.data(), static_cast<int>(shapeVertices_.size()), strip_.indices.data(),
       static_cast<int>(strip_.indices.size()));
}

void Renderer::quad(const TextureRef& tex, const Bounds& b, float u0, float v0, float u1, float v1, const Fill& tint,
                    const Context& ctx) {
  if (!tex.texture || b.width() == 0 || b.height() == 0) return;
  // The software renderer misreads the texture of a large turned triangle
  // (reading outside it: stripes of other memory, or a crash), so a turned
  // picture is drawn there as cells no larger than kMaxCellPixels on the
  // target, and cells that cannot show are left out.
  int cols = 1, rows = 1;
  if (software_ && !unturnedPixelBox(ctx.matrix, b)) {
    const Affine& m = ctx.matrix;
    const float across = std::hypot(m.a, m.b) * b.width(), down = std::hypot(m.c, m.d) * b.height();
    cols = std::clamp(static_cast<int>(std::ceil(across / kMaxCellPixels)), 1, kMaxCells);
    rows = std::clamp(static_cast<int>(std::ceil(down / kMaxCellPixels)), 1, kMaxCells);
  }
  const Bounds target{0, 0, static_cast<float>(targetWidth_), static_cast<float>(targetHeight_)};
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const float fx0 = static_cast<float>(col) / cols, fx1 = static_cast<float>(col + 1) / cols;
      const float fy0 = static_cast<float>(row) / rows, fy1 = static_cast<float>(row + 1) / rows;
      const Bounds cell{b.xMin + b.width() * fx0, b.yMin + b.height() * fy0, b.xMin + b.width() * fx1,
                        b.yMin + b.height() * fy1};
      const Point corners[4] = {{cell.xMin, cell.yMin}, {cell.xMax, cell.yMin}, {cell.xMax, cell.yMax},
                                {cell.xMin, cell.yMax}};
      const float cu0 = u0 + (u1 - u0) * fx0, cu1 = u0 + (u1 - u0) * fx1;
      const float cv0 = v0 + (v1 - v0) * fy0, cv1 = v0 + (v1 - v0) * fy1;
      const float us[4] = {cu0, cu1, cu1, cu0};
      const float vs[4] = {cv0, cv0, cv1, cv1};
      SDL_Vertex verts[4];
      Bounds onTarget{};
      for (int i = 0; i < 4; ++i) {
        verts[i] = vertex(ctx.matrix, corners[i], toSdl(colorAt(tint, b, corners[i]), ctx.alpha), us[i], vs[i]);
        const Point p{verts[i].position.x, verts[i].position.y};
        if (i == 0) onTarget = {p.x, p.y, p.x, p.y};
        onTarget.include(p);
      }
      if (cols * rows > 1 && !intersects(onTarget, target)) continue;
      push(tex.texture, verts, 4, indices, 6);
    }
  }
}

bool Renderer::copyPicture(const std::string& path, const TextureRef& facts, const Bounds& local,
                           const FitRequest& src, const Context& ctx, const MoreFits* more) {
  if (!software_) return false;
  const auto box = unturnedPixelBox(ctx.matrix, local);
  if (!box) return copyQuarterTurned(path, local, src, ctx, more);
  const Point p0 = box->p0, p1 = box->p1;
  const float x0 = box->x0, x1 = box->x1, y0 = box->y0, y1 = box->y1;
  // Whole pixels: the top-left corner rounded and the size rounded, so that a
  // moving picture keeps its size (and its fitted copy).
  const int left = static_cast<int>(std::floor(x0 + 0.5f)), top = static_cast<int>(std::floor(y0 + 0.5f));
  const int width = static_cast<int>(std::floor(x1 - x0 + 0.5f)), height = static_cast<int>(std::floor(y1 - y0 + 0.5f));
  const Uint8 alpha = channel(ctx.alpha);
  // What can show of it: off-target and clipped-away pixels cost nothing.
  const SDL_Rect area = drawableArea();
  const int vx0 = std::max(left, area.x), vx1 = std::min(left + width, area.x + area.w);
  const int vy0 = std::max(top, area.y), vy1 = std::min(top + height, area.y + area.h);
  if (width <= 0 || height <= 0 || alpha == 0 || vx1 <= vx0 || vy1 <= vy0) return true;  // nothing shows

  TextureRef source;
  int sx = 0, sy = 0;  // the texel at the rectangle's top-left in `source`
  const bool flipX = p1.x < p0.x, flipY = p1.y < p0.y;
  if (!flipX && !flipY && sameValue(src.srcW, static_cast<float>(width)) &&
      sameValue(src.srcH, static_cast<float>(height)) && sameValue(src.srcX, std::round(src.srcX)) &&
      sameValue(src.srcY, std::round(src.srcY))) {
    sx = static_cast<int>(std::round(src.srcX));
    sy = static_cast<int>(std::round(src.srcY));
    // Copied as it stands: the whole picture is needed.
    source = facts.texture ? facts : textures_.picture(path);
    if (!source.texture || source.placeholder) return false;
  } else {
    FitRequest request = src;
    request.width = width;
    request.height = height;
    request.flipX = flipX;
    request.flipY = flipY;
    source = textures_.fitted(path, request, more);
    if (!source.texture) return false;
  }
  const SDL_Rect from{sx + vx0 - left, sy + vy0 - top, vx1 - vx0, vy1 - vy0};
  const SDL_Rect to{vx0, vy0, vx1 - vx0, vy1 - vy0};
  flush();  // what came before goes first
  // A picture with no translucent pixel, shown at full alpha, replaces what
  // lies below: a plain copy, no blending.
  const bool replaces = source.opaque && alpha == 255;
  const bool coversTarget = to.x == 0 && to.y == 0 && to.w == targetWidth_ && to.h == targetHeight_;
  if (replaces && coversTarget)
    clearPending_ = false;  // it replaces every pixel the clear would set
  else
    clearIfPending();
  SDL_SetTextureBlendMode(source.texture, replaces ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(source.texture, alpha);
  SDL_RenderCopy(sdl_, source.texture, &from, &to);
  // Triangles drawn later with this texture expect it as it was made.
  SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(source.texture, 255);
  ++stats_.copies;
  return true;
}

bool Renderer::fillPlainRect(const Rect& rect, const Bounds& local, const Context& ctx) {
  if (!software_ || rect.cornerRadius > 0 || rect.fill.kind != Fill::Kind::Solid) return false;
  const auto box = unturnedPixelBox(ctx.matrix, local);
  if (!box) return false;
  const float x0 = box->x0, x1 = box->x1, y0 = box->y0, y1 = box->y1;
  // The pixels whose centres lie inside, as the triangles would fill them.
  const SDL_Rect area = drawableArea();
  const int vx0 = std::max(static_cast<int>(std::ceil(x0 - 0.5f)), area.x);
  const int vx1 = std::min(static_cast<int>(std::ceil(x1 - 0.5f)), area.x + area.w);
  const int vy0 = std::max(static_cast<int>(std::ceil(y0 - 0.5f)), area.y);
  const int vy1 = std::min(static_cast<int>(std::ceil(y1 - 0.5f)), area.y + area.h);
  const SDL_Color color = toSdl(rect.fill.from, ctx.alpha);
  if (color.a == 0 || vx1 <= vx0 || vy1 <= vy0) return true;  // nothing shows
  // What came before goes first; translucent rectangles before it wait to be
  // blended with it.
  if (color.a == 255) flush();
  else flushTriangles();
  const SDL_Rect to{vx0, vy0, vx1 - vx0, vy1 - vy0};
  const bool coversTarget = to.x == 0 && to.y == 0 && to.w == targetWidth_ && to.h == targetHeight_;
  if (color.a == 255 && coversTarget)
    clearPending_ = false;  // it replaces every pixel the clear would set
  else
    clearIfPending();
  ++stats_.copies;
  if (color.a != 255 && blendsStacks_ && surface_) {
    // Blended with the translucent rectangles that follow it, in one pass.
    stack_.add(to, color);
    if (stack_.full()) blendStack();
    return true;
  }
  SDL_SetRenderDrawBlendMode(sdl_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(sdl_, color.r, color.g, color.b, color.a);
  SDL_RenderFillRect(sdl_, &to);
  // Untextured triangles drawn later blend by the draw mode.
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
  return true;
}

void Renderer::blendStack() {
  if (stack_.empty()) return;
  bool done = false;
  if (stack_.worthOnePass()) {
    SDL_RenderFlush(sdl_);  // the pixels below are current
    done = stack_.blendInto(*surface_);
  }
  if (!done) {
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    for (const BlendStack::Fill& f : stack_.fills()) {
      SDL_SetRenderDrawColor(sdl_, f.color.r, f.color.g, f.color.b, f.color.a);
      SDL_RenderFillRect(sdl_, &f.rect);
    }
  }
  stack_.clear();
}

// A picture turned by a quarter (the sideways battle layout): the software
// renderer's textured triangles read outside the texture for such pictures,
// so it is fitted unturned and copied turned about its centre.
bool Renderer::copyQuarterTurned(const std::string& path, const Bounds& local, const FitRequest& src,
                                 const Context& ctx, const MoreFits* more) {
  const Affine& m = ctx.matrix;
  if (!(std::fabs(m.a) * local.width() + std::fabs(m.d) * local.height() < kMaxSkewPixels)) return false;
  const bool clockwise = m.b > 0;  // the picture's x axis points down the target
  const float sx = clockwise ? m.b : -m.b, sy = clockwise ? -m.c : m.c;
  const int width = static_cast<int>(std::floor(std::fabs(sx) * local.width() + 0.5f));
  const int height = static_cast<int>(std::floor(std::fabs(sy) * local.height() + 0.5f));
  const Uint8 alpha = channel(ctx.alpha);
  if (width <= 0 || height <= 0 || alpha == 0) return true;
  const Point centre = m.apply((local.xMin + local.xMax) / 2, (local.yMin + local.yMax) / 2);
  if (!(std::fabs(centre.x) < kMaxCopyCoordinate && std::fabs(centre.y) < kMaxCopyCoordinate)) return false;
  FitRequest request = src;
  request.width = width;
  request.height = height;
  request.flipX = sx < 0;
  request.flipY = sy < 0;
  const TextureRef source = textures_.fitted(path, request, more);
  if (!source.texture) return false;
  const SDL_Rect to{static_cast<int>(std::floor(centre.x - width / 2.0f + 0.5f)),
                    static_cast<int>(std::floor(centre.y - height / 2.0f + 0.5f)), width, height};
  flush();
  clearIfPending();  // the frame's clear goes first, or it would wipe the copy
  SDL_SetTextureAlphaMod(source.texture, alpha);
  SDL_RenderCopyEx(sdl_, source.texture, nullptr, &to, clockwise ? 90 : 270, nullptr, SDL_FLIP_NONE);
  SDL_SetTextureAlphaMod(source.texture, 255);
  ++stats_.copies;
  return true;
}

SDL_Rect Renderer::drawableArea() const {
  SDL_Rect area{0, 0, targetWidth_, targetHeight_};
  if (clip_) {
    const int x0 = std::max(area.x, clip_->x), y0 = std::max(area.y, clip_->y);
    const int x1 = std::min(area.x + area.w, clip_->x + clip_->w), y1 = std::min(area.y + area.h, clip_->y + clip_->h);
    area = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  return area;
}

void Renderer::push(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices, int indexCount) {
  clearIfPending();
  blendStack();  // the rectangles before it go first
  if (texture != batchTexture_) flush();
  batchTexture_ = texture;
  const int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
}

void Renderer::flush() {
  blendStack();
  flushTriangles();
}

void Renderer::flushTriangles() {
  if (indices_.empty()) return;
  SDL_RenderGeometry(sdl_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
  stats_.triangles += indices_.size() / 3;
  ++stats_.calls;
  vertices_.clear();
  indices_.clear();
}

void Renderer::setClip(const std::optional<SDL_Rect>& clip) {
  const bool same = clip.has_value() == clip_.has_value() &&
                    (!clip || (clip->x == clip_->x && clip->y == clip_->y && clip->w == clip_->w && clip->h == clip_->h));
  if (same) return;
  flush();
  clip_ = clip;
  if (clip) {
    SDL_RenderSetClipRect(sdl_, &*clip);
  } else {
    SDL_RenderSetClipRect(sdl_, nullptr);
  }
}

}  // namespace engine::render
