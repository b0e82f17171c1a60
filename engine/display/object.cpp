/*
 * Places display objects in the tree's coordinates and keeps their listeners and live count. Each
 * object builds a local matrix from its plain properties on demand, and the content matrix chains
 * those of its ancestors, so nothing is cached and a property write needs no update call. Bounds
 * and point conversions all go through these matrices. Removal sets a flag first and then drops
 * the listeners, after which new ones are refused.
 */
#include <algorithm>
#include <cmath>

#include "engine/anim/transition_system.h"
#include "engine/core/ids.h"
#include "engine/display/affine.h"
#include "engine/display/object.h"
#include "engine/display/object_count.h"

namespace engine {
namespace {
// A function-local static is set up on first use, so objects built during static initialisation
// elsewhere are counted too.
std::size_t& objectCounter() {
  static std::size_t count = 0;
  return count;
}
constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
}  // namespace

namespace internal {
std::size_t liveObjectCount() { return objectCounter(); }
}  // namespace internal

// Encloses all four moved corners, since rotation can make any of them the extreme one: a 10 x 10
// square turned by 45 degrees gets a box about 14.1 wide.
Bounds transformBounds(const Affine& m, const Bounds& local) {
  const Point corners[4] = {m.apply(local.xMin, local.yMin), m.apply(local.xMax, local.yMin),
                            m.apply(local.xMin, local.yMax), m.apply(local.xMax, local.yMax)};
  Bounds out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Point& p : corners) out.include(p);
  return out;
}

Object::Object(ObjectKind kind) : kind_(kind) { ++objectCounter(); }
Object::~Object() {
  if (transitions_) transitions_->cancelObject(this);
  --objectCounter();
}

float Object::contentWidth() const { return width() * std::fabs(xScale); }
float Object::contentHeight() const { return height() * std::fabs(yScale); }

Bounds Object::localBounds() const {
  const float w = width(), h = height();
  // With w = 100, anchorX 0.5 spans -50 to 50 and anchorX 0 spans 0 to 100.
  return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

Affine Object::localMatrix() const {
  float cs = 1, sn = 0;
  if (rotation != 0) {
    const float r = rotation * kDegreesToRadians;
    cs = std::cos(r);
    sn = std::sin(r);
  }
  // Scale applies first, then rotation, then the move to x, y; unequal scales therefore stretch
  // along the object's own axes.
  return {cs * xScale, sn * xScale, -sn * yScale, cs * yScale, x, y};
}

Affine Object::contentMatrix() const {
  Affine m = localMatrix();
  // Goes from the innermost group outwards; the order matters because these transforms do not
  // commute.
  for (GroupPtr p = parent(); p; p = p->parent()) m = m.then(p->localMatrix());
  return m;
}

Bounds Object::contentBounds() const { return transformBounds(contentMatrix(), localBounds()); }

Point Object::localToContent(float lx, float ly) const { return contentMatrix().apply(lx, ly); }
Point Object::contentToLocal(float cx, float cy) const { return contentMatrix().inverse().apply(cx, cy); }

void Object::localToParent(float lx, float ly, float& px, float& py) const {
  const Point p = localMatrix().apply(lx, ly);
  px = p.x;
  py = p.y;
}

void Object::toFront() {
  if (GroupPtr p = parent()) p->moveChildToFront(this);
}
void Object::toBack() {
  if (GroupPtr p = parent()) p->moveChildToBack(this);
}

ListenerId Object::addTouchListener(TouchListener fn) {
  if (removed_ || !fn) return 0;
  const ListenerId id = internal::nextId();
  touch_.push_back({id, std::move(fn)});
  return id;
}

ListenerId Object::addTapListener(TapListener fn) {
  if (removed_ || !fn) return 0;
  const ListenerId id = internal::nextId();
  tap_.push_back({id, std::move(fn)});
  return id;
}

bool Object::removeListener(ListenerId id) {
  // 0 is what the add methods return when they refuse a listener, so it never matches one.
  if (id == 0) return false;
  auto t = std::find_if(touch_.begin(), touch_.end(), [id](const TouchEntry& e) { return e.id == id; });
  if (t != touch_.end()) {
    touch_.erase(t);
    return true;
  }
  auto p = std::find_if(tap_.begin(), tap_.end(), [id](const TapEntry& e) { return e.id == id; });
  if (p != tap_.end()) {
    tap_.erase(p);
    return true;
  }
  return removeOwnListener(id);
}

bool Object::hasTouchListener() const { return !touch_.empty(); }
bool Object::hasTapListener() const { return !tap_.empty(); }

void Object::onRemoved() {
  // Moved out first: a listener's captures may own objects whose destruction
  // must not run while the vectors are being cleared.
  auto touch = std::move(touch_);
  auto tap = std::move(tap_);
  touch_.clear();
  tap_.clear();
}

void Object::markRemoved() {
  if (removed_) return;
  // Set before the clean-up, so a nested call returns at once and listeners added meanwhile are
  // refused.
  removed_ = true;
  onRemoved();
}

}  // namespace engine
