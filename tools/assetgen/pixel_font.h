// A 5 x 7 block font for the few words drawn into pictures (titles, labels).
#pragma once

#include <string_view>

#include "tools/assetgen/canvas.h"

namespace assetgen {

// Width in pixels of text drawn at the given block size (letters are 5 blocks
// wide with one block between them). Lower case is drawn as upper case.
int pixelTextWidth(std::string_view text, int block);
// Draws text with its top-left corner at (x, y); unknown characters are blank.
void drawPixelText(Canvas& canvas, std::string_view text, int x, int y, int block, Rgba colour);
// Draws text centred on (cx, cy) with a one-block dark shadow below right.
void drawPixelTextCentred(Canvas& canvas, std::string_view text, int cx, int cy, int block, Rgba colour, Rgba shadow);

}  // namespace assetgen
