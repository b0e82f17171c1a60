#pragma once
// Which objects lie under a point, topmost first.
#include <vector>

#include "engine/display/object.h"

namespace engine::internal {

// Appends every object of `root`'s tree under the content point (x, y), in
// reverse draw order. A group counts after its children, and only when one of
// them is hit. Invisible objects (not visible, alpha 0, or under an invisible
// group) are skipped unless they are hit-testable; a hit-testable invisible
// group lets its children be hit. A group's clip box limits its children.
void collectHits(const GroupPtr& root, float x, float y, std::vector<ObjectPtr>& out);

// The same over the engine's three layers: native UI, overlay, stage.
std::vector<ObjectPtr> hitsAt(float x, float y);

}  // namespace engine::internal
