// Lays out the frames of one packed sheet inside its fixed picture size.
// Every pose of a creature is drawn on the same pixel grid; the packer picks
// the largest scale (in quarter steps) at which the creature's common bounding box fits
// each frame's slot, and places the slots so that none overlap.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/canvas.h"

namespace assetgen {

struct PackRequest {
  int width = 0, height = 0;                    // the picture
  std::vector<bool> trimmed;                    // per frame: carries the trim group
  int untrimmedWidth = 0, untrimmedHeight = 0;  // shared size of the trimmed frames
  double unitWidth = 1, unitHeight = 1;         // the creature's box on the small grid
  int margin = 2;                               // transparent pixels kept around each drawing
};

struct PackedFrame {
  Rect slot;             // where the frame may lie in the picture
  int canvasWidth = 0;   // the frame as shown: the untrimmed size for trimmed
  int canvasHeight = 0;  // frames, the slot's own size otherwise
  bool trimmed = false;
};

struct PackResult {
  bool ok = false;
  double scale = 0;  // picture pixels per grid pixel, a multiple of 1/4
  std::vector<PackedFrame> frames;
  std::string error;
};

PackResult packFrames(const PackRequest& request);

// v rounded down to a quarter.
double floorQuarter(double v);

}  // namespace assetgen
