/*
 * Builds display objects and takes them down. Each maker constructs its object and hands it to
 * placed(), which sets the position and inserts it under the given parent or the stage. remove()
 * detaches an object and then ends its whole subtree through removeTree(). The stage, overlay,
 * native layer and actual content height are read from the current engine's state, so they belong
 * to that engine.
 */
#include "engine/display/display.h"

#include <algorithm>

#include "engine/engine_state.h"
#include "engine/display/display_internal.h"

namespace engine::display {
namespace {
GroupPtr parentOrStage(const GroupPtr& parent) { return parent ? parent : stage(); }

template <class T>
std::shared_ptr<T> placed(const GroupPtr& parent, std::shared_ptr<T> object, float x, float y) {
  object->x = x;
  object->y = y;
  // Group::insert() ignores a removed parent, so the object then comes back without one.
  parentOrStage(parent)->insert(object);
  return object;
}

// Children first, then the object: each loses its transitions, listeners and
// name, and is marked removed.
void removeTree(const ObjectPtr& o) {
  // Also skips a child from the copied list that was removed while its siblings were being taken
  // down.
  if (o->isRemoved()) return;
  if (o->kind() == ObjectKind::Group) {
    const auto children = static_cast<const Group&>(*o).children();  // a copy: removal edits the list
    for (const ObjectPtr& c : children) removeTree(c);
  }
  transition::cancel(o);
  o->name.clear();
  o->markRemoved();
}
}  // namespace

float contentWidth() { return kContentWidth; }
float contentHeight() { return kContentHeight; }
float contentCenterX() { return kContentWidth / 2; }
float contentCenterY() { return kContentHeight / 2; }

float actualContentHeight() {
  auto* s = engine::internal::currentState();
  // Without an engine the plain content height is the answer.
  return s ? std::max(kContentHeight, s->actualContentHeight) : kContentHeight;
}

void internal::setActualContentHeight(float height) {
  // Stored no lower than 1152: a height of 1000 becomes 1152, while 1400 stays 1400.
  EngineContext::current().state().actualContentHeight = std::max(kContentHeight, height);
}

GroupPtr stage() { return EngineContext::current().state().stage; }
GroupPtr overlay() { return EngineContext::current().state().overlay; }
GroupPtr internal::nativeLayer() { return EngineContext::current().state().nativeLayer; }

std::shared_ptr<Group> newGroup(const GroupPtr& parent) {
  return placed(parent, std::make_shared<Group>(), 0, 0);
}

std::shared_ptr<Rect> newRect(const GroupPtr& parent, float x, float y, float w, float h) {
  return placed(parent, std::make_shared<Rect>(w, h), x, y);
}

std::shared_ptr<Rect> newRoundedRect(const GroupPtr& parent, float x, float y, float w, float h, float radius) {
  return placed(parent, std::make_shared<Rect>(w, h, radius), x, y);
}

std::shared_ptr<Circle> newCircle(const GroupPtr& parent, float x, float y, float radius) {
  return placed(parent, std::make_shared<Circle>(radius), x, y);
}

std::shared_ptr<Line> newLine(const GroupPtr& parent, float x1, float y1, float x2, float y2) {
  // Points are relative to the first one: (100, 50) to (160, 80) puts the line at (100, 50) with
  // points (0, 0) and (60, 30).
  return placed(parent, std::make_shared<Line>(std::vector<Point>{{0, 0}, {x2 - x1, y2 - y1}}), x1, y1);
}

std::shared_ptr<Line> newLine(const GroupPtr& parent, const std::vector<Point>& contentPoints) {
  // The first point becomes the line's position and (0, 0) in its own list; an empty list gives a
  // line without points at (0, 0).
  const Point origin = contentPoints.empty() ? Point{} : contentPoints.front();
  std::vector<Point> relative;
  relative.reserve(contentPoints.size());
  for (const Point& p : contentPoints) relative.push_back({p.x - origin.x, p.y - origin.y});
  return placed(parent, std::make_shared<Line>(std::move(relative)), origin.x, origin.y);
}

std::shared_ptr<Polygon> newPolygon(const GroupPtr& parent, float x, float y, std::vector<Point> vertices) {
  return placed(parent, std::make_shared<Polygon>(std::move(vertices)), x, y);
}

std::shared_ptr<Image> newImage(const GroupPtr& parent, const std::string& path, float x, float y) {
  return placed(parent, std::make_shared<Image>(path), x, y);
}

std::shared_ptr<Image> newImageRect(const GroupPtr& parent, const std::string& path, float w, float h) {
  return placed(parent, std::make_shared<Image>(path, w, h), 0, 0);
}

std::shared_ptr<Text> newText(const TextOptions& o) {
  auto text = std::make_shared<Text>(o.text, o.font, o.fontSize, o.width, o.align);
  // The constructor takes no colour, so the fill is set here, before the text joins its parent.
  text->fill = Fill::solid(o.color);
  return placed(o.parent, std::move(text), o.x, o.y);
}

std::shared_ptr<Sprite> newSprite(const GroupPtr& parent, const ImageSheetPtr& sheet,
                                  std::vector<SequenceData> sequences) {
  return placed(parent, std::make_shared<Sprite>(sheet, std::move(sequences)), 0, 0);
}

void remove(const ObjectPtr& objectRef) {
  // A copy: the reference may point into the parent's list, which detaching edits.
  const ObjectPtr object = objectRef;
  if (!object || object->isRemoved()) return;
  // Detached first, so the parent's list no longer holds the object while its subtree is taken
  // down. Only this top object is detached here; removeTree() walks the children without detaching
  // them one by one.
  if (GroupPtr p = object->parent()) p->detachChild(object.get());
  removeTree(object);
}

}  // namespace engine::display
