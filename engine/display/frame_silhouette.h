#pragma once
// A white silhouette of one frame of an image sheet: polygons traced around
// the frame's opaque texels (engine/image/outline.h) in a group that stands
// where a sprite showing that frame would, its frame box centred on the
// group's origin. A sheet whose picture cannot be loaded, or a frame with no
// opaque texel, gives an empty group.
#include <memory>

#include "engine/display/object.h"
#include "engine/display/sprite.h"

namespace engine::display {

// `frame` is 1-based (clamped, as a sprite's frame is); `coarseness` is in
// texels of the sheet's picture.
std::shared_ptr<Group> newFrameSilhouette(const GroupPtr& parent, const ImageSheetPtr& sheet, int frame,
                                          int coarseness);

}  // namespace engine::display
