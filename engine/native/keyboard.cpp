// Keyboard focus and typing. Typed text and editing keys go to the field that
// has the focus, wherever it lies (also far off screen).
#include <string>

#include "engine/native/native_state.h"

namespace engine::native {
namespace {

std::shared_ptr<TextField> focusedField() {
  auto field = internal::nativeState().focus.lock();
  if (field && field->isRemoved()) {
    internal::nativeState().focus.reset();
    return nullptr;
  }
  return field;
}

// Control characters other than a line break are not typed into fields.
std::string typeable(const std::string& utf8, bool multiline) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n' && multiline) {
      out += c;
    } else if (u >= 0x20 && u != 0x7F) {
      out += c;
    }
  }
  return out;
}

// Drops the last UTF-8 character.
void popCharacter(std::string& s) {
  while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
  if (!s.empty()) s.pop_back();
}

void sendEdit(const std::shared_ptr<TextField>& field, std::string text, const std::string& added) {
  field->setTextInternal(std::move(text));
  field->noteEdited();
  field->syncEditor();
  field->deliver(UserInputEvent{InputPhase::Editing, field->text(), added, field});
}

}  // namespace

void setKeyboardFocus(const ObjectPtr& object) {
  auto field = std::dynamic_pointer_cast<TextField>(object);
  if (field && field->isRemoved()) field.reset();
  auto previous = focusedField();
  if (previous == field) return;
  internal::nativeState().focus = field;
  // A listener may move the focus again; whatever it sets stands.
  if (previous) {
    previous->syncEditor();
    previous->deliver(UserInputEvent{InputPhase::Ended, previous->text(), {}, previous});
  }
  if (field && focusedField() == field) {
    field->noteEdited();
    field->syncEditor();
    field->deliver(UserInputEvent{InputPhase::Began, field->text(), {}, field});
  }
}

std::shared_ptr<TextField> keyboardFocus() { return focusedField(); }

namespace internal {

bool fieldHasKeyboard() {
  auto field = focusedField();
  return field && field->isEditable;
}

void onTypedText(const std::string& utf8) {
  auto field = focusedField();
  if (!field || !field->isEditable) return;
  const std::string added = typeable(utf8, field->isMultiline());
  if (added.empty()) return;
  sendEdit(field, field->text() + added, added);
}

void onTextKey(const std::string& keyName) {
  auto field = focusedField();
  if (!field) return;
  if (keyName == "back" || keyName == "escape") {
    setKeyboardFocus(nullptr);  // the keyboard is put away
    return;
  }
  if (!field->isEditable) return;
  if (keyName == "backspace") {
    if (field->text().empty()) return;
    std::string text = field->text();
    popCharacter(text);
    sendEdit(field, std::move(text), {});
  } else if (keyName == "return" || keyName == "enter" || keyName == "keypad enter") {
    if (field->isMultiline()) {
      sendEdit(field, field->text() + "\n", "\n");
    } else {
      field->deliver(UserInputEvent{InputPhase::Submitted, field->text(), {}, field});
    }
  }
}

}  // namespace internal
}  // namespace engine::native
