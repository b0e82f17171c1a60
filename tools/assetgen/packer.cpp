/*
 * Finds the largest scale at which a creature's frames fit a picture, by trying two layouts.
 * packGrid gives every frame an equal cell; packShelf keeps untrimmed frames at their shared size
 * and puts the trimmed ones into the space left. packFrames checks the request, runs the layouts
 * and chooses between them. Frames in the result keep the order of the request.
 */
#include "tools/assetgen/packer.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

struct Region {
  int x, y, w, h;
};

// The scaled box is rounded up to whole pixels before the margins are added: a unit width of 10 at
// scale 2.25 with margin 2 needs 23 + 4 = 27.
int slotW(const PackRequest& r, double p) { return static_cast<int>(std::ceil(p * r.unitWidth)) + 2 * r.margin; }
int slotH(const PackRequest& r, double p) { return static_cast<int>(std::ceil(p * r.unitHeight)) + 2 * r.margin; }

// Whole slots of size sw x sh that fit in the regions, row by row.
std::vector<Rect> slotsIn(const std::vector<Region>& regions, int sw, int sh, int wanted) {
  // May return fewer slots than wanted, so the caller has to compare the count.
  std::vector<Rect> out;
  for (const Region& g : regions) {
    if (sw <= 0 || sh <= 0) break;
    const int cols = g.w / sw, rows = g.h / sh;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        if (static_cast<int>(out.size()) == wanted) return out;
        out.push_back({g.x + c * sw, g.y + r * sh, sw, sh});
      }
  }
  return out;
}

// Every frame in one even grid of cells.
PackResult packGrid(const PackRequest& r) {
  const int n = static_cast<int>(r.trimmed.size());
  PackResult best;
  for (int cols = 1; cols <= n; ++cols) {
    const int rows = (n + cols - 1) / cols;
    const int cw = r.width / cols, ch = r.height / rows;
    int limitW = cw, limitH = ch;
    // A trimmed frame is still shown on the shared untrimmed canvas, so its drawing must fit that
    // size as well as the cell.
    for (bool t : r.trimmed)
      if (t) limitW = std::min(limitW, r.untrimmedWidth), limitH = std::min(limitH, r.untrimmedHeight);
    const double p =
        floorQuarter(std::min((limitW - 2 * r.margin) / r.unitWidth, (limitH - 2 * r.margin) / r.unitHeight));
    // Scales below 1 are refused, and on a tie the layout with fewer columns stays.
    if (p < 1 || p <= best.scale) continue;
    best.ok = true;
    best.scale = p;
    best.frames.clear();
    for (int i = 0; i < n; ++i) {
      PackedFrame f;
      f.slot = {(i % cols) * cw, (i / cols) * ch, cw, ch};
      f.trimmed = r.trimmed[i];
      f.canvasWidth = f.trimmed ? r.untrimmedWidth : cw;
      f.canvasHeight = f.trimmed ? r.untrimmedHeight : ch;
      best.frames.push_back(f);
    }
  }
  return best;
}

// Untrimmed frames keep the shared untrimmed size, in rows at the top left;
// the trimmed ones fill what is left in equal slots.
PackResult packShelf(const PackRequest& r) {
  PackResult out;
  const int n = static_cast<int>(r.trimmed.size());
  const int k = static_cast<int>(std::count(r.trimmed.begin(), r.trimmed.end(), true));
  const int u = n - k;
  const int uw = r.untrimmedWidth, uh = r.untrimmedHeight;
  if (uw <= 0 || uh <= 0 || uw > r.width || uh > r.height) return out;
  int colsU = 0, rowsU = 0;
  if (u > 0) {
    colsU = std::min(u, r.width / uw);
    rowsU = (u + colsU - 1) / colsU;
    if (rowsU * uh > r.height) return out;
  }
  const int blockW = colsU * uw, blockH = rowsU * uh;
  // Two ways to cut the space beside and below the untrimmed block into rectangles: the corner
  // between them goes to the right-hand column or to the bottom strip.
  const std::vector<std::vector<Region>> variants = {
      {{blockW, 0, r.width - blockW, r.height}, {0, blockH, blockW, r.height - blockH}},
      {{blockW, 0, r.width - blockW, blockH}, {0, blockH, r.width, r.height - blockH}},
  };
  const double maxP = floorQuarter(std::min((uw - 2 * r.margin) / r.unitWidth, (uh - 2 * r.margin) / r.unitHeight));
  for (const auto& regions : variants) {
    // Goes down from the largest scale, so the first fit is the best for this variant. The second
    // variant replaces the first only with a strictly larger scale.
    for (double p = maxP; p >= 1 && p > out.scale; p -= 0.25) {
      const auto slots = slotsIn(regions, slotW(r, p), slotH(r, p), k);
      if (static_cast<int>(slots.size()) < k) continue;
      out.ok = true;
      out.scale = p;
      out.frames.assign(n, PackedFrame{});
      int nextU = 0, nextT = 0;
      for (int i = 0; i < n; ++i) {
        PackedFrame& f = out.frames[i];
        f.trimmed = r.trimmed[i];
        f.canvasWidth = uw;
        f.canvasHeight = uh;
        if (f.trimmed) {
          f.slot = slots[nextT++];
        } else {
          f.slot = {(nextU % colsU) * uw, (nextU / colsU) * uh, uw, uh};
          ++nextU;
        }
      }
      break;
    }
  }
  return out;
}

}  // namespace

// The tiny addition keeps a value that rounding left just under a quarter from losing a whole
// step. 2.4 becomes 2.25.
double floorQuarter(double v) { return std::floor(v * 4 + 1e-9) / 4; }

PackResult packFrames(const PackRequest& r) {
  PackResult fail;
  if (r.trimmed.empty() || r.width <= 0 || r.height <= 0 || r.unitWidth <= 0 || r.unitHeight <= 0) {
    fail.error = "nothing to pack";
    return fail;
  }
  const bool anyTrimmed = std::find(r.trimmed.begin(), r.trimmed.end(), true) != r.trimmed.end();
  PackResult grid = packGrid(r);
  if (anyTrimmed) {
    // Keeping untrimmed frames at the shared size makes every pose show at
    // one size; use it unless it costs too much of the creature's size.
    PackResult shelf = packShelf(r);
    // The shelf wins if it keeps at least three quarters of the grid's scale: against a grid at 4,
    // a shelf at 3 is taken and one at 2.75 is not.
    if (shelf.ok && (!grid.ok || shelf.scale * 4 >= grid.scale * 3)) return shelf;
  }
  if (!grid.ok) grid.error = "the frames do not fit the picture";
  return grid;
}

}  // namespace assetgen
