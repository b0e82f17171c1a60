/*
 * Draws an egg pose pixel by pixel in the colours of its baby. The pose name is first turned into
 * a stage and a tilt; the shell, the broken top and the cracks then follow from the stage, and the
 * finished picture is turned last. Later steps paint over earlier ones, so their order matters.
 */
#include "tools/assetgen/egg_art.h"

#include <cmath>
#include <string>

#include "tools/assetgen/creature.h"

namespace assetgen {
namespace {
constexpr double kPi = 3.14159265358979323846;

// The baby that hatches from an egg gives the egg its colours.
const SpeciesInfo& babyOf(const SpeciesInfo& egg) {
  // "nibboEgg" becomes "nibbo". The key must have at least three characters, and an egg whose baby
  // is not in the table falls back to its own entry.
  std::string key(egg.key);
  key.resize(key.size() - 3);  // drop "Egg"
  const SpeciesInfo* baby = findSpecies(key);
  return baby ? *baby : egg;
}

// Walks the target pixels and looks up where each came from, which leaves no holes as moving
// source pixels would. Positive degrees lean the top to the right. Corners can map outside the
// source, so get must accept such coordinates.
Canvas rotate(const Canvas& src, double degrees, double ox, double oy) {
  const double a = degrees * kPi / 180, cs = std::cos(a), sn = std::sin(a);
  Canvas out(src.width(), src.height());
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      const double dx = x + 0.5 - ox, dy = y + 0.5 - oy;
      out.set(x, y,
              src.get(static_cast<int>(std::floor(ox + dx * cs + dy * sn)),
                      static_cast<int>(std::floor(oy - dx * sn + dy * cs))));
    }
  return out;
}

}  // namespace

Canvas drawEgg(const SpeciesInfo& egg, std::string_view pose) {
  const Palette pal = anatomyFor(babyOf(egg)).pal;
  const bool seedEgg = egg.family == Family::Seedle;
  const double rx = seedEgg ? 15 : 13.5, ry = 17;
  const double cx = kCentreX, cy = kGroundY - ry;
  // "standing1" and unknown poses match no branch below and stay at 0, upright and whole.
  int stage = 0;  // 0 still, 1 wobble, 2..4 hatching cracks, 5 broken
  double tilt = 0;
  if (pose == "standing2")
    stage = 1, tilt = 5;
  else if (pose == "hatching1")
    stage = 1, tilt = -9;
  else if (pose == "hatching2")
    stage = 2, tilt = 9;
  else if (pose == "hatching3")
    stage = 3, tilt = -6;
  else if (pose == "hatching4")
    stage = 4, tilt = 4;
  else if (pose == "hatching5")
    stage = 5;

  Canvas c(kArtWidth, kArtHeight);
  const Rgba shell = egg.family == Family::Umbra ? shade(pal.body, 1.1) : pal.belly;
  const Rgba mark = pal.body, ol = pal.outline;
  // For the other stages the limit lies far above the canvas, so nothing is cut.
  const double topCut = stage == 5 ? cy - ry * 0.15 : -1e9;  // the broken-off top
  auto insideEgg = [&](double x, double y) {
    // The upper half uses a radius 12% larger, which gives the egg its narrower top: 19.04 above
    // the centre against 17 below.
    const double nx = (x - cx) / rx, ny = (y - cy) / (y < cy ? ry * 1.12 : ry);
    return nx * nx + ny * ny <= 1;
  };
  for (int y = 0; y < kArtHeight; ++y)
    for (int x = 0; x < kArtWidth; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      if (py < topCut) continue;
      if (insideEgg(px, py)) {
        const double nx = (px - cx) / rx, ny = (py - cy) / ry;
        Rgba col = shell;
        // Markings: a zigzag band and spots in the line's colour.
        const double band = std::sin(px * 0.9) * 1.6;
        if (std::fabs(py - (cy + 2 + band)) < 2.2) col = mark;
        // Repeats a spot every 9 pixels across and 10 down; the test below keeps those above the
        // band.
        const double sx = std::fmod(px + 40, 9.0) - 4.5, sy = std::fmod(py + 40, 10.0) - 5;
        if (py < cy - 4 && sx * sx + sy * sy < 3.2) col = shade(mark, 1.15);
        // The highlight is tested first, so a pixel gets either the light or the shadow, not both.
        if ((nx + 0.4) * (nx + 0.4) + (ny + 0.5) * (ny + 0.5) < 0.06)
          col = shade(col, 1.35);
        else if (nx * 0.5 + ny * 0.8 > 0.6)
          col = shade(col, 0.8);
        c.set(x, y, col);
      } else if (insideEgg(px - 1, py) || insideEgg(px + 1, py) || insideEgg(px, py - 1) || insideEgg(px, py + 1)) {
        if (py >= topCut - 1) c.set(x, y, ol);
      }
    }
  if (stage == 5) {
    // The broken rim and the baby peeking out.
    for (int x = static_cast<int>(cx - rx); x <= cx + rx; ++x) {
      // Two columns high, two columns low, repeating every four pixels, makes the jagged rim.
      const int zig = (x % 4 < 2) ? 0 : 2;
      c.set(x, static_cast<int>(topCut) + zig, ol), c.set(x, static_cast<int>(topCut) + zig + 1, ol);
    }
    const Anatomy baby = anatomyFor(babyOf(egg));
    // The outline ellipse goes first and one pixel larger, so the body drawn over it leaves a thin
    // ring.
    c.fillEllipse(cx, topCut - 2, rx * 0.8 + 1, 8, ol);
    c.fillEllipse(cx, topCut - 2, rx * 0.8, 7, baby.pal.body);
    c.fillRect(static_cast<int>(cx) - 5, static_cast<int>(topCut) - 5, 3, 4, Rgba{255, 255, 255, 255});
    c.fillRect(static_cast<int>(cx) + 2, static_cast<int>(topCut) - 5, 3, 4, Rgba{255, 255, 255, 255});
    c.fillRect(static_cast<int>(cx) - 5, static_cast<int>(topCut) - 4, 2, 3, Rgba{24, 20, 32, 255});
    c.fillRect(static_cast<int>(cx) + 2, static_cast<int>(topCut) - 4, 2, 3, Rgba{24, 20, 32, 255});
    // The lid, tossed up and aside.
    c.fillEllipse(cx + 9, topCut - 15, 7, 4, ol);
    c.fillEllipse(cx + 9, topCut - 15, 6, 3, shell);
  }
  if (stage >= 2) {
    // Cracks grow from the top down.
    const int len = stage == 2 ? 6 : stage == 3 ? 11 : 16;
    // Each pair of steps moves 0.2 right and 3 down, so 6 steps reach 9 pixels and 16 reach 24.
    // The stage test in the loop skips cracks once the egg is broken.
    double x = cx - 2, y = cy - ry * 0.9;
    for (int i = 0; i < len && stage < 5; ++i) {
      x += (i % 2 ? 1.6 : -1.4);
      y += 1.5;
      c.set(static_cast<int>(x), static_cast<int>(y), ol);
      c.set(static_cast<int>(x) + 1, static_cast<int>(y), ol);
    }
    if (stage >= 4) {
      // Light shines through the gap.
      for (int i = 0; i < 3; ++i)
        c.drawLine(cx, cy - ry, cx - 10 + i * 10, cy - ry - 8 - (i == 1 ? 3 : 0), 1.2, Rgba{255, 244, 170, 255});
    }
  }
  // Turning about the point where the egg meets the ground keeps its foot in place while the top
  // swings.
  if (tilt != 0) c = rotate(c, tilt, cx, kGroundY);
  return c;
}

}  // namespace assetgen
