/*
 * Draws the small pictures of the MISCimages folder from shapes, formulas and pixel text, and
 * queues one job for each. Every drawing function builds a new Canvas and returns it; addMiscJobs
 * ties it to a path and a size, and the queued job later draws, checks the size and writes the
 * file. The functions share nothing but constants, so their jobs can run in any order and on
 * several threads. A picture's size stands both in its drawing code and in addMiscJobs, so the two
 * must change together.
 */
#include "tools/assetgen/misc_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/assetgen/art_helpers.h"
#include "tools/assetgen/creature.h"
#include "tools/assetgen/pixel_font.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
const Rgba kWhite{255, 255, 255, 255};
const Rgba kDark{22, 24, 40, 255};

// The handheld device of the boot screen: a shell with three buttons.
Canvas logoDevice() {
  Canvas c(280, 320);
  const double cx = 140, cy = 160, rx = 132, ry = 152;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      // The upper half is measured with a slightly longer radius (155.04) than the lower one
      // (148.96), which makes the outline egg-shaped. The 0.5 samples each pixel at its centre.
      const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / (y < cy ? ry * 1.02 : ry * 0.98);
      const double d = nx * nx + ny * ny;
      if (d > 1) continue;
      Rgba col = mix(Rgba{255, 120, 90, 255}, Rgba{220, 60, 70, 255}, (ny + 1) / 2);
      // d is a squared distance, so 0.9 starts the dark rim at about 0.95 of the radius, roughly 7
      // pixels wide at the sides. The rim is tested first and wins over the highlight.
      if (d > 0.9)
        col = Rgba{120, 24, 40, 255};
      else if ((nx + 0.4) * (nx + 0.4) + (ny + 0.55) * (ny + 0.55) < 0.05)
        col = Rgba{255, 190, 170, 255};
      c.set(x, y, col);
    }
  // The screen's bezel, where the second logo appears.
  fillRoundedRect(c, 42, 148, 196, 124, 14, Rgba{70, 20, 34, 255});
  // The inner plate is 184 x 112, exactly the size of logoScreen's picture; resize both together.
  fillRoundedRect(c, 48, 154, 184, 112, 10, Rgba{40, 46, 40, 255});
  // Three buttons below the screen and a star on the crown.
  for (int i = 0; i < 3; ++i) {
    // The dark ellipse is larger and sits 2 pixels lower, so the yellow one painted over it keeps
    // a rim that is thickest below.
    c.fillEllipse(100 + i * 40, 292, 13, 11, Rgba{90, 16, 30, 255});
    c.fillEllipse(100 + i * 40, 290, 11, 9, Rgba{255, 214, 90, 255});
  }
  std::vector<std::pair<double, double>> star;
  // Ten corners, 36 degrees apart, alternate between the radii 32 and 14. Since y grows downwards,
  // starting at -90 degrees puts the first tip straight up, at (140, 46).
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 ? 14 : 32, a = -kPi / 2 + i * kPi / 5;
    star.push_back({140 + std::cos(a) * r, 78 + std::sin(a) * r});
  }
  c.fillPolygon(star, Rgba{255, 226, 100, 255});
  return c;
}

// The device's screen: a pixel creature on a green display.
Canvas logoScreen() {
  Canvas lcd(46, 28, Rgba{168, 200, 120, 255});
  const SpeciesInfo* nibbo = findSpecies("nibbo");
  const Canvas art = drawCreature(anatomyFor(*nibbo), poseFor("happy"));
  const Rect b = art.opaqueBounds();
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x) {
      const Rgba p = art.get(b.x + x, b.y + y);
      if (!p.a) continue;
      // Green weighs most in this brightness, and the weights add up to 10, so the result stays in
      // 0..255. The colour (255, 120, 90) gives 157 and so gets the middle of the three display
      // tones.
      const int lum = (p.r * 3 + p.g * 6 + p.b) / 10;
      // Only the creature's opaque box is copied, and it is that box which is centred, so empty
      // space around the drawing does not shift it.
      lcd.set(x + (46 - b.w) / 2, y + (28 - b.h) / 2,
              lum < 90    ? Rgba{30, 50, 30, 255}
              : lum < 170 ? Rgba{70, 100, 60, 255}
                          : Rgba{120, 150, 90, 255});
    }
  // Both sides grow by exactly 4, so each display cell becomes a 4 x 4 block and the scan lines, 4
  // rows apart, fall on the top row of every cell.
  Canvas out = scaledTo(lcd, 184, 112);
  // Scan lines give the display its texture.
  for (int y = 0; y < out.height(); y += 4) out.fillRect(0, y, out.width(), 1, Rgba{0, 0, 0, 28});
  return out;
}

