// Alerts: a dimmed, touch-eating backdrop over the whole screen with a box of
// title, message and buttons, drawn in the native layer above everything.
#include <algorithm>
#include <utility>

#include "engine/core/ids.h"
#include "engine/display/display.h"
#include "engine/native/native_state.h"

namespace engine::native {
namespace {

// The text column is the box less the padding on both sides: 520 - 2 * 30 = 460.
constexpr float kBoxWidth = 520;
constexpr float kTextWidth = 460;
constexpr float kPadding = 30;
constexpr float kTitleSize = 32;
constexpr float kMessageSize = 26;
constexpr float kButtonSize = 28;
constexpr float kButtonHeight = 68;
constexpr float kGap = 14;
constexpr Color kBoxColor{0.96f, 0.96f, 0.97f, 1};
constexpr Color kButtonColor{0.88f, 0.90f, 0.95f, 1};
constexpr Color kButtonPressedColor{0.72f, 0.76f, 0.86f, 1};
constexpr Color kButtonTextColor{0.05f, 0.38f, 0.85f, 1};

using internal::OpenAlert;

// The pointer leads into the alerts vector, so it holds only until an alert is added or removed.
// Look it up again by id after that.
OpenAlert* findAlert(AlertId id) {
  auto& alerts = internal::nativeState().alerts;
  auto it = std::find_if(alerts.begin(), alerts.end(), [id](const OpenAlert& a) { return a.info.id == id; });
  return it == alerts.end() ? nullptr : &*it;
}

// Closes an alert and then reports `index` (0 = cancelled) to its listener.
void closeAlert(AlertId id, int index) {
  auto& alerts = internal::nativeState().alerts;
  auto it = std::find_if(alerts.begin(), alerts.end(), [id](const OpenAlert& a) { return a.info.id == id; });
  if (it == alerts.end()) return;
  // The record is taken out of the list before the listener runs. The listener may then open or
  // close other alerts freely, and a second close of this id finds nothing, so the answer is
  // reported only once.
  OpenAlert closed = std::move(*it);
  alerts.erase(it);
  display::remove(closed.view.lock());
  if (closed.onComplete) closed.onComplete(index);
}

// Clears both the flags and the pressed colour, keeping what is drawn in step with what a lifted
// touch would do.
void disarmAll(AlertId id) {
  if (OpenAlert* a = findAlert(id)) {
    std::fill(a->armed.begin(), a->armed.end(), false);
    for (const auto& weak : a->buttons)
      if (auto key = weak.lock()) key->fill = Fill::solid(kButtonColor);
  }
}

std::shared_ptr<Text> addText(const GroupPtr& parent, const std::string& text, float size, Color color,
                              float wrap) {
  display::TextOptions o;
  o.parent = parent;
  o.text = text;
  o.width = wrap;
  o.font = Font::system();
  o.fontSize = size;
  o.align = TextAlign::Center;
  o.color = color;
  auto t = display::newText(o);
  t->anchorY = 0;  // placed by its top edge
  return t;
}

// One button: a rounded key with its label; a touch that begins on it and
// ends on it presses it. Returns the key.
ObjectPtr makeButton(const GroupPtr& parent, AlertId id, int index, const std::string& label, float cx, float cy,
                     float width) {
  auto button = display::newGroup(parent);
  auto key = display::newRoundedRect(button, cx, cy, width, kButtonHeight, 12);
  key->fill = Fill::solid(kButtonColor);
  auto text = addText(button, label, kButtonSize, kButtonTextColor, 0);
  text->anchorY = 0.5f;
  text->x = cx;
  text->y = cy;
  std::weak_ptr<Rect> weakKey = key;
  button->addTouchListener([id, index, weakKey](const TouchEvent& e) {
    // The alert is looked up by id at each event, since records move within the vector as other
    // alerts come and go.
    OpenAlert* alert = findAlert(id);
    if (!alert) return true;
    // Buttons count from 1 for the listener, but armed counts from 0.
    const auto slot = static_cast<std::size_t>(index - 1);
    switch (e.phase) {
      case TouchPhase::Began:
        // Disarming first leaves at most one button armed, the one touched last. It does not
        // change the alerts vector, so the pointer stays good.
        disarmAll(id);
        alert->armed[slot] = true;
        if (auto k = weakKey.lock()) k->fill = Fill::solid(kButtonPressedColor);
        break;
      case TouchPhase::Moved:
        break;
      case TouchPhase::Ended:
        // A touch that began on button 1 and ends on button 2 finds slot 1 unarmed, so it presses
        // neither.
        if (alert->armed[slot]) {
          // This destroys the record, so alert must not be used afterwards.
          closeAlert(id, index);
        } else {
          disarmAll(id);
        }
        break;
      case TouchPhase::Cancelled:
        disarmAll(id);
        break;
    }
    return true;
  });
  return key;
}

}  // namespace

AlertId showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                  AlertListener onComplete) {
  // The id is made first because the touch listeners capture it, long before the record they look
  // up exists.
  const AlertId id = engine::internal::nextId();
  const float cx = display::contentCenterX(), cy = display::contentCenterY();

  auto view = display::newGroup(display::internal::nativeLayer());  // on top of earlier alerts
  view->name = "alert";

  // The backdrop dims the screen and takes every touch that misses the box's
  // buttons, so nothing under the alert can be used while it is open.
  auto backdrop = display::newRect(view, cx, cy, display::contentWidth() * 4, display::actualContentHeight() * 4);
  backdrop->fill = Fill::solid({0, 0, 0, 0.45f});
  backdrop->addTouchListener([id](const TouchEvent& e) {
    // A touch let go outside the buttons presses nothing, and the key it began on gets its normal
    // colour back.
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) disarmAll(id);
    return true;
  });

  // The height of 100 is replaced by setHeight once the contents have been measured.
  auto box = display::newRoundedRect(view, cx, cy, kBoxWidth, 100, 18);
  box->fill = Fill::solid(kBoxColor);
  box->strokeColor = {0.6f, 0.6f, 0.65f, 1};
  box->strokeWidth = 2;

  // Lay out from the top of the box, then centre the box on the screen.
  std::vector<std::shared_ptr<Text>> texts;
  // Until top is known, cursor and the text positions are distances from the box's top edge.
  float cursor = kPadding;
  if (!title.empty()) {
    auto t = addText(view, title, kTitleSize, {0.05f, 0.05f, 0.08f, 1}, kTextWidth);
    t->y = cursor;
    cursor += t->height() + kGap;
    texts.push_back(t);
  }
  if (!message.empty()) {
    auto t = addText(view, message, kMessageSize, {0.2f, 0.2f, 0.25f, 1}, kTextWidth);
    t->y = cursor;
    cursor += t->height() + kGap;
    texts.push_back(t);
  }
  // Together with the gap after the last text this leaves 28 units above the buttons.
  cursor += kGap;
  const float buttonsTop = cursor;
  const std::size_t n = buttons.size();
  const bool sideBySide = n <= 2;
  const float rows = n == 0 ? 0 : sideBySide ? 1 : static_cast<float>(n);
  // Gaps go only between stacked rows. Three buttons add 3 * 68 + 2 * 14 + 30 = 262, one or two
  // add 68 + 30 = 98, and none adds just the padding.
  cursor += rows * kButtonHeight + (rows > 1 ? (rows - 1) * kGap : 0) + kPadding;
  const float boxHeight = cursor;
  const float top = cy - boxHeight / 2;
  box->setHeight(boxHeight);
  for (auto& t : texts) {
    t->x = cx;
    // Turns the distance from the box's top into a position in the view.
    t->y += top;
  }

  OpenAlert record;
  record.info = AlertInfo{id, title, message, buttons};
  record.onComplete = std::move(onComplete);
  record.view = view;
  // One flag per button; the touch listeners index this without a check, so its size must match
  // the number of buttons.
  record.armed.assign(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    float bx = cx, by = 0, bw = kTextWidth;
    if (sideBySide) {
      // Two buttons share the text width: each is (460 - 14) / 2 = 223 wide, with centres 118.5
      // either side of cx, so their outer edges line up with the text column.
      bw = n == 2 ? (kTextWidth - kGap) / 2 : kTextWidth;
      bx = n == 2 ? cx + (i == 0 ? -1.0f : 1.0f) * (bw + kGap) / 2 : cx;
      by = top + buttonsTop + kButtonHeight / 2;
    } else {
      by = top + buttonsTop + static_cast<float>(i) * (kButtonHeight + kGap) + kButtonHeight / 2;
    }
    record.buttons.push_back(makeButton(view, id, static_cast<int>(i) + 1, buttons[i], bx, by, bw));
  }
  // Added at the end, which keeps the list oldest first, in the same order as the views are
  // stacked.
  internal::nativeState().alerts.push_back(std::move(record));
  return id;
}

void cancelAlert(AlertId id) { closeAlert(id, 0); }

// Hands out copies, so the caller may close alerts while walking the list.
std::vector<AlertInfo> openAlerts() {
  std::vector<AlertInfo> out;
  for (const OpenAlert& a : internal::nativeState().alerts) out.push_back(a.info);
  return out;
}

bool pressAlertButton(AlertId id, int index) {
  const OpenAlert* alert = findAlert(id);
  // The range check keeps 0 out, since that index means cancelled to the listener.
  if (!alert || index < 1 || index > static_cast<int>(alert->info.buttons.size())) return false;
  // Skips the arming that a touch goes through; the listener has already run when this returns.
  closeAlert(id, index);
  return true;
}

}  // namespace engine::native
