/*
 * Draws an on/off switch and turns touches on it into state changes. newSwitch() constructs it,
 * builds the shapes and touch listener, then places it in the parent. A press starts on Began and
 * flips on_ only if the same touch ends inside the bounds; a drag within a scroll view gives the
 * touch away instead. setState() shares the redraw but skips the callback.
 */
#include <memory>

#include "engine/input/events.h"
#include "engine/widgets/place.h"
#include "engine/widgets/widgets.h"

namespace engine::widget {
namespace {

// The switch at scale 1: a rounded track with a round knob at one end.
constexpr float kTrackWidth = 96;
constexpr float kTrackHeight = 52;
constexpr float kKnobRadius = 22;
// (96 - 52) / 2 = 22 either side of the centre. The knob then ends at 22 + 22 = 44 of the track's
// half width of 48, the same gap of 4 it has above and below (26 - 22).
constexpr float kKnobTravel = (kTrackWidth - kTrackHeight) / 2;
constexpr Color kOnColor{0.30f, 0.78f, 0.40f, 1};
constexpr Color kOffColor{0.80f, 0.80f, 0.82f, 1};
constexpr Color kEdgeColor{0.55f, 0.55f, 0.58f, 1};

// The scroll view a switch sits in, if any.
std::shared_ptr<ScrollView> enclosingScrollView(const Object& object) {
  for (GroupPtr p = object.parent(); p; p = p->parent())
    if (auto view = std::dynamic_pointer_cast<ScrollView>(p)) return view;
  return nullptr;
}

}  // namespace

Switch::Switch(const SwitchOptions& options) : options_(options), on_(options.initialSwitchState) {
  x = options_.x;
  y = options_.y;
  xScale = yScale = options_.scale;
  options_.parent.reset();  // the parent owns the switch
}

void Switch::build() {
  auto track = std::make_shared<Rect>(kTrackWidth, kTrackHeight, kTrackHeight / 2);
  track->strokeColor = kEdgeColor;
  track->strokeWidth = 1.5f;
  Group::insert(track);
  track_ = track;
  auto knob = std::make_shared<Circle>(kKnobRadius);
  knob->fill = Fill::solid({1, 1, 1, 1});
  knob->strokeColor = kEdgeColor;
  knob->strokeWidth = 1.5f;
  Group::insert(knob);
  knob_ = knob;
  redraw();

  // shared_from_this() needs an owning shared_ptr, so this runs in build() and not in the
  // constructor.
  std::weak_ptr<Switch> weak = std::static_pointer_cast<Switch>(shared_from_this());
  addTouchListener([weak](const TouchEvent& e) {
    auto self = weak.lock();
    return self && self->handleTouch(e);
  });
}

std::shared_ptr<Switch> newSwitch(const SwitchOptions& options) {
  auto sw = std::make_shared<Switch>(options);
  sw->build();
  return internal::place(std::move(sw), options.parent);
}

void Switch::redraw() {
  if (!track_ || !knob_) return;
  track_->fill = Fill::solid(on_ ? kOnColor : kOffColor);
  knob_->x = on_ ? kKnobTravel : -kKnobTravel;
  knob_->y = 0;
}

void Switch::setState(bool on) {
  on_ = on;
  redraw();
}

bool Switch::handleTouch(const TouchEvent& e) {
  if (isRemoved()) return false;
  switch (e.phase) {
    case TouchPhase::Began:
      pressed_ = true;
      pressedTouch_ = e.touchId;
      runtime::setFocus(shared_from_this(), e.touchId);
      return true;
    case TouchPhase::Moved:
      if (!pressed_ || pressedTouch_ != e.touchId) return true;
      // Inside a scroll list a drag is the list's, as for any row.
      if (movedBeyondHandOver(e)) {
        if (auto view = enclosingScrollView(*this)) {
          // The view now owns the touch and no Ended follows here, so the press is dropped first;
          // the state stays as it was.
          pressed_ = false;
          view->takeFocus(e);
        }
      }
      return true;
    case TouchPhase::Ended: {
      if (!pressed_ || pressedTouch_ != e.touchId) return true;
      pressed_ = false;
      runtime::setFocus(nullptr, e.touchId);
      if (!contentBounds().contains(e.x, e.y)) return true;  // slid off: no press
      on_ = !on_;
      redraw();
      if (options_.onPress) {
        // onRemoved() clears options_.onPress, which would destroy the function while it runs; the
        // copy outlives that.
        auto onPress = options_.onPress;  // the call may remove the switch
        onPress(on_);
      }
      return true;
    }
    case TouchPhase::Cancelled:
      if (pressed_ && pressedTouch_ == e.touchId) {
        pressed_ = false;
        runtime::setFocus(nullptr, e.touchId);
      }
      return true;
  }
  return true;
}

void Switch::onRemoved() {
  // A switch removed in mid-press gives up its touch focus here, since its listener ignores
  // touches once it is removed.
  if (pressed_) runtime::setFocus(nullptr, pressedTouch_);
  pressed_ = false;
  options_.onPress = nullptr;
  Group::onRemoved();
}

}  // namespace engine::widget
