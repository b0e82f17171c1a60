#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/geometry.h"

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

Renderer::Renderer(SDL_Renderer* sdl) : sdl_(sdl), textures_(sdl) {}

float Renderer::pixelScale(const Affine& m) const { return std::sqrt(std::fabs(m.determinant())); }

void Renderer::drawFrame() {
  stats_ = {};
  setClip(std::nullopt);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
  // Untextured triangles blend by the renderer's draw mode.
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
  setClip(std::nullopt);
  textures_.endFrame();
}

void Renderer::draw(const Object& object, const Context& parent) {
  if (!object.isVisible || object.alpha <= 0) return;
  Context ctx{object.localMatrix().then(parent.matrix), parent.alpha * std::min(1.0f, object.alpha)};
  if (object.kind() == ObjectKind::Group) {
    drawChildren(static_cast<const Group&>(object), ctx);
    return;
  }
  // Skip what lies wholly outside the target (a field parked far off screen).
  const float margin = object.strokeWidth * pixelScale(ctx.matrix) + 2;
  Bounds box = transformBounds(ctx.matrix, object.localBounds());
  const Bounds target{-margin, -margin, view_.pixelWidth + margin, view_.pixelHeight + margin};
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
  // A copy: drawing never changes the tree, but stay safe if it ever did.
  const std::vector<ObjectPtr> children = group.children();
  for (const ObjectPtr& child : children) {
    if (child) draw(*child, ctx);
  }
  if (group.clipRect) setClip(outer);
}

void Renderer::drawRect(const Rect& rect, const Context& ctx) {
  const Bounds box = rect.localBounds();
  if (rect.cornerRadius > 0) {
    const float radiusPx = rect.cornerRadius * pixelScale(ctx.matrix);
    const std::vector<Point> path = roundedRectPath(box, rect.cornerRadius, segmentsForRadius(radiusPx / 4, 2, 24));
    fillFan(path, rect, box, ctx);
    stroke(path, true, rect, ctx);
    return;
  }
  const std::vector<Point> path{{box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}};
  fillFan(path, rect, box, ctx);
  stroke(path, true, rect, ctx);
}

void Renderer::drawCircle(const Circle& circle, const Context& ctx) {
  const Bounds box = circle.localBounds();
  const float r = circle.radius();
  const std::vector<Point> path = circlePath(box.xMin + r, box.yMin + r, r,
                                             segmentsForRadius(r * pixelScale(ctx.matrix), 12, 160));
  fillFan(path, circle, box, ctx);
  stroke(path, true, circle, ctx);
}

void Renderer::drawPolygon(const Polygon& polygon, const Context& ctx) {
  const Point off = polygon.vertexOffset();
  std::vector<Point> path;
  path.reserve(polygon.vertices().size());
  for (const Point& v : polygon.vertices()) path.push_back({v.x + off.x, v.y + off.y});
  fillTriangles(path, polygon.triangles(), polygon.fill, polygon.localBounds(), ctx);
  stroke(path, true, polygon, ctx);
}

void Renderer::drawLine(const Line& line, const Context& ctx) { stroke(line.points(), false, line, ctx); }

void Renderer::drawImage(const Image& image, const Context& ctx) {
  const TextureRef tex = textures_.picture(image.path());
  quad(tex, image.localBounds(), 0, 0, 1, 1, Fill::solid({1, 1, 1, 1}), ctx);
}

void Renderer::drawSprite(const Sprite& sprite, const Context& ctx) {
  const CutFrame* frame = sprite.shownFrame();
  if (!frame || !sprite.sheet()) return;
  const TextureRef tex = textures_.picture(sprite.sheet()->path());
  const Bounds box = sprite.localBounds();
  // A trimmed frame: its rectangle sits inside the untrimmed box.
  const Bounds rect{box.xMin + frame->offsetX, box.yMin + frame->offsetY,
                    box.xMin + frame->offsetX + frame->rectW, box.yMin + frame->offsetY + frame->rectH};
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
  std::vector<int> indices;
  indices.reserve((path.size() - 2) * 3);
  for (int i = 1; i + 1 < static_cast<int>(path.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  fillTriangles(path, indices, object.fill, box, ctx);
}

void Renderer::fillTriangles(const std::vector<Point>& points, const std::vector<int>& indices, const Fill& fill,
                             const Bounds& box, const Context& ctx) {
  if (fill.kind == Fill::Kind::None || indices.empty()) return;
  std::vector<SDL_Vertex> verts;
  verts.reserve(points.size());
  for (const Point& p : points) verts.push_back(vertex(ctx.matrix, p, toSdl(colorAt(fill, box, p), ctx.alpha)));
  push(nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(), static_cast<int>(indices.size()));
}

void Renderer::stroke(const std::vector<Point>& path, bool closed, const Object& object, const Context& ctx) {
  if (object.strokeWidth <= 0 || path.size() < 2) return;
  const Strip strip = strokeStrip(path, object.strokeWidth, closed);
  if (strip.indices.empty()) return;
  const SDL_Color color = toSdl(object.strokeColor, ctx.alpha);
  std::vector<SDL_Vertex> verts;
  verts.reserve(strip.vertices.size());
  for (const Point& p : strip.vertices) verts.push_back(vertex(ctx.matrix, p, color));
  push(nullptr, verts.data(), static_cast<int>(verts.size()), strip.indices.data(),
       static_cast<int>(strip.indices.size()));
}

void Renderer::quad(const TextureRef& tex, const Bounds& b, float u0, float v0, float u1, float v1, const Fill& tint,
                    const Context& ctx) {
  if (!tex.texture || b.width() == 0 || b.height() == 0) return;
  const Point corners[4] = {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  SDL_Vertex verts[4];
  for (int i = 0; i < 4; ++i) {
    verts[i] = vertex(ctx.matrix, corners[i], toSdl(colorAt(tint, b, corners[i]), ctx.alpha), us[i], vs[i]);
  }
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  push(tex.texture, verts, 4, indices, 6);
}

void Renderer::push(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices, int indexCount) {
  if (texture != batchTexture_) flush();
  batchTexture_ = texture;
  const int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
}

void Renderer::flush() {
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
