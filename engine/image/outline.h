#pragma once
// Outlines around the opaque pixels of a part of an RGBA picture, traced on a
// grid of square cells `coarseness` texels wide: a cell counts as opaque when
// any texel in it is, so the outlines cover every opaque texel. Each outline
// is the outer boundary of one edge-connected patch of opaque cells; gaps
// enclosed by a patch are filled, as a silhouette is solid. Cells that touch
// only at a corner belong to different patches.
#include <cstdint>
#include <vector>

#include "engine/display/object.h"

namespace engine::image {

// RGBA bytes, row-major, `stride` bytes from one row to the next.
struct RgbaView {
  const std::uint8_t* pixels = nullptr;
  int width = 0, height = 0;
  int stride = 0;
};

// A part of the picture, in texels; clipped to the picture.
struct TexelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// One closed ring of corners (the last joins the first), clockwise as drawn
// on the screen (y down), in texels from the rect's top-left corner. No two
// consecutive sides are collinear.
using Outline = std::vector<Point>;

// The outlines of the opaque texels (alpha above `alphaThreshold`) of `rect`,
// largest patch first. A coarseness below 1 counts as 1. Nothing opaque, an
// empty rect or no pixels: no outline.
std::vector<Outline> traceOutlines(const RgbaView& picture, TexelRect rect, int coarseness,
                                   std::uint8_t alphaThreshold = 0);

}  // namespace engine::image
