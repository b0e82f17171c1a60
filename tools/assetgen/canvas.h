// An RGBA picture in memory with the few drawing operations the generator
// needs. Colours are straight (not premultiplied) 8-bit RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

constexpr Rgba kClear{0, 0, 0, 0};

// Linear blend of two colours, t in [0, 1].
Rgba mix(Rgba a, Rgba b, double t);
// Same hue, brightness scaled by f (f > 1 lightens towards white).
Rgba shade(Rgba c, double f);
Rgba withAlpha(Rgba c, std::uint8_t a);
// Colour from hue (degrees), saturation and value in [0, 1].
Rgba hsv(double hueDegrees, double s, double v, std::uint8_t a = 255);

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Rgba fill = kClear);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint8_t* data() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Rgba get(int x, int y) const { return inside(x, y) ? pixels_[index(x, y)] : kClear; }
  void set(int x, int y, Rgba c) {
    if (inside(x, y)) pixels_[index(x, y)] = c;
  }
  // Draws c over the pixel with alpha blending.
  void blend(int x, int y, Rgba c);

  void fill(Rgba c);
  void fillRect(int x, int y, int w, int h, Rgba c);
  void fillEllipse(double cx, double cy, double rx, double ry, Rgba c);
  // Filled polygon by the even-odd rule, sampled at pixel centres.
  void fillPolygon(const std::vector<std::pair<double, double>>& points, Rgba c);
  // A line of the given thickness, with round ends.
  void drawLine(double x0, double y0, double x1, double y1, double thickness, Rgba c);
  // Vertical gradient from top to bottom colour over the whole canvas.
  void verticalGradient(Rgba top, Rgba bottom);

  // Copies (or alpha-blends) src onto this canvas with its top-left at (x, y).
  void paste(const Canvas& src, int x, int y);
  void blendOver(const Canvas& src, int x, int y);
  // Copies the part r of this canvas into a new canvas.
  Canvas crop(const Rect& r) const;
  // Nearest-neighbour copy of src scaled by (sx, sy), its top-left at (x, y);
  // only opaque-enough source pixels are drawn.
  void pasteScaled(const Canvas& src, double x, double y, double sx, double sy);

  // The smallest rectangle holding every pixel with alpha above zero.
  Rect opaqueBounds() const;

 private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  int width_ = 0, height_ = 0;
  std::vector<Rgba> pixels_;
};

}  // namespace assetgen
