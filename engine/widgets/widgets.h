#pragma once
// The widget kit: scroll view, on/off switch and spinner.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/display.h"

namespace engine::widget {

struct ScrollEvent {
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;
  bool limitReached = false;
};

struct ScrollViewOptions {
  GroupPtr parent;
  // Either the centre (x, y) or the top-left corner (left, top).
  float x = 0, y = 0;
  std::optional<float> left, top;
  float width = 320, height = 480;
  float scrollWidth = 0, scrollHeight = 0;  // 0 = follow the content
  std::optional<Color> backgroundColor;     // none = transparent
  bool horizontalScrollDisabled = false;
  bool verticalScrollDisabled = false;
  bool isBounceEnabled = true;
  bool hideScrollBar = true;
  std::function<bool(const ScrollEvent&)> listener;
};

// A clipped view whose content can be dragged. What is inserted goes into the
// scrolled content. A drag of more than 5 units hands a touch to the view.
class ScrollView : public Group {
 public:
  explicit ScrollView(const ScrollViewOptions& options);
  void insert(const ObjectPtr& child) override;
  void insert(std::size_t index, const ObjectPtr& child) override;
  const GroupPtr& content() const { return content_; }

  void setScrollWidth(float w);
  void setScrollHeight(float h);
  // Scrolls so the content's top-left is at (x, y) (0 or negative), over time ms.
  void scrollToPosition(std::optional<float> x, std::optional<float> y, double timeMs = 400,
                        std::function<void()> onComplete = {});
  void scrollToTop(double timeMs = 400);
  void scrollToBottom(double timeMs = 400);
  Point getContentPosition() const;  // the content's top-left offset
  void setIsLocked(bool locked);
  bool isLocked() const { return locked_; }
  // Called by a row's touch listener on "moved": the view takes the touch;
  // the row gets no "ended" for it.
  void takeFocus(const TouchEvent& event);

  float viewWidth() const { return options_.width; }
  float viewHeight() const { return options_.height; }
  // The scrolled area: the fixed scroll size, or the content's extent.
  float scrollWidth() const;
  float scrollHeight() const;
  // True while a drag, a fling or a timed scroll is moving the content.
  bool isMoving() const;

  // The view's own box (width x height around its x, y), not the whole content.
  Bounds localBounds() const override;
  Bounds contentBounds() const override;

  // engine internals
  void frame(double nowMs);
  bool handleTouch(const TouchEvent& event);
  void onRemoved() override;

 private:
  void build();
  void setPosition(float x, float y);
  float minX() const;
  float minY() const;
  void beginDrag(float startX, float startY, std::uint64_t touchId);
  void moveDrag(float x, float y);
  void endDrag(const TouchEvent& event);
  void springBack();
  void glideTo(float x, float y, double timeMs, std::function<void()> onComplete);
  void stopMotion();
  void notify(TouchPhase phase, float x, float y, bool limitReached);
  void updateScrollBars();
  void forwardToOtherListeners(const TouchEvent& event);

  ScrollViewOptions options_;
  GroupPtr content_;
  ObjectPtr background_;
  ObjectPtr barV_, barH_;
  bool locked_ = false;
  struct Drag {
    bool active = false;
    std::uint64_t touchId = 0;
    float startX = 0, startY = 0, contentStartX = 0, contentStartY = 0;
    float velocityX = 0, velocityY = 0, lastX = 0, lastY = 0;
    double lastMs = 0;
  } drag_;
  // A fling after release: velocities in units per ms, slowed every frame.
  struct Fling {
    bool active = false;
    float velocityX = 0, velocityY = 0;
    double lastMs = 0;
    bool limitReported = false;
  } fling_;
  // A timed move (scrollToPosition, or the spring back after a bounce).
  struct Glide {
    bool active = false;
    float fromX = 0, fromY = 0, toX = 0, toY = 0;
    double startMs = 0, durationMs = 0;
    std::function<void()> onComplete;
  } glide_;
  ListenerId frameListener_ = 0;  // the frame hook that moves the content
  ListenerId touchListener_ = 0;  // the view's own touch handling
  friend struct ScrollViewAccess;
  friend std::shared_ptr<ScrollView> newScrollView(const ScrollViewOptions&);
};

// How far a touch must move from where it began before a row hands it to
// its scroll view.
inline constexpr float kScrollHandOverDistance = 5;
// True when a touch has moved more than kScrollHandOverDistance in x or y.
bool movedBeyondHandOver(const TouchEvent& event);

std::shared_ptr<ScrollView> newScrollView(const ScrollViewOptions& options);

struct SwitchOptions {
  GroupPtr parent;
  float x = 0, y = 0;
  float scale = 1;
  bool initialSwitchState = false;
  std::function<void(bool isOn)> onPress;
};

class Switch : public Group {
 public:
  explicit Switch(const SwitchOptions& options);
  bool isOn() const { return on_; }
  void setState(bool on);  // does not call onPress
  void onRemoved() override;
 private:
  void build();
  void redraw();
  bool handleTouch(const TouchEvent& event);
  SwitchOptions options_;
  bool on_;
  ObjectPtr track_, knob_;
  bool pressed_ = false;            // a touch began on the switch and is still down
  std::uint64_t pressedTouch_ = 0;  // which one
  friend std::shared_ptr<Switch> newSwitch(const SwitchOptions& options);
};

std::shared_ptr<Switch> newSwitch(const SwitchOptions& options);

struct SpinnerOptions {
  GroupPtr parent;
  float x = 0, y = 0;
  float width = 64, height = 64;
  std::string imagePath;     // the picture that turns
  float deltaAngle = 10;     // degrees a step
  double incrementEvery = 100;  // ms a step
};

class Spinner : public Group {
 public:
  explicit Spinner(const SpinnerOptions& options);
  void start();
  void stop();
  bool isSpinning() const;
  const ObjectPtr& image() const { return image_; }  // what turns
  void onRemoved() override;
 private:
  void build();
  SpinnerOptions options_;
  ObjectPtr image_;
  std::uint64_t timerId_ = 0;
  friend std::shared_ptr<Spinner> newSpinner(const SpinnerOptions& options);
};

std::shared_ptr<Spinner> newSpinner(const SpinnerOptions& options);

}  // namespace engine::widget
