#include <algorithm>

#include "engine/core/log.h"
#include "engine/display/affine.h"
#include "engine/display/object.h"

namespace engine {

Group::Group() : Object(ObjectKind::Group) {}

namespace {
// True when `candidate` is `group` or one of its ancestors.
bool isSelfOrAncestor(const Object* candidate, const Group* group) {
  for (const Object* g = group; g; g = g->parent().get())
    if (g == candidate) return true;
  return false;
}

// The box around every child's box (`boxOf` finds one); false when there
// are no children.
template <class BoxOf>
bool boxAround(const std::vector<ObjectPtr>& children, BoxOf boxOf, Bounds& out) {
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Bounds b = boxOf(*children[i]);
    if (i == 0)
      out = b;
    else
      out.include(b);
  }
  return !children.empty();
}
}  // namespace

void Group::insert(const ObjectPtr& child) { insert(children_.size(), child); }

void Group::insert(std::size_t index, const ObjectPtr& childRef) {
  // A copy: the reference may point into the old parent's list, which the
  // move below edits.
  const ObjectPtr child = childRef;
  if (!child || child->isRemoved() || isRemoved() || isSelfOrAncestor(child.get(), this)) return;
  auto self = std::static_pointer_cast<Group>(weak_from_this().lock());
  if (!self) {
    // A group still being constructed (or not held by a shared_ptr) cannot be
    // a parent: its children could not point back to it.
    engine::print("display: insert into a group that no shared_ptr holds was ignored");
    return;
  }
  if (GroupPtr old = child->parent()) old->detachChild(child.get());
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
  child->setParentInternal(self);
}

void Group::detachChild(const Object* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](const ObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  ObjectPtr keep = *it;  // stays alive until its parent link is cleared
  children_.erase(it);
  keep->setParentInternal(nullptr);
}

void Group::moveChildToFront(const Object* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](const ObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  std::rotate(it, it + 1, children_.end());
}

void Group::moveChildToBack(const Object* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [child](const ObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  std::rotate(children_.begin(), it, it + 1);
}

Bounds Group::localBounds() const {
  Bounds out{};
  boxAround(children_, [](const Object& c) { return transformBounds(c.localMatrix(), c.localBounds()); }, out);
  return out;  // an empty group: a zero box at its origin
}

float Group::width() const { return localBounds().width(); }
float Group::height() const { return localBounds().height(); }

Bounds Group::contentBounds() const {
  // The children's own boxes, not the group's box turned: tighter under rotation.
  Bounds out{};
  if (!boxAround(children_, [](const Object& c) { return c.contentBounds(); }, out)) {
    const Point o = localToContent(0, 0);
    return {o.x, o.y, o.x, o.y};
  }
  return out;
}

void Group::onRemoved() {
  Object::onRemoved();
  auto children = std::move(children_);
  children_.clear();
  for (const ObjectPtr& c : children) c->setParentInternal(nullptr);
}

}  // namespace engine