// A wide glow and a narrow bright core, both fading with the distance from the middle row. The
// sixth power keeps the strength nearly even along the bar and drops it at the ends: the edge
// factor is 0.98 halfway out and 0.47 at nine tenths.
Canvas lightBar() {
  Canvas c(594, 104);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const double nx = (x + 0.5 - 297) / 297, ny = (y + 0.5 - 52) / 52;
      const double edge = std::max(0.0, 1 - std::pow(std::fabs(nx), 6));
      const double glow = std::exp(-ny * ny * 5) * edge;
      const double core = std::exp(-ny * ny * 40) * edge;
      const double a = std::clamp(glow * 0.8 + core, 0.0, 1.0);
      // Below this limit the alpha would be 1 at most out of 255, so the pixel is left untouched.
      if (a < 0.004) continue;
      const Rgba col = mix(Rgba{110, 220, 255, 255}, kWhite, std::clamp(core * 1.2, 0.0, 1.0));
      c.set(x, y, withAlpha(col, static_cast<std::uint8_t>(a * 255)));
    }
  return c;
}

Canvas arrow() {
  Canvas c(223, 61);
  // The double-headed arrow is symmetrical about the picture's middle, x 111.5 and y 30.5. Its
  // tips end 2 pixels from the sides, which leaves room for the outline.
  std::vector<std::pair<double, double>> shape = {{2, 30.5},   {36, 4},   {36, 20},  {187, 20}, {187, 4},
                                                  {221, 30.5}, {187, 57}, {187, 41}, {36, 41},  {36, 57}};
  c.fillPolygon(shape, Rgba{255, 255, 255, 235});
  Canvas out = outlined(c, kDark);
  return out;
}

Canvas hand() {
  // A pointing hand on a 17 x 20 grid, four pixels a cell.
  static const char* rows[] = {
      "......##.........", ".....#oo#........", ".....#oo#........", ".....#oo#........", ".....#oo#........",
      ".....#oo###......", ".....#oo#oo###...", "..##.#oo#oo#oo##.", ".#oo##oo#oo#oo#o#", ".#ooo#oooooooo#o#",
      "..#oo#ooooooooo#.", "..#ooooooooooooo#", "...#oooooooooooo#", "...#ooooooooooo#.", "....#oooooooooo#.",
      "....#ooooooooo#..", ".....#oooooooo#..", ".....#########...", ".....#ssssssss#..", ".....##########..",
  };
  Canvas art(17, 20);
  // The loops read fixed indexes, so the table must keep 20 strings of 17 characters. A dot
  // matches no case and leaves its cell as it was.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 17; ++x) {
      const char ch = rows[y][x];
      if (ch == '#') art.set(x, y, kDark);
      if (ch == 'o') art.set(x, y, Rgba{255, 224, 190, 255});
      if (ch == 's') art.set(x, y, Rgba{70, 130, 230, 255});
    }
  // 17 x 4 is the full width of 68, but 20 x 4 is only 80, so the last of the 81 rows stays empty.
  Canvas out(68, 81);
  out.pasteScaled(art, 0, 0, 4, 4);
  return out;
}

Canvas flashLight() {
  Canvas c(329, 329);
  for (int y = 0; y < 329; ++y)
    for (int x = 0; x < 329; ++x) {
      const double r = std::hypot(x + 0.5 - 164.5, y + 0.5 - 164.5);
      // Opaque well past the part that covers the screen at six times its size.
      const double a = r < 118 ? 1.0 : std::max(0.0, 1 - (r - 118) / 46);
      if (a <= 0) continue;
      // a falls in a straight line from 1 at radius 118 to 0 at 164; squaring it gives the light a
      // softer outer end. At radius 141 a is 0.5 and the alpha 64.
      c.set(x, y,
            withAlpha(mix(kWhite, Rgba{255, 246, 200, 255}, std::min(1.0, r / 164)),
                      static_cast<std::uint8_t>(std::lround(a * a * 255))));
    }
  return c;
}

// A list row: a faint band between two rules. The band is mostly clear, so
// what a list puts beneath its rows (the chart's root sprites) shows through.
Canvas menuRow() {
  Canvas c(640, 159);
  c.verticalGradient(Rgba{60, 70, 100, 90}, Rgba{30, 34, 52, 60});
  c.fillRect(0, 0, 640, 3, Rgba{80, 92, 130, 255});
  c.fillRect(0, 153, 640, 6, Rgba{100, 120, 180, 255});
  // Painted over the lower half of the 6-pixel rule above, so the order of these two calls
  // matters. Both end at the picture's last row, 158.
  c.fillRect(0, 156, 640, 3, Rgba{60, 72, 110, 255});
  return c;
}

