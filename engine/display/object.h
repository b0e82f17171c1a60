#pragma once
// The display tree. Game code holds objects through std::shared_ptr; a parent
// group owns its children, a child only points back weakly. Removing an object
// detaches it and its children, cancels their transitions and drops their
// listeners; removing it again, or removing null, does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/display/color.h"

namespace engine {

class Object;
class Group;
struct Affine;  // engine/display/affine.h
namespace internal {
class TransitionSystem;  // engine/anim/transition_system.h
}

using ObjectPtr = std::shared_ptr<Object>;
using GroupPtr = std::shared_ptr<Group>;

// TextField: a native text field or box; its editor is drawn in the native
// layer, so the renderer draws nothing for the object itself.
enum class ObjectKind { Group, Rect, Circle, Line, Polygon, Image, Text, Sprite, TextField };

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;            // content coordinates
  float xStart = 0, yStart = 0;  // where this touch began
  std::uint64_t touchId = 0;     // one id per finger / mouse press
  ObjectPtr target{};            // the object whose listener is called
};

struct TapEvent {
  float x = 0, y = 0;
  int numTaps = 1;
  ObjectPtr target{};
};

// A listener returns true to take the event (it then goes no further).
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;

class Object : public std::enable_shared_from_this<Object> {
 public:
  explicit Object(ObjectKind kind);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectKind kind() const { return kind_; }

  // Plain properties, read and written directly (transitions write them too).
  float x = 0, y = 0;
  float anchorX = 0.5f, anchorY = 0.5f;  // 0 = left/top, 1 = right/bottom
  float xScale = 1, yScale = 1;          // a negative scale mirrors
  float rotation = 0;                    // degrees, clockwise
  float alpha = 1;
  bool isVisible = true;
  // When true the object takes touches even while invisible or at alpha 0
  // (a transparent fill that still hits).
  bool isHitTestable = false;

 private:
  friend class internal::TransitionSystem;
  // Beside the properties transitions write, since starting and ending one
  // reads them too: whether the object was removed, and how many running
  // transitions move it. Those are held by the engine's list (which keeps
  // the count); an object that goes while some still run takes them with
  // it, so the list never reaches a destroyed object.
  bool removed_ = false;
  std::uint32_t transitionCount_ = 0;
  internal::TransitionSystem* transitions_ = nullptr;

 public:
  std::string name;

  Fill fill;                    // shapes and text; images and sprites ignore it
  Color strokeColor{1, 1, 1, 1};
  float strokeWidth = 0;

  // Size before scale. Rects and images take what is set; text and sprites
  // report their measured / frame size; groups report their content bounds.
  virtual float width() const { return width_; }
  virtual float height() const { return height_; }
  virtual void setWidth(float w) { width_ = w; }
  virtual void setHeight(float h) { height_ = h; }
  float contentWidth() const;   // width after this object's own scale
  float contentHeight() const;

  // Box in content coordinates after every group transform and rotation.
  virtual Bounds contentBounds() const;

  void setFillColor(float r, float g, float b, float a = 1) { fill = Fill::solid({r, g, b, a}); }
  void setFillColor(const Fill& f) { fill = f; }
  void setStrokeColor(float r, float g, float b, float a = 1) { strokeColor = {r, g, b, a}; }
  void scale(float sx, float sy) { xScale *= sx; yScale *= sy; }
  void translate(float dx, float dy) { x += dx; y += dy; }
  void rotate(float degrees) { rotation += degrees; }

  GroupPtr parent() const { return parent_.lock(); }
  bool isRemoved() const { return removed_; }
  void toFront();  // last child of its parent: drawn on top
  void toBack();   // first child of its parent

  Point localToContent(float lx, float ly) const;
  Point contentToLocal(float cx, float cy) const;

  ListenerId addTouchListener(TouchListener fn);
  ListenerId addTapListener(TapListener fn);
  // Removes a listener of any kind on this object; unknown ids do nothing.
  // Safe during dispatch: a removed listener is not called again.
  bool removeListener(ListenerId id);
  bool hasTouchListener() const;
  bool hasTapListener() const;

  // --- engine internals below (the game does not call these) ---
  // This object's own box in its local coordinates, before its transform:
  // width x height placed by the anchors (lines: the box of their points;
  // groups: the box of their children).
  virtual Bounds localBounds() const;
  Affine localMatrix() const;    // local -> parent (translate * rotate * scale)
  Affine contentMatrix() const;  // local -> content, through every ancestor
  // Removes a listener kept by a subclass (sprite, text field listeners).
  virtual bool removeOwnListener(ListenerId) { return false; }
  struct TouchEntry { ListenerId id; TouchListener fn; };
  struct TapEntry { ListenerId id; TapListener fn; };
  const std::vector<TouchEntry>& touchListeners() const { return touch_; }
  const std::vector<TapEntry>& tapListeners() const { return tap_; }
  virtual void onRemoved();  // drops listeners; subclasses add their own clean-up
  void markRemoved();
  void setParentInternal(const GroupPtr& p) { parent_ = p; }
  // Local transform of this object into its parent's coordinates.
  void localToParent(float lx, float ly, float& px, float& py) const;

 protected:
  float width_ = 0, height_ = 0;

 private:
  ObjectKind kind_;
  std::weak_ptr<Group> parent_;
  std::vector<TouchEntry> touch_;
  std::vector<TapEntry> tap_;
};

// A group's origin is its x, y; its anchors do not move its children.
class Group : public Object {
 public:
  Group();
  const std::vector<ObjectPtr>& children() const { return children_; }
  std::size_t numChildren() const { return children_.size(); }
  // Inserts at the end (on top), or at a 0-based position. An object that
  // already has a parent is moved here. Removed objects are ignored.
  // (Virtual: a scroll view puts what it is given into its scrolled content.)
  virtual void insert(const ObjectPtr& child);
  virtual void insert(std::size_t index, const ObjectPtr& child);

  float width() const override;   // of the content bounds, unscaled
  float height() const override;
  Bounds contentBounds() const override;
  Bounds localBounds() const override;

  // When set, children are drawn and hit only inside this box, given in the
  // group's own coordinates. The scroll view uses it.
  std::optional<Bounds> clipRect;

  // engine internals
  void detachChild(const Object* child);
  void onRemoved() override;
  void moveChildToFront(const Object* child);
  void moveChildToBack(const Object* child);

 private:
  std::vector<ObjectPtr> children_;
};

}  // namespace engine
