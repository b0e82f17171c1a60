// Text fields and boxes. The field itself is an invisible object in the
// display tree (it has a place, a size and takes touches); what the player
// sees is its editor, a group in the native layer that follows the field's
// place every frame, as a device's own text field floats above the app.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine_context.h"
#include "engine/core/hooks.h"
#include "engine/display/display.h"
#include "engine/native/native_state.h"
#include "engine/text/font_cache.h"
#include "engine/text/fonts.h"

namespace engine::native {
namespace {

constexpr float kPaddingWithBackground = 8;
constexpr float kPaddingBare = 2;
constexpr float kCaretWidth = 2;
constexpr double kBlinkMs = 500;
constexpr Color kBackgroundColor{1, 1, 1, 1};
constexpr Color kBorderColor{0.6f, 0.6f, 0.6f, 1};
constexpr Color kPlaceholderColor{0.6f, 0.6f, 0.6f, 1};

std::shared_ptr<TextField> makeField(const GroupPtr& parent, float x, float y, float w, float h, bool multiline) {
  auto field = std::make_shared<TextField>(w, h, multiline);
  field->x = x;
  field->y = y;
  (parent ? parent : display::stage())->insert(field);
  field->attach();
  return field;
}

}  // namespace

TextField::TextField(float w, float h, bool multiline) : Object(ObjectKind::TextField), multiline_(multiline) {
  width_ = std::max(0.0f, w);
  height_ = std::max(0.0f, h);
  name = multiline ? "textBox" : "textField";
}

std::shared_ptr<TextField> newTextField(const GroupPtr& parent, float x, float y, float w, float h) {
  return makeField(parent, x, y, w, h, false);
}

std::shared_ptr<TextField> newTextBox(const GroupPtr& parent, float x, float y, float w, float h) {
  return makeField(parent, x, y, w, h, true);
}

void TextField::attach() {
  if (isRemoved() || editor_) return;
  editor_ = std::make_shared<Group>();
  editor_->name = "textFieldEditor";
  // Below the alerts, which are added on top of the native layer.
  display::internal::nativeLayer()->insert(0, editor_);
  auto background = std::make_shared<Rect>(width(), height());
  editor_->insert(background);
  editorBackground_ = background;
  auto caret = std::make_shared<Rect>(kCaretWidth, fontSize);
  caret->isVisible = false;
  editor_->insert(caret);
  caret_ = caret;

  std::weak_ptr<TextField> weak = std::static_pointer_cast<TextField>(shared_from_this());
  // A touch on an editable field gives it the keyboard.
  addTouchListener([weak](const TouchEvent& e) {
    auto self = weak.lock();
    if (!self) return false;
    if (e.phase == TouchPhase::Began && self->isEditable) setKeyboardFocus(self);
    return true;
  });
  std::weak_ptr<Group> weakEditor = editor_;
  auto hookId = std::make_shared<ListenerId>(0);
  *hookId = hooks::addFrameHook([weak, weakEditor, hookId](const FrameEvent&) {
    if (auto self = weak.lock()) {
      self->syncEditor();
    } else {
      // Dropped without being removed: its editor goes with it.
      display::remove(weakEditor.lock());
      hooks::removeFrameHook(*hookId);
    }
  });
  frameHook_ = *hookId;
  syncEditor();
}

void TextField::setText(std::string t) {
  text_ = std::move(t);
  syncEditor();
}

ListenerId TextField::addUserInputListener(UserInputListener fn) {
  if (isRemoved()) return 0;
  return listeners_.add(std::move(fn));
}

bool TextField::removeUserInputListener(ListenerId id) { return listeners_.remove(id); }

void TextField::deliver(const UserInputEvent& e) {
  if (isRemoved()) return;
  UserInputEvent event = e;
  if (!event.target) event.target = shared_from_this();
  listeners_.dispatchAll([&](UserInputListener& fn) { fn(event); });
}

void TextField::noteEdited() { lastEditMs_ = runtime::getTimer(); }

void TextField::syncEditor() {
  if (!editor_ || !EngineContext::exists()) return;
  float alpha = 1;
  const bool shown = !isRemoved() && internal::isShownOnScreen(*this, &alpha);
  editor_->isVisible = shown;
  if (!shown) return;

  const float w = width(), h = height();
  const Bounds b = contentBounds();
  editor_->x = b.xMin;
  editor_->y = b.yMin;
  editor_->xScale = w > 0 ? b.width() / w : 1;
  editor_->yScale = h > 0 ? b.height() / h : 1;
  editor_->alpha = alpha;
  editor_->clipRect = Bounds{0, 0, w, h};

  editorBackground_->isVisible = hasBackground;
  editorBackground_->setWidth(w);
  editorBackground_->setHeight(h);
  editorBackground_->x = w / 2;
  editorBackground_->y = h / 2;
  editorBackground_->fill = Fill::solid(kBackgroundColor);
  editorBackground_->strokeColor = kBorderColor;
  editorBackground_->strokeWidth = 2;

  const bool focused = internal::nativeState().focus.lock().get() == this;
  const bool showPlaceholder = text_.empty() && !focused && !placeholder.empty();
  const std::string& shownString = showPlaceholder ? placeholder : text_;
  const float pad = hasBackground ? kPaddingWithBackground : kPaddingBare;
  const float wrap = multiline_ ? std::max(1.0f, w - 2 * pad) : 0;
  if (!shownText_ || !(shownFont_ == font) || shownWrap_ != wrap) {
    display::remove(shownText_);
    shownText_ = std::make_shared<Text>(shownString, font, fontSize, wrap, TextAlign::Left);
    editor_->insert(1, shownText_);  // above the background, below the caret
    shownFont_ = font;
    shownWrap_ = wrap;
  } else {
    shownText_->setText(shownString);
    shownText_->setFontSize(fontSize);
  }
  shownText_->fill = Fill::solid(showPlaceholder ? kPlaceholderColor : textColor);

  const float tw = shownString.empty() ? 0 : shownText_->width();
  const float th = shownText_->height();
  const float lineHeight = fonts::measure(font, fontSize, "Ag", 0).height;
  float caretX = pad, caretY = h / 2;
  if (multiline_) {
    // Top-aligned; once the text outgrows the box its end stays in sight.
    shownText_->anchorX = 0;
    shownText_->anchorY = 0;
    shownText_->x = pad;
    shownText_->y = th > h - 2 * pad ? h - pad - th : pad;
    if (focused) {
      // The caret stands after the last laid-out line (an empty one after a
      // final line break).
      const fonts::internal::Layout lines = fonts::internal::layout(font, fontSize, text_, wrap);
      const float lineCount = static_cast<float>(std::max<std::size_t>(1, lines.lines.size()));
      const float lastWidth = lines.lines.empty() ? 0 : fonts::measure(font, fontSize, lines.lines.back(), 0).width;
      caretX = pad + std::min(lastWidth, wrap);
      caretY = shownText_->y + (lineCount - 1) * lines.lineHeight + lineHeight / 2;
    }
  } else {
    // One line, centred vertically; while typing, a long text shows its end.
    shownText_->anchorX = 0;
    shownText_->anchorY = 0.5f;
    shownText_->x = focused && tw > w - 2 * pad ? w - pad - tw : pad;
    shownText_->y = h / 2;
    caretX = shownText_->x + (text_.empty() ? 0 : tw) + 1;
  }

  const double sinceEdit = runtime::getTimer() - lastEditMs_;
  caret_->isVisible = focused && isEditable && std::fmod(std::max(0.0, sinceEdit), 2 * kBlinkMs) < kBlinkMs;
  caret_->setHeight(std::max(lineHeight, fontSize) * 0.9f);
  caret_->x = std::min(caretX, w - kCaretWidth);
  caret_->y = caretY;
  caret_->fill = Fill::solid(textColor);
}

void TextField::onRemoved() {
  auto& state = internal::nativeState();
  if (state.focus.lock().get() == this) state.focus.reset();  // removed: no "ended"
  listeners_.clear();
  if (frameHook_) hooks::removeFrameHook(frameHook_);
  frameHook_ = 0;
  display::remove(editor_);
  editor_.reset();
  editorBackground_.reset();
  caret_.reset();
  shownText_.reset();
  Object::onRemoved();
}

}  // namespace engine::native
