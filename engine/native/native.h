#pragma once
// Native UI drawn by the engine itself: alerts, text fields and text boxes.
// An alert never blocks the frame loop; it sits modal above everything and
// reports the button pressed through its completion call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/listener_list.h"
#include "engine/display/display.h"

namespace engine::native {

using AlertId = std::uint64_t;

// index is 1-based: the first button is 1. A cancelled alert reports 0.
using AlertListener = std::function<void(int index)>;

AlertId showAlert(const std::string& title, const std::string& message,
                  const std::vector<std::string>& buttons, AlertListener onComplete = {});
void cancelAlert(AlertId id);  // unknown or closed: nothing

struct AlertInfo {
  AlertId id = 0;
  std::string title, message;
  std::vector<std::string> buttons;
};
// Open alerts, oldest first (the newest is on top).
std::vector<AlertInfo> openAlerts();
// Presses button `index` (1-based) of an open alert, as a tap on it would.
bool pressAlertButton(AlertId id, int index);

enum class InputPhase { Began, Editing, Submitted, Ended };

struct UserInputEvent {
  InputPhase phase = InputPhase::Began;
  std::string text;           // the whole text after the change
  std::string newCharacters;  // for editing
  ObjectPtr target;
};

using UserInputListener = std::function<void(const UserInputEvent&)>;

enum class ReturnKey { Done, Enter };

// A single-line field or a multi-line box. Typing goes to the field that has
// keyboard focus, even when it lies off screen.
class TextField : public Object {
 public:
  TextField(float w, float h, bool multiline);
  bool isMultiline() const { return multiline_; }
  const std::string& text() const { return text_; }
  void setText(std::string t);  // sends no event
  bool isEditable = true;
  bool hasBackground = true;
  Font font = Font::system();
  float fontSize = 24;
  Color textColor{0, 0, 0, 1};
  ReturnKey returnKey = ReturnKey::Done;
  std::string placeholder;

  ListenerId addUserInputListener(UserInputListener fn);

  // engine internals
  void deliver(const UserInputEvent& e);
  bool removeUserInputListener(ListenerId id);
  bool removeOwnListener(ListenerId id) override { return removeUserInputListener(id); }
  void onRemoved() override;
  void setTextInternal(std::string t) { text_ = std::move(t); }
  // Brings the editor drawn in the native layer up to date with the field
  // (place, size, text, caret). Runs every frame and after each edit.
  void syncEditor();
  // The drawn editor (a group in the native layer); null once removed.
  const GroupPtr& editor() const { return editor_; }
  const std::shared_ptr<Text>& shownText() const { return shownText_; }
  void noteEdited();  // restarts the caret's blink
  void attach();      // makes the editor and the focus handling (the makers call it)

 private:
  bool multiline_;
  std::string text_;
  engine::internal::ListenerList<UserInputListener> listeners_;
  GroupPtr editor_;
  ObjectPtr editorBackground_, caret_;
  std::shared_ptr<Text> shownText_;
  Font shownFont_;
  float shownWrap_ = -1;
  double lastEditMs_ = 0;
  ListenerId frameHook_ = 0;
};

std::shared_ptr<TextField> newTextField(const GroupPtr& parent, float x, float y, float w, float h);
std::shared_ptr<TextField> newTextBox(const GroupPtr& parent, float x, float y, float w, float h);

// Gives a field keyboard focus (sends it "began"; the field losing focus gets
// "ended"). Null takes the keyboard away.
void setKeyboardFocus(const ObjectPtr& field);
std::shared_ptr<TextField> keyboardFocus();

namespace internal {
// The frame loop hands typed text and editing keys ("backspace", "return")
// here; they go to the field with keyboard focus.
void onTypedText(const std::string& utf8);
void onTextKey(const std::string& keyName);
// True while a focused field takes the keyboard: key events then are the
// field's, and key listeners do not see them.
bool fieldHasKeyboard();
}  // namespace internal

}  // namespace engine::native
