// Helpers shared by the flat pictures (food, buttons, screens).
#pragma once

#include "tools/assetgen/canvas.h"

namespace assetgen {

// A dark one-pixel outline around every opaque region.
Canvas outlined(const Canvas& src, Rgba outline);
// Nearest-neighbour copy of src scaled to exactly w x h.
Canvas scaledTo(const Canvas& src, int w, int h);
// Area-averaged copy of src shrunk to w x h (for thumbnails).
Canvas shrunkTo(const Canvas& src, int w, int h);
// A filled rounded rectangle.
void fillRoundedRect(Canvas& c, int x, int y, int w, int h, int radius, Rgba colour);
// A small grid picture scaled by a whole factor and centred in a w x h frame.
Canvas centredPixelArt(const Canvas& art, int w, int h, int scale);

}  // namespace assetgen
