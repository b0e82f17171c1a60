/*
 * Moves an inner content group behind a clipped window, by finger, by fling or by timed glide.
 * Touches pass through handleTouch into beginDrag, moveDrag and endDrag; a per-frame hook then
 * carries on whatever glide or fling is left running. They share one position, which is 0 at the
 * start of the content and goes negative down to minX or minY at its far end. Starting a drag or a
 * glide first stops the other motion. A view must be held by a shared_ptr before build() runs, so
 * newScrollView makes it, builds it and then places it.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/hooks.h"
#include "engine/display/affine.h"
#include "engine/input/events.h"
#include "engine/widgets/place.h"
#include "engine/widgets/widgets.h"

namespace engine::widget {
namespace {

// Beyond its ends a bouncing view follows the finger at half speed.
constexpr float kRubberBand = 0.5f;
// A fling loses speed like this per ms (about 6 % a frame).
constexpr double kFlingDecayPerMs = 0.998;
// Past an end a fling brakes much harder, then springs back.
constexpr double kOvershootDecayPerMs = 0.95;
// Below 50 units per second on both axes, a release leaves the content where it is.
constexpr float kFlingStartSpeed = 0.05f;  // units per ms
constexpr float kFlingStopSpeed = 0.01f;
// Caps what one jumpy sample can do: at this speed the content covers 96 units in 16 ms.
constexpr float kMaxFlingSpeed = 6.0f;
// A finger that rested this long before lifting does not fling.
constexpr double kRestBeforeReleaseMs = 100;
constexpr double kSpringBackMs = 300;
constexpr float kBarThickness = 6;
// Very long content would shrink the bar to almost nothing: a 400 unit view of 40000 units works
// out at 4, and is drawn as 24.
constexpr float kMinBarLength = 24;

// Limits a dragged position to low..high, or lets it pass at half rate when bouncing. With low
// -300 and high 0, a target of 40 gives 20 and -340 gives -320; without bounce they give 0 and
// -300.
float rubberBand(float target, float low, float high, bool bounce) {
  if (target > high) return bounce ? high + (target - high) * kRubberBand : high;
  if (target < low) return bounce ? low + (target - low) * kRubberBand : low;
  return target;
}

// Fast at first, slow at the end: half the time covers 0.875 of the way.
double easeOutCubic(double t) {
  const double u = 1 - t;
  return 1 - u * u * u;
}

}  // namespace

// Measured from where the touch began, not from the last event, so a slow drift adds up. Either
// axis is enough.
bool movedBeyondHandOver(const TouchEvent& event) {
  return std::fabs(event.x - event.xStart) > kScrollHandOverDistance ||
         std::fabs(event.y - event.yStart) > kScrollHandOverDistance;
}

// Negative sizes become 0 here, so the later arithmetic on widths and heights need not check for
// them.
ScrollView::ScrollView(const ScrollViewOptions& options) : options_(options) {
  options_.width = std::max(0.0f, options_.width);
  options_.height = std::max(0.0f, options_.height);
  options_.scrollWidth = std::max(0.0f, options_.scrollWidth);
  options_.scrollHeight = std::max(0.0f, options_.scrollHeight);
  // The view's x, y is its centre; left/top place its corner instead.
  x = options_.left ? *options_.left + options_.width / 2 : options_.x;
  y = options_.top ? *options_.top + options_.height / 2 : options_.y;
  options_.parent.reset();  // the parent owns the view, not the other way round
}

// Kept out of the constructor because shared_from_this needs an owning shared_ptr. Children go in
// through Group::insert, since the view's own insert sends them to content_. The order is the draw
// order: background, content, then bars on top.
void ScrollView::build() {
  const float w = options_.width, h = options_.height;
  auto background = std::make_shared<Rect>(w, h);
  if (options_.backgroundColor) {
    background->fill = Fill::solid(*options_.backgroundColor);
  } else {
    background->fill = Fill::none();
    background->isHitTestable = true;  // a transparent view still takes touches
  }
  Group::insert(numChildren(), background);
  background_ = background;

  // The view's origin is its centre, so the content group is shifted by half the size to put its
  // own 0, 0 at the top-left corner.
  content_ = std::make_shared<Group>();
  content_->x = -w / 2;
  content_->y = -h / 2;
  Group::insert(numChildren(), content_);
  clipRect = Bounds{-w / 2, -h / 2, w / 2, h / 2};

  if (!options_.hideScrollBar) {
    // With hideScrollBar both pointers stay null, which updateScrollBars checks for. Bars start
    // hidden until it has compared the content with the view.
    for (ObjectPtr* bar : {&barV_, &barH_}) {
      auto r = std::make_shared<Rect>(kBarThickness, kBarThickness, kBarThickness / 2);
      r->fill = Fill::solid({0.5f, 0.5f, 0.5f, 0.8f});
      r->isVisible = false;
      Group::insert(numChildren(), r);
      *bar = r;
    }
  }

  // Both callbacks hold the view weakly: the touch listener is stored in the view itself, so a
  // strong pointer would keep it alive for good.
  std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
  touchListener_ = Object::addTouchListener([weak](const TouchEvent& e) {
    auto view = weak.lock();
    if (!view) return false;
    view->handleTouch(e);
    view->forwardToOtherListeners(e);
    return true;  // the view takes every touch inside it
  });
  // The hook removes itself once the view is gone without having been removed.
  auto hookId = std::make_shared<ListenerId>(0);
  *hookId = hooks::addFrameHook([weak, hookId](const FrameEvent& e) {
    if (auto view = weak.lock()) {
      view->frame(e.time);
    } else {
      hooks::removeFrameHook(*hookId);
    }
  });
  frameListener_ = *hookId;
}

// The parent is read from the caller's options, because the constructor has cleared the view's own
// copy.
std::shared_ptr<ScrollView> newScrollView(const ScrollViewOptions& options) {
  auto view = std::make_shared<ScrollView>(options);
  view->build();
  return internal::place(std::move(view), options.parent);
}

// Children count their coordinates from the content's top-left corner, not from the view's centre.
// Before build() there is no content group and the child is dropped.
void ScrollView::insert(const ObjectPtr& child) {
  if (content_) content_->insert(child);
}

void ScrollView::insert(std::size_t index, const ObjectPtr& child) {
  if (content_) content_->insert(index, child);
}

// The window's size, whatever the content's, so long content does not enlarge the view for its
// parent.
Bounds ScrollView::localBounds() const {
  const float w = options_.width, h = options_.height;
  return {-w / 2, -h / 2, w / 2, h / 2};
}

Bounds ScrollView::contentBounds() const { return transformBounds(contentMatrix(), localBounds()); }

// A positive option wins; 0 means measure the content. Measuring takes the right edge from the
// content's origin, so children at negative x add nothing.
float ScrollView::scrollWidth() const {
  if (options_.scrollWidth > 0 || !content_) return options_.scrollWidth;
  return std::max(0.0f, content_->localBounds().xMax);
}

float ScrollView::scrollHeight() const {
  if (options_.scrollHeight > 0 || !content_) return options_.scrollHeight;
  return std::max(0.0f, content_->localBounds().yMax);
}

// Setting 0 or less goes back to measuring the content.
void ScrollView::setScrollWidth(float w) { options_.scrollWidth = std::max(0.0f, w); }
void ScrollView::setScrollHeight(float h) { options_.scrollHeight = std::max(0.0f, h); }

// The lowest position: a 320 wide view of 1000 units can go to -680. Content smaller than the view
// gives 0, so the range minX..0 is never reversed, which the clamps in springBack and frame rely
// on.
float ScrollView::minX() const { return std::min(0.0f, options_.width - scrollWidth()); }
float ScrollView::minY() const { return std::min(0.0f, options_.height - scrollHeight()); }

Point ScrollView::getContentPosition() const {
  if (!content_) return {};
  return {content_->x + options_.width / 2, content_->y + options_.height / 2};
}

void ScrollView::setPosition(float px, float py) {
  if (!content_) return;
  content_->x = px - options_.width / 2;
  content_->y = py - options_.height / 2;
}

bool ScrollView::isMoving() const { return drag_.active || fling_.active || glide_.active; }

// Leaves a drag alone: that ends through endDrag or onRemoved.
void ScrollView::stopMotion() {
  fling_.active = false;
  glide_.active = false;
  glide_.onComplete = nullptr;  // an interrupted scroll does not report completion
}

// The target is taken as given, without limiting it to the scroll range. With no duration the jump
// is made and onComplete runs before this returns; otherwise frame() does the moving and calls it
// at the end.
void ScrollView::glideTo(float tx, float ty, double timeMs, std::function<void()> onComplete) {
  stopMotion();
  if (timeMs <= 0) {
    setPosition(tx, ty);
    updateScrollBars();
    if (onComplete) onComplete();
    return;
  }
  const Point from = getContentPosition();
  glide_ = Glide{true, from.x, from.y, tx, ty, runtime::getTimer(), timeMs, std::move(onComplete)};
}

// An axis left out keeps its present position.
void ScrollView::scrollToPosition(std::optional<float> px, std::optional<float> py, double timeMs,
                                  std::function<void()> onComplete) {
  if (isRemoved()) return;
  const Point now = getContentPosition();
  glideTo(px.value_or(now.x), py.value_or(now.y), timeMs, std::move(onComplete));
}

void ScrollView::scrollToTop(double timeMs) { scrollToPosition(std::nullopt, 0.0f, timeMs); }

void ScrollView::scrollToBottom(double timeMs) { scrollToPosition(std::nullopt, minY(), timeMs); }

// Stops a fling but lets a glide finish. A drag under way stays active and keeps its focus, yet
// moveDrag and endDrag no longer move the content.
void ScrollView::setIsLocked(bool locked) {
  locked_ = locked;
  if (locked) fling_.active = false;
}

void ScrollView::notify(TouchPhase phase, float px, float py, bool limitReached) {
  if (!options_.listener) return;
  auto listener = options_.listener;  // the call may replace or remove the view
  listener(ScrollEvent{phase, px, py, limitReached});
}

// Records where the finger and the content were, so that moveDrag can work from the total travel.
// Adding up single steps instead would apply the rubber band again and again. The focus taken here
// is given back by endDrag or onRemoved.
void ScrollView::beginDrag(float startX, float startY, std::uint64_t touchId) {
  stopMotion();
  const Point at = getContentPosition();
  drag_ = Drag{true, touchId, startX, startY, at.x, at.y, 0, 0, startX, startY, runtime::getTimer()};
  runtime::setFocus(shared_from_this(), touchId);
}

void ScrollView::moveDrag(float px, float py) {
  const double now = runtime::getTimer();
  const double dt = now - drag_.lastMs;
  if (dt > 0) {
    // Several moves inside one frame count as one sample.
    const float vx = static_cast<float>((px - drag_.lastX) / dt);
    const float vy = static_cast<float>((py - drag_.lastY) / dt);
    // Mostly the newest sample, with some of the old to smooth jitter: from rest, two samples of 1
    // give 0.8 and then 0.96.
    drag_.velocityX = 0.8f * vx + 0.2f * drag_.velocityX;
    drag_.velocityY = 0.8f * vy + 0.2f * drag_.velocityY;
    drag_.lastX = px;
    drag_.lastY = py;
    drag_.lastMs = now;
  }
  if (locked_) return;
  Point at = getContentPosition();
  if (!options_.horizontalScrollDisabled)
    at.x = rubberBand(drag_.contentStartX + (px - drag_.startX), minX(), 0, options_.isBounceEnabled);
  // Content that began at -100 with the finger 150 further down has a target of 50, past the top:
  // 25 with bounce, 0 without.
  if (!options_.verticalScrollDisabled)
    at.y = rubberBand(drag_.contentStartY + (py - drag_.startY), minY(), 0, options_.isBounceEnabled);
  setPosition(at.x, at.y);
  updateScrollBars();
}

// The drag is closed and the focus released before any early return, so a locked view does not
// hold on to the touch.
void ScrollView::endDrag(const TouchEvent& event) {
  drag_.active = false;
  runtime::setFocus(nullptr, event.touchId);
  if (locked_) return;
  const Point at = getContentPosition();
  const bool outside = at.x > 0 || at.x < minX() || at.y > 0 || at.y < minY();
  // Content past an end springs back whatever the release speed, and also when the touch was
  // cancelled.
  if (outside) {
    springBack();
    return;
  }
  if (event.phase != TouchPhase::Ended || runtime::getTimer() - drag_.lastMs > kRestBeforeReleaseMs) return;
  float vx = options_.horizontalScrollDisabled ? 0 : drag_.velocityX;
  float vy = options_.verticalScrollDisabled ? 0 : drag_.velocityY;
  vx = std::clamp(vx, -kMaxFlingSpeed, kMaxFlingSpeed);
  vy = std::clamp(vy, -kMaxFlingSpeed, kMaxFlingSpeed);
  // One axis fast enough starts the fling for both.
  if (std::fabs(vx) < kFlingStartSpeed && std::fabs(vy) < kFlingStartSpeed) return;
  fling_ = Fling{true, vx, vy, runtime::getTimer(), false};
}

// Does nothing when the content is already within range. Used after a drag and when a fling runs
// out.
void ScrollView::springBack() {
  const Point at = getContentPosition();
  const float tx = std::clamp(at.x, minX(), 0.0f);
  const float ty = std::clamp(at.y, minY(), 0.0f);
  if (tx != at.x || ty != at.y) glideTo(tx, ty, kSpringBackMs, {});
}

bool ScrollView::handleTouch(const TouchEvent& event) {
  if (isRemoved()) return false;
  switch (event.phase) {
    case TouchPhase::Began:
      // A second finger is taken but ignored, so it cannot move the anchor of the drag under way.
      if (drag_.active && drag_.touchId != event.touchId) return true;  // one finger scrolls
      beginDrag(event.x, event.y, event.touchId);
      notify(TouchPhase::Began, event.x, event.y, false);
      break;
    case TouchPhase::Moved:
      if (!drag_.active || drag_.touchId != event.touchId) return true;
      moveDrag(event.x, event.y);
      notify(TouchPhase::Moved, event.x, event.y, false);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (!drag_.active || drag_.touchId != event.touchId) return true;
      endDrag(event);
      // The listener hears of the end after endDrag, so a fling or spring back may already be
      // running and a scroll it asks for replaces that.
      notify(event.phase, event.x, event.y, false);
      break;
  }
  return true;
}

void ScrollView::takeFocus(const TouchEvent& event) {
  if (isRemoved()) return;
  // The row let go: from here on the touch is the view's, as if it had begun
  // on it, and the content catches up with the finger.
  runtime::setFocus(nullptr, event.touchId);
  // Starts from the touch's first point: a finger that went from 300 to 280 before the hand-over
  // moves the content by -20 in the moveDrag below.
  beginDrag(event.xStart, event.yStart, event.touchId);
  notify(TouchPhase::Began, event.xStart, event.yStart, false);
  if (event.phase == TouchPhase::Moved) {
    moveDrag(event.x, event.y);
    notify(TouchPhase::Moved, event.x, event.y, false);
  } else if (event.phase == TouchPhase::Ended || event.phase == TouchPhase::Cancelled) {
    endDrag(event);
    notify(event.phase, event.x, event.y, false);
  }
}

void ScrollView::forwardToOtherListeners(const TouchEvent& event) {
  // Listeners the game put on the view itself see its touches too, after
  // the view's own handling.
  const auto listeners = touchListeners();
  // Walks a copy, as a listener may add or remove others. Each is looked up again in the live
  // list, so one removed by an earlier listener is not called.
  for (const auto& entry : listeners) {
    // This is the listener that called us; running it again would recurse without end.
    if (entry.id == touchListener_) continue;
    const auto& live = touchListeners();
    const bool stillThere =
        std::any_of(live.begin(), live.end(), [&](const TouchEntry& e) { return e.id == entry.id; });
    if (!stillThere) continue;
    // A listener that returns true keeps the touch from those after it.
    if (entry.fn(event)) return;
  }
}

void ScrollView::frame(double nowMs) {
  if (isRemoved() || !content_) return;
  if (glide_.active) {
    const double t = glide_.durationMs > 0 ? std::clamp((nowMs - glide_.startMs) / glide_.durationMs, 0.0, 1.0) : 1.0;
    const float e = static_cast<float>(easeOutCubic(t));
    setPosition(glide_.fromX + (glide_.toX - glide_.fromX) * e, glide_.fromY + (glide_.toY - glide_.fromY) * e);
    if (t >= 1) {
      // Cleared before the callback runs, so that it can start another scroll without having it
      // wiped here.
      glide_.active = false;
      auto done = std::move(glide_.onComplete);
      glide_.onComplete = nullptr;
      if (done) done();
    }
  } else if (fling_.active) {
    const double dt = std::max(0.0, nowMs - fling_.lastMs);
    fling_.lastMs = nowMs;
    Point at = getContentPosition();
    const float low[2] = {minX(), minY()};
    float* pos[2] = {&at.x, &at.y};
    float* vel[2] = {&fling_.velocityX, &fling_.velocityY};
    bool hitLimit = false;
    for (int axis = 0; axis < 2; ++axis) {
      float& p = *pos[axis];
      float& v = *vel[axis];
      // An axis that has stopped stays put while the other goes on.
      if (v == 0) continue;
      p += static_cast<float>(v * dt);
      const bool past = p > 0 || p < low[axis];
      if (past && !options_.isBounceEnabled) {
        p = std::clamp(p, low[axis], 0.0f);
        v = 0;
        hitLimit = true;
        continue;
      }
      if (past) hitLimit = true;
      // Raising to the power dt makes the slowing independent of the frame rate: two steps of 8 ms
      // brake like one of 16. Past an end, 16 ms leaves about 44 % of the speed.
      v = static_cast<float>(v * std::pow(past ? kOvershootDecayPerMs : kFlingDecayPerMs, dt));
      // Decay alone would not reach 0, which the tests for a finished axis look for.
      if (std::fabs(v) < kFlingStopSpeed) v = 0;
    }
    setPosition(at.x, at.y);
    // Told once per fling, though the content may stay past the end for several frames. No finger
    // is down, so the drag's last point is sent.
    if (hitLimit && !fling_.limitReported) {
      fling_.limitReported = true;
      notify(TouchPhase::Moved, drag_.lastX, drag_.lastY, true);
    }
    // Active is tested again because the listener above may have started a scroll, and springBack
    // would replace it.
    if (fling_.active && fling_.velocityX == 0 && fling_.velocityY == 0) {
      fling_.active = false;
      springBack();
    }
  }
  // Done at rest too, so the bars follow content that grows or shrinks without being scrolled.
  updateScrollBars();
}

void ScrollView::updateScrollBars() {
  if (!barV_ || !barH_) return;
  const float w = options_.width, h = options_.height;
  const Point at = getContentPosition();
  const float sw = std::max(scrollWidth(), w), sh = std::max(scrollHeight(), h);
  // One bar along one axis: its length and place follow the view's size,
  // the content's size and how far the content has moved; `across` is where
  // it sits on the other axis.
  auto place = [](Object& bar, bool shown, float view, float content, float moved, float across, bool vertical) {
    bar.isVisible = shown;
    // Leaving here also keeps the divisions below sound: a shown bar has content larger than its
    // view.
    if (!shown) return;
    // The bar is to the view as the view is to the content. For a view of 400 and content of 1600
    // the length is 100; moved by -600, half of the 1200 available, its centre is at -200 + 50 +
    // 300 * 0.5 = 0, the middle.
    const float length = std::max(kMinBarLength, view * view / content);
    // The clamp holds the bar at its end while the content is pulled past its own.
    const float frac = std::clamp(-moved / (content - view), 0.0f, 1.0f);
    const float centre = -view / 2 + length / 2 + (view - length) * frac;
    if (vertical) {
      bar.setHeight(length);
      bar.x = across;
      bar.y = centre;
    } else {
      bar.setWidth(length);
      bar.y = across;
      bar.x = centre;
    }
  };
  // Vertical bar along the right edge, horizontal along the bottom.
  place(*barV_, sh > h && !options_.verticalScrollDisabled, h, sh, at.y, w / 2 - kBarThickness, true);
  place(*barH_, sw > w && !options_.horizontalScrollDisabled, w, sw, at.x, h / 2 - kBarThickness, false);
}

// Clearing the id and the drag makes a second call harmless. stopMotion also drops the glide's
// onComplete, so a scroll cut short by removal does not report.
void ScrollView::onRemoved() {
  if (frameListener_) hooks::removeFrameHook(frameListener_);
  frameListener_ = 0;
  if (drag_.active) runtime::setFocus(nullptr, drag_.touchId);
  drag_.active = false;
  stopMotion();
  options_.listener = nullptr;  // its captures may hold the screen that made the view
  Group::onRemoved();
}

}  // namespace engine::widget
