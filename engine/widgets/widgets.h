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

  // engine internals
  void frame(double nowMs);
  bool handleTouch(const TouchEvent& event);
  void onRemoved() override;

 private:
  ScrollViewOptions options_;
  GroupPtr content_;
  ObjectPtr background_;
  bool locked_ = false;
  struct Drag {
    bool active = false;
    std::uint64_t touchId = 0;
    float startX = 0, startY = 0, contentStartX = 0, contentStartY = 0;
    float velocityX = 0, velocityY = 0, lastX = 0, lastY = 0;
    double lastMs = 0;
  } drag_;
  ListenerId frameListener_ = 0;
  friend struct ScrollViewAccess;
};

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
 private:
  void redraw();
  SwitchOptions options_;
  bool on_;
  friend std::shared_ptr<Switch> newSwitch(const SwitchOptions&);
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
  void onRemoved() override;
 private:
  SpinnerOptions options_;
  ObjectPtr image_;
  std::uint64_t timerId_ = 0;
  friend std::shared_ptr<Spinner> newSpinner(const SpinnerOptions&);
};

std::shared_ptr<Spinner> newSpinner(const SpinnerOptions& options);

}  // namespace engine::widget
