/*
 * Turns one sheet frame's pixels into polygons: it rounds the frame's rectangle to whole texels,
 * traces outlines there and scales each into the frame box around the group's origin.
 */
#include "engine/display/frame_silhouette.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/display/display.h"
#include "engine/image/outline.h"
#include "engine/render/image_cache.h"

namespace engine::display {

std::shared_ptr<Group> newFrameSilhouette(const GroupPtr& parent, const ImageSheetPtr& sheet, int frame,
                                          int coarseness) {
  // Made before the checks, so each early return still hands back an empty group placed under the
  // parent.
  auto group = newGroup(parent);
  if (!sheet || sheet->frameCount() == 0) return group;
  const auto pixels = images::surface(sheet->path());
  if (!pixels) return group;
  const CutFrame& cut = sheet->frame(frame);
  // The frame's texels: the rectangle's picture pixels, rounded to whole ones.
  const int left = static_cast<int>(std::lround(cut.srcX)), top = static_cast<int>(std::lround(cut.srcY));
  // Both edges are rounded, not the width: srcX 10.4 with srcW 5.2 runs from 10 to 16, width 6,
  // where rounding 5.2 alone would give 5.
  const image::TexelRect texels{left, top, static_cast<int>(std::lround(cut.srcX + cut.srcW)) - left,
                                static_cast<int>(std::lround(cut.srcY + cut.srcH)) - top};
  if (texels.width <= 0 || texels.height <= 0) return group;
  const image::RgbaView view{static_cast<const std::uint8_t*>(pixels->pixels), pixels->w, pixels->h, pixels->pitch};
  // Texels to the frame box's units, the box centred on the origin.
  const float unitX = cut.rectW / static_cast<float>(texels.width);
  const float unitY = cut.rectH / static_cast<float>(texels.height);
  // With frameW 100, offsetX 10 and 2 units per texel, originX is -40 and an outline point at x 5
  // lands on -30.
  const float originX = -cut.frameW / 2 + cut.offsetX, originY = -cut.frameH / 2 + cut.offsetY;
  for (const image::Outline& outline : image::traceOutlines(view, texels, coarseness)) {
    std::vector<Point> vertices;
    vertices.reserve(outline.size());
    // Starts inside out, so the first vertex sets all four sides.
    Bounds box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Point& p : outline) {
      const Point v{originX + p.x * unitX, originY + p.y * unitY};
      box = {std::min(box.xMin, v.x), std::min(box.yMin, v.y), std::max(box.xMax, v.x), std::max(box.yMax, v.y)};
      vertices.push_back(v);
    }
    auto polygon = newPolygon(group, (box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2, std::move(vertices));
    polygon->setFillColor(1, 1, 1, 1);
    polygon->strokeWidth = 0;
  }
  return group;
}

}  // namespace engine::display