// The experience bar: a frame with a transparent window through which the
// award's white fill line shows. It is drawn turned 90 degrees over a line
// running from y 400 to 700 with the bar centred at y 480, so the window
// spans x 168..471 of the picture (and the line's 50-unit width, y 19..70);
// the part before the window carries the "EXP" badge.
Canvas expBar() {
  constexpr int kW = 499, kH = 89, kWinX = 168, kWinY = 17, kWinW = 304, kWinH = 55;
  Canvas c(kW, kH);
  fillRoundedRect(c, 0, 0, kW, kH, 20, kDark);
  fillRoundedRect(c, 5, 5, kW - 10, kH - 10, 16, Rgba{70, 110, 200, 255});
  fillRoundedRect(c, 9, 9, kW - 18, kH - 18, 13, Rgba{40, 70, 150, 255});
  c.fillRect(kWinX - 4, kWinY - 4, kWinW + 8, kWinH + 8, kDark);
  // The window is cleared after the frame has been painted, because a later fill would close it
  // again. It covers y 17 to 71, a little more than the line needs.
  for (int y = kWinY; y < kWinY + kWinH; ++y)
    for (int x = kWinX; x < kWinX + kWinW; ++x) c.set(x, y, Rgba{0, 0, 0, 0});
  const int block = 6;
  // The badge is centred between the left edge and x 164, where the window's dark border starts,
  // so it follows when the window is moved.
  drawPixelTextCentred(c, "EXP", (kWinX - 4) / 2, kH / 2, block, Rgba{255, 226, 100, 255}, kDark);
  return c;
}

// Draws a dark rounded plate with a gradient face inset by 6 pixels. The gradient fills a whole
// rectangle, so a rounded mask of the same size decides which of its pixels are copied.
Canvas textButton(int w, int h, const char* text, int block, Rgba top, Rgba bottom, bool arrowLeft) {
  Canvas c(w, h);
  fillRoundedRect(c, 0, 0, w, h, h / 5, kDark);
  Canvas face(w - 12, h - 12);
  face.verticalGradient(top, bottom);
  Canvas mask(w - 12, h - 12);
  fillRoundedRect(mask, 0, 0, w - 12, h - 12, h / 6, kWhite);
  for (int y = 0; y < face.height(); ++y)
    for (int x = 0; x < face.width(); ++x)
      if (mask.get(x, y).a) c.set(x + 6, y + 6, face.get(x, y));
  c.fillRect(h / 5, 12, w - 2 * h / 5, std::max(2, h / 14), withAlpha(kWhite, 90));
  const int textW = pixelTextWidth(text, block);
  int tx = w / 2;
  if (arrowLeft) {
    const int aw = h / 2;
    // Centres the arrow, a gap of three blocks and the text as one group, which moves the text's
    // centre right by half of arrow plus gap. For the BACK button aw is 133 and block 10, so tx is
    // (503 + 133 + 30) / 2 = 333 instead of 251.
    tx = (w + aw + block * 3) / 2;
    const int ax = tx - textW / 2 - block * 3 - aw;
    c.fillPolygon({{double(ax), h / 2.0}, {double(ax + aw), h / 2.0 - aw / 1.6}, {double(ax + aw), h / 2.0 + aw / 1.6}},
                  kWhite);
  }
  drawPixelTextCentred(c, text, tx, h / 2, block, kWhite, withAlpha(kDark, 200));
  return c;
}

Canvas gear() {
  Canvas c(72, 72);
  const double cx = 36, cy = 36;
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < 48; ++i) {
    const double a = i * 2 * kPi / 48;
    // Runs of three points alternate between the outer and the inner radius, so the 48 points make
    // 8 teeth.
    const double r = (i / 3) % 2 ? 26 : 34;
    pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  c.fillPolygon(pts, Rgba{160, 168, 184, 255});
  c.fillEllipse(cx, cy, 22, 22, Rgba{190, 198, 212, 255});
  c.fillEllipse(cx - 5, cy - 5, 9, 9, Rgba{220, 226, 236, 255});
  c.fillEllipse(cx, cy, 10, 10, kClear);
  // The hole is cut after the discs, which would otherwise fill it again.
  for (int y = 0; y < 72; ++y)
    for (int x = 0; x < 72; ++x)
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) < 10) c.set(x, y, kClear);
  return outlined(outlined(c, Rgba{50, 54, 70, 255}), Rgba{50, 54, 70, 255});
}

