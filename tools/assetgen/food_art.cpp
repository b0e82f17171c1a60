/*
 * Paints food and droppings from simple shapes at a small size, then enlarges them by whole
 * factors into single pictures or the cells of a sheet. The sheet jobs go through writeGrid, which
 * hands each frame's index to a drawing function; there the index means bites taken or the
 * animation frame. Drawings are outlined after their shapes and bites are done, so the outline
 * follows the final silhouette.
 */
#include "tools/assetgen/food_art.h"

#include <cmath>
#include <utility>
#include <vector>

#include "species/data/sheet_layouts.h"
#include "tools/assetgen/art_helpers.h"
#include "tools/assetgen/creature_sheets.h"

namespace assetgen {
namespace {

// Shared by all the drawings here so that they look alike.
const Rgba kOutline{40, 20, 24, 255};

// Clears pixels whose centre lies inside the circle. It has to run before outlined, or the hole
// would have no edge.
void bite(Canvas& c, double cx, double cy, double r) {
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) < r * r) c.set(x, y, kClear);
}

Canvas drawPizzaWhole(int w, int h) {
  Canvas c(w, h);
  const double cx = w / 2.0, cy = h / 2.0 + 1, r = std::min(w, h) * 0.44;
  c.fillEllipse(cx, cy, r, r * 0.92, Rgba{214, 150, 70, 255});
  // The cheese is smaller than the base below it, and the ring left over reads as crust.
  c.fillEllipse(cx, cy, r * 0.86, r * 0.8, Rgba{250, 206, 80, 255});
  c.fillEllipse(cx - r * 0.3, cy - r * 0.3, r * 0.25, r * 0.18, Rgba{255, 232, 140, 255});
  // Positions are in units of the radius from the centre, so they scale with the canvas.
  const double spots[][2] = {{-0.4, -0.25}, {0.35, -0.35}, {0.05, 0.05}, {-0.3, 0.4}, {0.45, 0.3}, {0.0, -0.55}};
  for (const auto& s : spots) {
    c.fillEllipse(cx + s[0] * r, cy + s[1] * r, r * 0.14, r * 0.13, Rgba{196, 40, 40, 255});
    c.fillEllipse(cx + s[0] * r - 1, cy + s[1] * r - 1, r * 0.05, r * 0.04, Rgba{235, 110, 100, 255});
  }
  // Slice cuts.
  for (int i = 0; i < 4; ++i) {
    // Four full diameters, 45 degrees apart, mark eight slices. Their ends use the cheese radii,
    // so the cuts stop at the crust.
    const double a = i * 3.14159265 / 4;
    c.drawLine(cx - std::cos(a) * r * 0.86, cy - std::sin(a) * r * 0.8, cx + std::cos(a) * r * 0.86,
               cy + std::sin(a) * r * 0.8, 1, Rgba{205, 150, 60, 255});
  }
  return outlined(c, kOutline);
}

Canvas drawPoop(int w, int h, int frame) {
  Canvas c(w, h);
  const Rgba brown{126, 78, 42, 255}, light{160, 104, 60, 255}, dark{92, 56, 30, 255};
  const double cx = w / 2.0, base = h - 3.0;
  // Any frame but the first is 0.6 wider and 0.3 flatter per tier, which gives a small bounce.
  const double squash = frame ? 0.6 : 0;
  // Half width as a share of w, height factor, and lift. At h 28 the tiers sit at about y 22.2,
  // 18.0 and 14.6, each narrower than the one below and painted over it.
  const double tiers[][3] = {{0.42, 0.17, 0}, {0.32, 0.14, 0.24}, {0.21, 0.12, 0.44}};
  for (const auto& t : tiers) {
    const double rx = w * t[0] + squash, ry = h * t[1] * 0.55 - squash * 0.5, cy = base - h * 0.1 - h * t[2] * 0.62;
    c.fillEllipse(cx, cy, rx, ry, brown);
    c.fillEllipse(cx - rx * 0.3, cy - ry * 0.4, rx * 0.4, ry * 0.35, light);
    c.fillEllipse(cx + rx * 0.35, cy + ry * 0.45, rx * 0.4, ry * 0.3, dark);
  }
  // The curl on top.
  c.fillEllipse(cx + 1, base - h * 0.1 - h * 0.6, w * 0.06, h * 0.06, brown);
  // A little face.
  c.fillRect(static_cast<int>(cx) - 3, static_cast<int>(base - h * 0.24), 2, 2, Rgba{255, 255, 255, 255});
  c.fillRect(static_cast<int>(cx) + 2, static_cast<int>(base - h * 0.24), 2, 2, Rgba{255, 255, 255, 255});
  Canvas out = outlined(c, kOutline);
  // Stink lines drift from side to side.
  const Rgba stink{150, 190, 90, 230};
  // Drawn on the outlined copy, so the lines stay thin and get no dark edge.
  for (int i = 0; i < 3; ++i) {
    const double sx = cx - w * 0.28 + i * w * 0.28;
    for (int y = 0; y < static_cast<int>(h * 0.24); ++y) {
      // The frame shifts the phase by 3.1, close to half a wave, so the second frame sways almost
      // opposite to the first.
      const double wave = std::sin(y * 0.7 + i + frame * 3.1) * 1.3;
      out.set(static_cast<int>(sx + wave), y + 1, stink);
    }
  }
  return out;
}

