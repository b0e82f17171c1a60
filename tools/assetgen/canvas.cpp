/*
 * Software drawing on a grid of RGBA pixels whose colours are not premultiplied by alpha. The
 * shape fillers clip to the canvas, decide by pixel centres, hence the many 0.5 offsets, and hand
 * each hit to blend. Fill, gradient and paste overwrite instead, so they can also erase.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {
// The bounds are long because std::clamp needs one common type and lround returns long.
std::uint8_t clamp8(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

// The factor is not limited: beyond 0 to 1 it extrapolates, and clamp8 cuts the channels off at 0
// and 255.
Rgba mix(Rgba a, Rgba b, double t) {
  return {clamp8(a.r + (b.r - a.r) * t), clamp8(a.g + (b.g - a.g) * t), clamp8(a.b + (b.b - a.b) * t),
          clamp8(a.a + (b.a - a.a) * t)};
}

// Factors up to 1 darken; above 1 the excess is the share of white. At 1.25 a channel of 100
// becomes 139, and from 2 on the colour is white. Alpha is kept either way.
Rgba shade(Rgba c, double f) {
  if (f <= 1.0) return {clamp8(c.r * f), clamp8(c.g * f), clamp8(c.b * f), c.a};
  return mix(c, Rgba{255, 255, 255, c.a}, std::min(1.0, f - 1.0));
}

Rgba withAlpha(Rgba c, std::uint8_t a) {
  c.a = a;
  return c;
}

Rgba hsv(double h, double s, double v, std::uint8_t a) {
  // fmod keeps the sign of its input, so a second round is needed: -5 becomes 355 and 364 becomes
  // 4.
  h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0);
  s = std::clamp(s, 0.0, 1.0);
  v = std::clamp(v, 0.0, 1.0);
  // For h 210, s 0.5, v 1 this gives c 0.5, x 0.25 and m 0.5. Sector 3 then yields 128, 191, 255.
  const double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0, 2.0) - 1)), m = v - c;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h / 60.0)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  return {clamp8((r + m) * 255), clamp8((g + m) * 255), clamp8((b + m) * 255), a};
}

// Negative sizes become 0. The pixel count reads width_ and height_, so both must be declared
// before pixels_ in the class.
Canvas::Canvas(int width, int height, Rgba fillColour)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * height_, fillColour) {}

void Canvas::blend(int x, int y, Rgba c) {
  if (!inside(x, y) || c.a == 0) return;
  Rgba& d = pixels_[index(x, y)];
  // An empty target takes the source as it is, alpha included, so its leftover colour cannot tint
  // the result.
  if (c.a == 255 || d.a == 0) {
    d = c;
    return;
  }
  const double sa = c.a / 255.0, da = d.a / 255.0;
  // Two layers of alpha 128 give about 0.752, stored as 192. The source alpha is above 0 here, so
  // the division by oa is sound.
  const double oa = sa + da * (1 - sa);
  auto ch = [&](std::uint8_t s, std::uint8_t dd) { return clamp8((s * sa + dd * da * (1 - sa)) / oa); };
  d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), clamp8(oa * 255)};
}

void Canvas::fill(Rgba c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Canvas::fillRect(int x, int y, int w, int h, Rgba c) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) blend(xx, yy, c);
}

void Canvas::fillEllipse(double cx, double cy, double rx, double ry, Rgba c) {
  if (rx <= 0 || ry <= 0) return;
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - ry)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(cy + ry)));
  for (int y = y0; y <= y1; ++y) {
    const double dy = (y + 0.5 - cy) / ry;
    // The row range is rounded outwards, so rows whose centre misses the ellipse are dropped here,
    // before the root would turn negative.
    if (dy * dy > 1) continue;
    const double half = rx * std::sqrt(1 - dy * dy);
    const int x0 = std::max(0, static_cast<int>(std::ceil(cx - half - 0.5)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::floor(cx + half - 0.5)));
    for (int x = x0; x <= x1; ++x) blend(x, y, c);
  }
}

void Canvas::fillPolygon(const std::vector<std::pair<double, double>>& pts, Rgba c) {
  if (pts.size() < 3) return;
  double minY = pts[0].second, maxY = pts[0].second;
  for (const auto& p : pts) minY = std::min(minY, p.second), maxY = std::max(maxY, p.second);
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)));
  std::vector<double> xs;
  for (int y = y0; y <= y1; ++y) {
    const double sy = y + 0.5;
    xs.clear();
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const auto [xi, yi] = pts[i];
      const auto [xj, yj] = pts[j];
      // The half-open test counts a shared corner once and skips level edges, so yj - yi is never
      // 0 and crossings come in pairs. Filling between pairs leaves doubly covered areas of a
      // self-crossing outline empty.
      if ((yi <= sy && yj > sy) || (yj <= sy && yi > sy)) xs.push_back(xi + (sy - yi) / (yj - yi) * (xj - xi));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      const int xa = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5)));
      const int xb = std::min(width_ - 1, static_cast<int>(std::floor(xs[k + 1] - 0.5)));
      for (int x = xa; x <= xb; ++x) blend(x, y, c);
    }
  }
}

void Canvas::drawLine(double x0, double y0, double x1, double y1, double thickness, Rgba c) {
  const double r = thickness / 2;
  const int minX = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - r)));
  const int maxX = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(x0, x1) + r)));
  const int minY = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - r)));
  const int maxY = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(y0, y1) + r)));
  const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) {
      const double px = x + 0.5 - x0, py = y + 0.5 - y0;
      // Finds the nearest point on the segment. Clamping gives round ends, and a line of no length
      // becomes a dot.
      const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
      const double ex = px - t * dx, ey = py - t * dy;
      if (ex * ex + ey * ey <= r * r) blend(x, y, c);
    }
}

void Canvas::verticalGradient(Rgba top, Rgba bottom) {
  for (int y = 0; y < height_; ++y) {
    const Rgba c = mix(top, bottom, height_ > 1 ? static_cast<double>(y) / (height_ - 1) : 0.0);
    std::fill(pixels_.begin() + index(0, y), pixels_.begin() + index(0, y) + width_, c);
  }
}

// Copies clear pixels too, which wipes what lay beneath; blendOver leaves it showing.
void Canvas::paste(const Canvas& src, int x, int y) {
  for (int sy = 0; sy < src.height_; ++sy)
    for (int sx = 0; sx < src.width_; ++sx) set(x + sx, y + sy, src.pixels_[src.index(sx, sy)]);
}

void Canvas::blendOver(const Canvas& src, int x, int y) {
  for (int sy = 0; sy < src.height_; ++sy)
    for (int sx = 0; sx < src.width_; ++sx) blend(x + sx, y + sy, src.pixels_[src.index(sx, sy)]);
}

Canvas Canvas::crop(const Rect& r) const {
  Canvas out(r.w, r.h);
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) out.set(x, y, get(r.x + x, r.y + y));
  return out;
}

void Canvas::pasteScaled(const Canvas& src, double x, double y, double sx, double sy) {
  if (sx <= 0 || sy <= 0) return;
  const int x0 = std::max(0, static_cast<int>(std::floor(x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(y)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(x + src.width_ * sx)));
  const int y1 = std::min(height_, static_cast<int>(std::ceil(y + src.height_ * sy)));
  for (int py = y0; py < y1; ++py) {
    // Maps the target pixel's centre back to a source row: at scale 2 and offset 0, rows 0 and 1
    // read source row 0. A fractional offset can land just outside, hence the check.
    const int ly = static_cast<int>(std::floor((py + 0.5 - y) / sy));
    if (ly < 0 || ly >= src.height_) continue;
    for (int px = x0; px < x1; ++px) {
      const int lx = static_cast<int>(std::floor((px + 0.5 - x) / sx));
      if (lx < 0 || lx >= src.width_) continue;
      const Rgba c = src.pixels_[src.index(lx, ly)];
      if (c.a) blend(px, py, c);
    }
  }
}

Rect Canvas::opaqueBounds() const {
  // The impossible start values let the first visible pixel set all four bounds; maxX still at -1
  // means there was none.
  int minX = width_, minY = height_, maxX = -1, maxY = -1;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (pixels_[index(x, y)].a) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  if (maxX < 0) return {};
  // Both bounds are inclusive, so 3 to 7 is 5 wide.
  return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace assetgen
