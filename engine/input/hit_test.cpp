/*
 * Finds the objects under a point by walking a tree with its transforms and testing the point in
 * each object's own coordinates. Children are visited last to first and listed before their group,
 * and the three layers are searched from the top one down.
 */
#include "engine/input/hit_test.h"

#include "engine/display/affine.h"
#include "engine/display/display.h"

namespace engine::internal {
namespace {
// Returns whether this object or a descendant was hit, which can be true for a hidden group that
// is not itself added.
bool hitObject(const ObjectPtr& o, const Affine& parentMatrix, bool ancestorHidden, float x, float y,
               std::vector<ObjectPtr>& out) {
  const bool hidden = ancestorHidden || !o->isVisible || o->alpha <= 0;
  const Affine m = o->localMatrix().then(parentMatrix);
  if (o->kind() == ObjectKind::Group) {
    const auto* g = static_cast<const Group*>(o.get());
    if (g->clipRect) {
      if (m.determinant() == 0) return false;
      const Point lp = m.inverse().apply(x, y);
      if (!g->clipRect->contains(lp.x, lp.y)) return false;
    }
    // A hit-testable group stops hiddenness from passing down to its children.
    const bool childrenHidden = hidden && !o->isHitTestable;
    bool any = false;
    const auto& kids = g->children();
    // The call comes before || so that one hit does not short-circuit the remaining siblings.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) any = hitObject(*it, m, childrenHidden, x, y, out) || any;
    if (any && (!hidden || o->isHitTestable)) out.push_back(o);
    return any;
  }
  if (hidden && !o->isHitTestable) return false;
  if (m.determinant() == 0) return false;  // scaled to nothing
  const Point lp = m.inverse().apply(x, y);
  if (!o->localBounds().contains(lp.x, lp.y)) return false;
  out.push_back(o);
  return true;
}
}  // namespace

void collectHits(const GroupPtr& root, float x, float y, std::vector<ObjectPtr>& out) {
  if (!root || root->isRemoved()) return;
  Affine parent;  // a root's parent frame is content space
  if (GroupPtr p = root->parent()) parent = p->contentMatrix();
  hitObject(root, parent, false, x, y, out);
}

std::vector<ObjectPtr> hitsAt(float x, float y) {
  std::vector<ObjectPtr> out;
  collectHits(display::internal::nativeLayer(), x, y, out);
  collectHits(display::overlay(), x, y, out);
  collectHits(display::stage(), x, y, out);
  return out;
}

}  // namespace engine::internal
