#pragma once
// The record types of the species catalogue. Frame layouts and sequences are
// the very records the engine's image-sheet loader and sprites take, so a
// layout or list goes from the catalogue to a sprite without being converted.
#include <vector>

#include "engine/display/sprite.h"

namespace species {

// One named animation: frames counted from 1, time of one pass in ms,
// loopCount passes before it ends (0: endless).
using AnimationSequence = engine::SequenceData;
using SequenceList = std::vector<AnimationSequence>;

// One rectangle of a packed sheet, with the optional trim group.
using SheetFrame = engine::SheetFrame;
// A packed sheet: its frames and the picture's content size.
using PackedSheet = engine::PackedSheetLayout;
// An evenly divided sheet: one frame's width and height, the frame count and
// the content size (0 = taken from the picture).
using SpriteOptions = engine::GridSheetLayout;
// What an image sheet is made from: a packed sheet or a grid.
using SheetLayout = engine::SheetLayout;

// A creature's four stats; a stat at level L is base + L x gain.
struct StatBlock {
  double speed = 0;
  double power = 0;
  double defence = 0;
  double HP = 0;
  friend bool operator==(const StatBlock&, const StatBlock&) = default;
};

}  // namespace species