// A vertical beam of light, brightest in the middle.
Canvas beam(int w, int h, Rgba tint) {
  Canvas c(w, h);
  for (int x = 0; x < w; ++x) {
    const double nx = (x + 0.5 - w / 2.0) / (w / 2.0);
    // The factor 1.05 is clamped away in the middle and leaves an alpha of about 11 at the sides.
    // The colour's steeper falloff below confines the white to a thin core.
    const double a = std::clamp(std::exp(-nx * nx * 3.2) * 1.05, 0.0, 1.0);
    const Rgba col = mix(tint, kWhite, std::exp(-nx * nx * 14));
    for (int y = 0; y < h; ++y) {
      // Soft ends so the beam fades in and out.
      const double ny = std::min(y + 0.5, h - y - 0.5) / 60.0;
      // Within 60 pixels of either end the strength rises from 0 to full; further in, ny exceeds 1
      // and is capped.
      const double aa = a * std::min(1.0, ny);
      c.set(x, y, withAlpha(col, static_cast<std::uint8_t>(std::lround(aa * 255))));
    }
  }
  // A few sparkles along it.
  for (int i = 0; i < h / 90; ++i) {
    // The offsets are computed, not random, so every run draws the same picture. They stay in the
    // middle half of the beam: at width 67 the centres lie between x 17 and 49.
    const int sx = w / 2 + ((i * 37) % (w / 2)) - w / 4, sy = 40 + i * 90;
    for (int d = -3; d <= 3; ++d) c.set(sx + d, sy, kWhite), c.set(sx, sy + d, kWhite);
  }
  return c;
}

Canvas title() {
  Canvas c(588, 88);
  fillRoundedRect(c, 0, 0, 588, 88, 22, kDark);
  // Built like textButton's face: 12 pixels smaller than the plate both ways, then copied through
  // a rounded mask at an offset of 6.
  Canvas face(576, 76);
  face.verticalGradient(Rgba{255, 220, 90, 255}, Rgba{240, 150, 40, 255});
  Canvas mask(576, 76);
  fillRoundedRect(mask, 0, 0, 576, 76, 18, kWhite);
  for (int y = 0; y < 76; ++y)
    for (int x = 0; x < 576; ++x)
      if (mask.get(x, y).a) c.set(x + 6, y + 6, face.get(x, y));
  drawPixelTextCentred(c, "CHOOSE A NEW ZINDLE", 294, 45, 4, Rgba{255, 255, 255, 255}, Rgba{120, 50, 20, 255});
  return c;
}

// The runner's fly portal: a glowing upright ring, shown turned and tripled.
Canvas portal() {
  Canvas c(48, 100);
  // Painted from the largest ellipse to the smallest, so each leaves only a ring of the one before
  // it visible.
  c.fillEllipse(24, 50, 23, 49, Rgba{90, 230, 255, 255});
  c.fillEllipse(24, 50, 19, 44, Rgba{150, 90, 255, 255});
  c.fillEllipse(24, 50, 14, 37, Rgba{40, 10, 90, 255});
  for (int i = 0; i < 5; ++i) c.fillEllipse(24, 22 + i * 14, 3, 2, Rgba{200, 240, 255, 255});
  return c;
}

}  // namespace

// Only queues the work; nothing is drawn until the jobs run. Functions that take parameters are
// wrapped in lambdas, because addPictureJob expects a draw function without arguments.
void addMiscJobs(JobList& jobs) {
  addPictureJob(jobs, "MISCimages/t1.png", 280, 320, logoDevice);
  addPictureJob(jobs, "MISCimages/t2.png", 184, 112, logoScreen);
  addPictureJob(jobs, "MISCimages/lightBar.png", 594, 104, lightBar);
  addPictureJob(jobs, "MISCimages/arrow.png", 223, 61, arrow);
  addPictureJob(jobs, "MISCimages/hand.png", 68, 81, hand);
  addPictureJob(jobs, "MISCimages/voxavolveLight.png", 329, 329, flashLight);
  addPictureJob(jobs, "MISCimages/scrollViewLine.png", 640, 159, menuRow);
  addPictureJob(jobs, "MISCimages/backButton.png", 503, 267, [] {
    return textButton(503, 267, "BACK", 10, Rgba{90, 160, 255, 255}, Rgba{40, 80, 200, 255}, true);
  });
  addPictureJob(jobs, "MISCimages/gear.png", 72, 72, gear);
  addPictureJob(jobs, "MISCimages/cleanBeam.png", 67, 1500, [] { return beam(67, 1500, Rgba{110, 220, 255, 255}); });
  addPictureJob(jobs, "MISCimages/delete.png", 123, 64, [] {
    return textButton(123, 64, "DELETE", 3, Rgba{255, 90, 90, 255}, Rgba{190, 30, 40, 255}, false);
  });
  addPictureJob(jobs, "MISCimages/title.png", 588, 88, title);
  addPictureJob(jobs, "MISCimages/expBar.png", 499, 89, expBar);
  addPictureJob(jobs, "MISCimages/portal.png", 48, 100, portal);
  addPictureJob(jobs, "MISCimages/beam.png", 98, 1500, [] { return beam(98, 1500, Rgba{255, 220, 120, 255}); });
}

}  // namespace assetgen