// gridW and gridH are the size of the small drawing, not of the cell. The layout record decides
// the number of frames, and so the highest index that draw receives.
void writeGrid(const AssetTree& tree, const std::string& path, std::string_view record, int gridW, int gridH,
               Canvas (*draw)(int, int, int)) {
  const auto* sheetRow = species::data::findGridLayout(record);
  if (!sheetRow) throw AssetError(path + ": no layout " + std::string(record));
  Canvas image(sheetRow->imageWidth, sheetRow->imageHeight);
  const auto cells = gridCells(*sheetRow);
  for (int i = 0; i < sheetRow->numFrames; ++i) {
    const Rect& cell = cells[i];
    const Canvas art = draw(gridW, gridH, i);
    // Integer division keeps the pixels square and leaves at least 4 spare in each direction when
    // the art fits. A 24 x 27 picture in a 100 x 112 cell gets min(96 / 24, 108 / 27) = 4. The
    // scale never drops below 1.
    const int scale = std::max(1, std::min((cell.w - 4) / art.width(), (cell.h - 4) / art.height()));
    image.paste(centredPixelArt(art, cell.w, cell.h, scale), cell.x, cell.y);
  }
  AssetTree::expectSize(path, image, sheetRow->imageWidth, sheetRow->imageHeight);
  tree.writePng(path, image);
}

}  // namespace

// Bites add up: one on the right, then one on the left, then two more at once, so 3 means four
// holes. Higher values look the same as 3.
Canvas drawApple(int w, int h, int bitesTaken) {
  Canvas c(w, h);
  const double cx = w / 2.0, cy = h * 0.58, rx = w * 0.4, ry = h * 0.36;
  const Rgba red{214, 36, 48, 255}, light{250, 110, 110, 255}, dark{150, 20, 36, 255};
  // Two overlapping lobes leave a dip at the top. The dark patch is then partly covered by another
  // red ellipse, so its shade remains toward the lower right.
  c.fillEllipse(cx - rx * 0.35, cy, rx * 0.7, ry, red);
  c.fillEllipse(cx + rx * 0.35, cy, rx * 0.7, ry, red);
  c.fillEllipse(cx + rx * 0.35, cy + ry * 0.35, rx * 0.55, ry * 0.55, dark);
  c.fillEllipse(cx - rx * 0.25, cy + ry * 0.1, rx * 0.7, ry * 0.8, red);
  c.fillEllipse(cx - rx * 0.45, cy - ry * 0.4, rx * 0.2, ry * 0.2, light);
  // Stem and leaf.
  c.drawLine(cx, cy - ry * 0.8, cx + w * 0.05, cy - ry * 1.35, std::max(1.0, w * 0.07), Rgba{110, 70, 30, 255});
  c.fillEllipse(cx + w * 0.18, cy - ry * 1.2, w * 0.14, h * 0.06, Rgba{70, 170, 60, 255});
  const double br = w * 0.2;
  std::vector<std::pair<double, double>> bites;
  if (bitesTaken >= 1) bites.push_back({cx + rx * 1.05, cy - ry * 0.1});
  if (bitesTaken >= 2) bites.push_back({cx - rx * 1.05, cy + ry * 0.15});
  if (bitesTaken >= 3)
    bites.push_back({cx + rx * 0.95, cy + ry * 0.7}), bites.push_back({cx - rx * 0.95, cy - ry * 0.6});
  for (const auto& [bx, by] : bites) bite(c, bx, by, br);
  // The bitten flesh shows pale along each bite.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Cleared pixels are skipped so that the holes stay open; only the ring up to 1.3 pixels
      // beyond the bite radius turns pale.
      if (!c.get(x, y).a) continue;
      for (const auto& [bx, by] : bites)
        if (std::hypot(x + 0.5 - bx, y + 0.5 - by) < br + 1.3) c.set(x, y, Rgba{250, 240, 200, 255});
    }
  return outlined(c, kOutline);
}

