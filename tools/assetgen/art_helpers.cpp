/*
 * Builds new pictures from small canvases by outlining, scaling and centring, and draws rounded
 * plates in place. Sources are only read and each result is a fresh canvas, while the rounded
 * rectangle blends into the canvas it is given.
 */
#include "tools/assetgen/art_helpers.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Neighbours are read from src and never from out, so the outline cannot grow from its own pixels.
// The canvas keeps its size: a shape touching the border gets no outline on that side.
Canvas outlined(const Canvas& src, Rgba outline) {
  Canvas out = src;
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x)
      if (!src.get(x, y).a &&
          (src.get(x - 1, y).a || src.get(x + 1, y).a || src.get(x, y - 1).a || src.get(x, y + 1).a))
        out.set(x, y, outline);
  return out;
}

Canvas scaledTo(const Canvas& src, int w, int h) {
  Canvas out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.set(x, y, src.get(x * src.width() / w, y * src.height() / h));
  return out;
}

Canvas shrunkTo(const Canvas& src, int w, int h) {
  Canvas out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Five columns shrunk to two split into 0-1 and 2-4. The max keeps at least one column when
      // the target is wider than the source.
      const int x0 = x * src.width() / w, x1 = std::max(x0 + 1, (x + 1) * src.width() / w);
      const int y0 = y * src.height() / h, y1 = std::max(y0 + 1, (y + 1) * src.height() / h);
      double r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const Rgba c = src.get(sx, sy);
          // Colours are weighted by alpha, so clear pixels do not darken edges: opaque red beside
          // a clear pixel stays red, with alpha 128.
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
          ++n;
        }
      if (a > 0)
        out.set(x, y,
                {static_cast<std::uint8_t>(std::lround(r / a)), static_cast<std::uint8_t>(std::lround(g / a)),
                 static_cast<std::uint8_t>(std::lround(b / a)), static_cast<std::uint8_t>(std::lround(a / n))});
    }
  return out;
}

void fillRoundedRect(Canvas& c, int x, int y, int w, int h, int radius, Rgba colour) {
  // Limits the radius to half the shorter side, so opposite corners cannot overlap.
  radius = std::max(0, std::min(radius, std::min(w, h) / 2));
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      const int dx = xx < radius ? radius - xx : (xx >= w - radius ? xx - (w - radius - 1) : 0);
      const int dy = yy < radius ? radius - yy : (yy >= h - radius ? yy - (h - radius - 1) : 0);
      if (dx * dx + dy * dy <= radius * radius) c.blend(x + xx, y + yy, colour);
    }
}

Canvas centredPixelArt(const Canvas& art, int w, int h, int scale) {
  Canvas out(w, h);
  out.pasteScaled(art, std::floor((w - art.width() * scale) / 2.0), std::floor((h - art.height() * scale) / 2.0), scale,
                  scale);
  return out;
}

}  // namespace assetgen
