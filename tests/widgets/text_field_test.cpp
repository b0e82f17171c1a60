/*
 * Tests native text fields and boxes through the keyboard focus, simulated typing and the events
 * their listeners receive. The focus is one state shared by the whole engine: setKeyboardFocus
 * moves it, and typed text goes to the focused field if that field is editable. Events are copied
 * into a list of Seen records and compared as a whole, so a missing, extra or misplaced event
 * fails the test. Whether a listener is added before or after the focus decides if the began event
 * is in that list. The last tests look at the editor object that shows a field on the native
 * layer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/widgets/widget_fixture.h"

namespace widgets_test {
namespace {

using engine::native::InputPhase;
using engine::native::TextField;
using engine::native::UserInputEvent;

// A copy of one input event that outlives the callback. The defaulted equality lets whole
// sequences be compared in one expectation.
struct Seen {
  InputPhase phase;
  // text is the full content after the event, and added is just what that event brought in, which
  // is empty for a deletion.
  std::string text, added;
  friend bool operator==(const Seen&, const Seen&) = default;
};

// Lets a failed comparison print readable events. The names are picked by the phase's numeric
// value, so they must stay in the order of InputPhase.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  static const char* names[] = {"began", "editing", "submitted", "ended"};
  return os << names[static_cast<int>(s.phase)] << "(" << s.text << "|" << s.added << ")";
}

class TextFieldTest : public EngineTest {
 protected:
  // The listener keeps a reference to the list, so the list has to live as long as the field can
  // still send events.
  void listen(const std::shared_ptr<TextField>& field, std::vector<Seen>& into) {
    field->addUserInputListener([&into](const UserInputEvent& e) { into.push_back({e.phase, e.text, e.newCharacters}); });
  }
};

TEST_F(TextFieldTest, TypingGoesThroughThePhasesOfAField) {
  auto field = engine::native::newTextField(nullptr, 320, 345.6f, 400, 100);
  std::vector<Seen> seen;
  // Added before the focus is given, or the began event would be missed.
  listen(field, seen);
  engine::native::setKeyboardFocus(field);
  // One call to type makes one editing event for all its characters, so "ab" arrives whole and not
  // letter by letter.
  type("ab");
  type("c");
  textKey("backspace");
  // Return submits but leaves the focus where it is. The ended event comes only from giving the
  // focus up on the next line.
  textKey("return");
  engine::native::setKeyboardFocus(nullptr);
  const std::vector<Seen> expected = {
      {InputPhase::Began, "", ""},           {InputPhase::Editing, "ab", "ab"},
      {InputPhase::Editing, "abc", "c"},     {InputPhase::Editing, "ab", ""},
      {InputPhase::Submitted, "ab", ""},     {InputPhase::Ended, "ab", ""},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(field->text(), "ab");
  type("zzz");  // no focus: typing goes nowhere
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(seen.size(), expected.size());
}

TEST_F(TextFieldTest, ReturnBreaksTheLineInABoxAndSubmitsAField) {
  struct Case {
    bool box;
    std::string typed;
    std::vector<Seen> expected;
  };
  // A newline inside typed text is dropped by the field, giving "hithere", and kept by the box.
  // The return key then submits the field, while in the box it is one more edit that adds "\n".
  const Case cases[] = {
      {false, "hi\nthere", {{InputPhase::Editing, "hithere", "hithere"}, {InputPhase::Submitted, "hithere", ""}}},
      {true, "hi\nthere",
       {{InputPhase::Editing, "hi\nthere", "hi\nthere"}, {InputPhase::Editing, "hi\nthere\n", "\n"}}},
  };
  for (const Case& c : cases) {
    auto field = c.box ? engine::native::newTextBox(nullptr, 320, 500.5f, 600, 100)
                       : engine::native::newTextField(nullptr, 320, 500.5f, 600, 100);
    // Focused before listening, so the began event stays out of the expected lists.
    engine::native::setKeyboardFocus(field);
    std::vector<Seen> seen;
    listen(field, seen);
    type(c.typed);
    textKey("return");
    EXPECT_EQ(seen, c.expected) << c.box;
    // Each case uses the same place and the same focus, so the old field goes before the next is
    // made.
    engine::display::remove(field);
  }
}

TEST_F(TextFieldTest, BackspaceTakesAWholeCharacterAndStopsAtEmpty) {
  auto field = engine::native::newTextField(nullptr, 100, 100, 200, 50);
  engine::native::setKeyboardFocus(field);
  // These three characters take 1, 2 and 3 bytes in UTF-8. The first backspace has to remove three
  // bytes together, since cutting one would leave a broken character.
  type("a\xC3\xA9\xE4\xB8\xAD");  // "a", e acute, a Chinese character
  std::vector<Seen> seen;
  listen(field, seen);
  textKey("backspace");
  EXPECT_EQ(field->text(), "a\xC3\xA9");
  textKey("backspace");
  textKey("backspace");
  EXPECT_EQ(field->text(), "");
  textKey("backspace");  // nothing left: no event
  // Four key presses but three events: the last one found the field empty.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(TextFieldTest, AFocusedFieldFarOffScreenStillGetsTyping) {
  // The place is far outside the stage, so no tap could reach the field. Focus by call has to be
  // enough, and nothing may drop the typing because the field cannot be seen.
  auto search = engine::native::newTextField(nullptr, 20000, 20000, 280, 140);
  // A different return key setting still leads to a submitted event.
  search->returnKey = engine::native::ReturnKey::Enter;
  std::vector<Seen> seen;
  listen(search, seen);
  engine::native::setKeyboardFocus(search);
  type("pip");
  textKey("return");
  EXPECT_EQ(search->text(), "pip");
  EXPECT_EQ(seen, (std::vector<Seen>{{InputPhase::Began, "", ""},
                                     {InputPhase::Editing, "pip", "pip"},
                                     {InputPhase::Submitted, "pip", ""}}));
}

TEST_F(TextFieldTest, MovingTheFocusEndsOneFieldAndBeginsTheOther) {
  auto a = engine::native::newTextField(nullptr, 320, 200, 400, 80);
  auto b = engine::native::newTextBox(nullptr, 320, 400, 400, 80);
  std::vector<Seen> seenA, seenB;
  listen(a, seenA);
  listen(b, seenB);
  engine::native::setKeyboardFocus(a);
  engine::native::setKeyboardFocus(a);  // already focused: nothing new
  type("x");
  // Moving straight to another field ends the first with its text, "x", and begins the second with
  // its own, still empty.
  engine::native::setKeyboardFocus(b);
  type("y");
  EXPECT_EQ(seenA, (std::vector<Seen>{{InputPhase::Began, "", ""},
                                      {InputPhase::Editing, "x", "x"},
                                      {InputPhase::Ended, "x", ""}}));
  EXPECT_EQ(seenB, (std::vector<Seen>{{InputPhase::Began, "", ""}, {InputPhase::Editing, "y", "y"}}));
  EXPECT_EQ(engine::native::keyboardFocus(), b);
}

TEST_F(TextFieldTest, AnEndedListenerMayGiveTheFocusToANewField) {
  // The name screen: losing the focus submits, and the field is replaced by
  // a fresh one that takes the focus.
  auto first = engine::native::newTextField(nullptr, 320, 345.6f, 400, 100);
  std::shared_ptr<TextField> second;
  std::vector<Seen> seenSecond;
  // Runs inside the setKeyboardFocus(nullptr) call further down. It changes the focus twice and
  // removes the field whose event is being delivered, so the engine has to cope with both during
  // the call.
  first->addUserInputListener([&](const UserInputEvent& e) {
    if (e.phase != InputPhase::Ended) return;
    // The field is already losing the focus, so this must not send a second ended event, which
    // would enter this listener again.
    engine::native::setKeyboardFocus(nullptr);
    engine::display::remove(first);
    second = engine::native::newTextField(nullptr, 320, 345.6f, 400, 100);
    listen(second, seenSecond);
    engine::native::setKeyboardFocus(second);
  });
  engine::native::setKeyboardFocus(first);
  engine::native::setKeyboardFocus(nullptr);
  ASSERT_TRUE(second);
  // The outer call asked for no focus at all, but what the listener set while it ran must stand.
  EXPECT_EQ(engine::native::keyboardFocus(), second);
  EXPECT_EQ(seenSecond, (std::vector<Seen>{{InputPhase::Began, "", ""}}));
  type("n");
  EXPECT_EQ(second->text(), "n");
}

TEST_F(TextFieldTest, ATouchOnAnEditableFieldGivesItTheKeyboard) {
  auto field = engine::native::newTextField(nullptr, 320, 345.6f, 400, 100);
  auto locked = engine::native::newTextField(nullptr, 320, 700, 400, 100);
  // Still on the stage and still in the way of a tap, but it may not take the keyboard.
  locked->isEditable = false;
  // A faint box drawn over the field, as the name screen does, lets it through.
  engine::display::newRect(nullptr, 320, 345.6f, 400, 100)->alpha = 0.05f;
  std::vector<Seen> seen;
  listen(field, seen);
  tap(320, 345);
  EXPECT_EQ(engine::native::keyboardFocus(), field);
  EXPECT_EQ(seen, (std::vector<Seen>{{InputPhase::Began, "", ""}}));
  tap(320, 700);
  // The tap on the field that cannot be edited neither moves the focus there nor takes it from the
  // first one.
  EXPECT_EQ(engine::native::keyboardFocus(), field);
}

TEST_F(TextFieldTest, KeyboardBelongsToAnEditableFocusedFieldOnly) {
  int keys = 0;
  // Counts the key events that get past the text fields. It returns false, so it does not claim
  // the key.
  engine::runtime::addKeyListener([&](const engine::KeyEvent&) { return ++keys, false; });
  auto field = engine::native::newTextField(nullptr, 320, 300, 400, 80);
  EXPECT_FALSE(engine::native::internal::fieldHasKeyboard());
  engine::native::setKeyboardFocus(field);
  EXPECT_TRUE(engine::native::internal::fieldHasKeyboard());
  ctx().queueKey("a", engine::KeyPhase::Down);
  frames(1);
  // While an editable field has the focus, the key is kept from the runtime listener.
  EXPECT_EQ(keys, 0);
  // The focus itself is not touched. Turning editing off is enough to free the keyboard, because
  // both conditions have to hold.
  field->isEditable = false;
  EXPECT_FALSE(engine::native::internal::fieldHasKeyboard());
  type("q");
  EXPECT_EQ(field->text(), "");
  ctx().queueKey("a", engine::KeyPhase::Down);
  frames(1);
  // Exactly one: the second queued key. The key pressed while the field was editable stayed
  // hidden, and the typed "q" brought no key event.
  EXPECT_EQ(keys, 1);
}

TEST_F(TextFieldTest, SetTextSendsNothingAndListenersCanBeDetached) {
  auto box = engine::native::newTextBox(nullptr, 320, 500.5f, 600, 100);
  std::vector<Seen> seen;
  // The id is kept because it is what detaches this listener later.
  const engine::ListenerId id =
      box->addUserInputListener([&](const UserInputEvent& e) { seen.push_back({e.phase, e.text, e.newCharacters}); });
  box->setText("Enter Text");
  EXPECT_EQ(box->text(), "Enter Text");
  EXPECT_TRUE(seen.empty());
  engine::native::setKeyboardFocus(box);
  // The began event carries the text set from code, although setting it sent no event of its own.
  EXPECT_EQ(seen, (std::vector<Seen>{{InputPhase::Began, "Enter Text", ""}}));
  EXPECT_TRUE(box->removeListener(id));  // the ordinary way to detach
  type("!");
  // The field goes on taking text after the listener is gone. Only the reporting stops.
  EXPECT_EQ(box->text(), "Enter Text!");
  EXPECT_EQ(seen.size(), 1u);
  // Detaching an id a second time finds nothing and says so by returning false.
  EXPECT_FALSE(box->removeListener(id));
}

TEST_F(TextFieldTest, RemovingTheFocusedFieldTakesTheKeyboardAndItsEditorAway) {
  // A field adds one object to the native layer for its editor. The count before shows later that
  // this object has gone too.
  const std::size_t layerBefore = engine::display::internal::nativeLayer()->numChildren();
  auto field = engine::native::newTextField(nullptr, 320, 300, 400, 80);
  EXPECT_EQ(engine::display::internal::nativeLayer()->numChildren(), layerBefore + 1);
  std::vector<Seen> seen;
  listen(field, seen);
  engine::native::setKeyboardFocus(field);
  engine::display::remove(field);
  EXPECT_EQ(engine::native::keyboardFocus(), nullptr);
  EXPECT_FALSE(engine::native::internal::fieldHasKeyboard());
  EXPECT_EQ(engine::display::internal::nativeLayer()->numChildren(), layerBefore);
  type("x");
  // Removal takes the focus away without an ended event, and the typing after it reaches nobody.
  EXPECT_EQ(seen.size(), 1u);  // began only
}

TEST_F(TextFieldTest, TheEditorFollowsTheFieldAndShowsItsText) {
  auto panel = engine::display::newGroup(nullptr);
  auto field = engine::native::newTextField(panel, 320, 345.6f, 400, 100);
  field->font = engine::Font::pixel();
  field->fontSize = 70;
  field->textColor = {0.8f, 0.8f, 0.8f, 1};
  field->hasBackground = false;
  engine::native::setKeyboardFocus(field);
  type("Pip");
  // The editor is checked after a frame has passed, so that it has caught up with the settings and
  // the typed text.
  frames(1);
  const auto& editor = field->editor();
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->isVisible);
  // The editor is placed by its top-left corner and the field by its centre: 320 - 400 / 2 = 120
  // and 345.6 - 100 / 2 = 295.6.
  EXPECT_FLOAT_EQ(editor->x, 120);
  EXPECT_NEAR(editor->y, 295.6f, 1e-3);
  ASSERT_TRUE(field->shownText());
  EXPECT_EQ(field->shownText()->text(), "Pip");
  EXPECT_EQ(field->shownText()->font(), engine::Font::pixel());
  EXPECT_FLOAT_EQ(field->shownText()->fontSize(), 70);
  EXPECT_EQ(field->shownText()->fill.from, (engine::Color{0.8f, 0.8f, 0.8f, 1}));

  // The editor sits on the native layer and not in the panel, so it does not move along by itself.
  // After a frame it has to show the panel's shift: 120 + 50 = 170.
  panel->x = 50;
  frames(1);
  EXPECT_FLOAT_EQ(editor->x, 170);
  // Hiding a parent must reach the editor in the same way, since it is not among the panel's
  // children.
  panel->isVisible = false;
  frames(1);
  EXPECT_FALSE(editor->isVisible);
  panel->isVisible = true;
  field->setText("");
  // The placeholder is expected once the field is both empty and without the focus, which the
  // lines around this one arrange.
  field->placeholder = "name";
  engine::native::setKeyboardFocus(nullptr);
  frames(1);
  EXPECT_TRUE(editor->isVisible);
  EXPECT_EQ(field->shownText()->text(), "name");
}

}  // namespace
}  // namespace widgets_test