// The slice points down. Its sides always run toward the original tip, so each bite shortens the
// slice without making it thinner.
Canvas drawPizzaSlice(int w, int h, int bites) {
  Canvas c(w, h);
  const double top = h * 0.14, tipY = h * 0.9, cx = w / 2.0, halfW = w * 0.42;
  // Each bite takes 26% of the length. At h 34 the slice runs from 4.76 to 30.6, and one bite
  // moves the lower end up to about 23.9.
  const double cut = tipY - (tipY - top) * (bites * 0.26);  // bites come off the tip
  auto widthAt = [&](double y) { return halfW * (tipY - y) / (tipY - top); };
  for (int y = 0; y < h; ++y) {
    const double py = y + 0.5;
    if (py < top || py > cut) continue;
    const double hw = widthAt(py);
    for (int x = 0; x < w; ++x)
      if (std::fabs(x + 0.5 - cx) <= hw) c.set(x, y, Rgba{250, 206, 80, 255});
  }
  // Crust along the top edge.
  c.fillEllipse(cx, top + 1, halfW + 1, h * 0.07, Rgba{214, 150, 70, 255});
  const double spots[][2] = {{-0.2, 0.3}, {0.2, 0.32}, {0.0, 0.55}, {-0.05, 0.78}};
  for (const auto& s : spots) {
    const double sy = top + (tipY - top) * s[1];
    // Toppings too near the bitten edge are left out, as they would hang over it. After one bite
    // at h 34 the spot at 0.55 stays and the one at 0.78 goes.
    if (sy < cut - 2) c.fillEllipse(cx + s[0] * w, sy, w * 0.08, w * 0.08, Rgba{196, 40, 40, 255});
  }
  // Three small holes along the cut turn the straight edge into a scalloped one. An untouched
  // slice keeps its sharp tip.
  if (bites > 0)
    for (int i = 0; i < 3; ++i) bite(c, cx - halfW * 0.5 + i * halfW * 0.5, cut + 1, w * 0.07);
  return outlined(c, kOutline);
}

void addFoodJobs(JobList& jobs) {
  jobs.push_back({"food/apple.png", [](const AssetTree& tree) {
                    // The drawing size times the scale fills the picture exactly: 25 x 28 by 4 is
                    // 100 x 112. The pizza below does the same with 60 x 57 by 3.
                    Canvas image = centredPixelArt(drawApple(25, 28, 0), 100, 112, 4);
                    tree.writePng("food/apple.png", image);
                  }});
  jobs.push_back({"food/pizza.png", [](const AssetTree& tree) {
                    Canvas image = centredPixelArt(drawPizzaWhole(60, 57), 180, 171, 3);
                    tree.writePng("food/pizza.png", image);
                  }});
  jobs.push_back({"food/appleSprite.png", [](const AssetTree& tree) {
                    writeGrid(tree, "food/appleSprite.png", "appleSpriteOptions", 24, 27, &drawApple);
                  }});
  jobs.push_back({"food/pizzaSprite.png", [](const AssetTree& tree) {
                    writeGrid(tree, "food/pizzaSprite.png", "pizzaSpriteOptions", 36, 34, &drawPizzaSlice);
                  }});
  jobs.push_back({"imageSheets/poopSprite.png", [](const AssetTree& tree) {
                    writeGrid(tree, "imageSheets/poopSprite.png", "poopSpriteOptions", 24, 28, &drawPoop);
                  }});
}

}  // namespace assetgen
