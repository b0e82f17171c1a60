/*
 * Builds the parts that the group chat and the private conversation screens share: a scrolling
 * list of lines and a text entry with its send check. A screen first makes the view and the entry,
 * then passes the full list of lines to draw whenever its chat data changes. Typed text goes from
 * the box through the listener into the off-screen buffer, and Send judges that buffer, not the
 * box. On success the text goes back to the screen, which sends it and then clears the entry.
 */
#include "lobby/chat_kit.h"

#include <string_view>
#include <unordered_map>

#include "lobby/lobby_text.h"
#include "lobby/user_name_rules.h"
#include "lobby/word_filter.h"
#include "pet/pet_screen_state.h"

namespace lobby {
namespace {

constexpr float kViewTop = 100, kViewLeft = 20;
constexpr float kLineSize = 22;
constexpr float kFirstLineTop = 20, kLineStep = 1.05f;
constexpr float kBoxY = 500.5f, kBoxWidth = 600, kBoxHeight = 100;

}  // namespace

// Gives null when the screen has no group, which MessageLines::draw accepts. The width leaves the
// left margin of 20 on the right as well: a screen 640 wide gets a view of 600.
std::shared_ptr<engine::widget::ScrollView> newMessageView(const LobbyScreen& s, float height) {
  if (!s.group) return nullptr;
  auto view = engine::widget::newScrollView({.parent = s.group,
                                             .left = kViewLeft,
                                             .top = kViewTop,
                                             .width = geometry().W - 40,
                                             .height = height,
                                             .isBounceEnabled = true});
  view->name = "messageView";
  return view;
}

void MessageLines::draw(const std::shared_ptr<engine::widget::ScrollView>& view, const std::vector<std::string>& lines,
                        double scrollMs) {
  // The lines held, by text, each to be taken once (a text may repeat).
  std::unordered_multimap<std::string_view, std::shared_ptr<engine::Text>> held;
  for (const auto& line : shown_) {
    if (line && !line->isRemoved()) held.emplace(line->text(), line);
  }
  std::vector<std::shared_ptr<engine::Text>> next;
  next.reserve(lines.size());
  // Without a view nothing is placed, so the lines still held are all removed below and shown_
  // ends up empty.
  if (view) {
    const float width = view->viewWidth();
    const engine::GroupPtr& content = view->content();
    float top = kFirstLineTop;
    float previousHeight = 0;
    bool first = true;
    for (const std::string& text : lines) {
      // The step uses the height of the line above, so wrapped lines don't overlap. With heights
      // of 30 the tops are 20, 51.5 and 83.
      if (!first) top += kLineStep * previousHeight;
      first = false;
      std::shared_ptr<engine::Text> line;
      if (const auto it = held.find(text); it != held.end()) {
        // The pointer is copied out before the erase, which drops the map's own. If a text is
        // listed twice but held once, the first takes the held line and the second is built new.
        line = it->second;
        held.erase(it);
        content->insert(line);  // to the end, in order (from a removed view, too)
        // Only the position is set again; a reused line keeps the width and font it was made with.
        line->x = width / 2;
        line->y = top;
      } else {
        line = engine::display::newText({.parent = content,
                                         .text = text,
                                         .x = width / 2,
                                         .y = top,
                                         .width = width,
                                         .font = pet::gameFont,
                                         .fontSize = kLineSize,
                                         .align = engine::TextAlign::Left,
                                         .color = {150.0f / 255, 150.0f / 255, 150.0f / 255, 1}});
        line->anchorY = 0;
        line->name = "messageLine";
      }
      previousHeight = line->height();
      next.push_back(std::move(line));
    }
  }
  // The lines no longer listed go before the view measures its content.
  for (auto& [text, line] : held) engine::display::remove(line);
  held.clear();  // it viewed the old lines' texts: emptied before they go
  // Each placed line but the first scrolled the view to the bottom of what
  // was placed so far, from where the view stands, all in the same moment:
  // the last of them decides, and it is made once.
  if (view && next.size() > 1) view->scrollToBottom(scrollMs);
  shown_ = std::move(next);
}

std::shared_ptr<ChatEntry> buildChatEntry(const LobbyScreen& s, float messageSize) {
  auto entry = std::make_shared<ChatEntry>();
  if (!s.group) return entry;
  const LobbyGeometry& g = geometry();
  auto backing = engine::display::newRect(s.group, g.W * 0.5f, kBoxY, kBoxWidth, kBoxHeight);
  backing->setFillColor(1, 1, 1, 0.05f);
  auto box = engine::native::newTextBox(s.group, g.W * 0.5f, kBoxY, kBoxWidth, kBoxHeight);
  box->name = "chatTextBox";
  box->font = pet::gameFont;
  box->fontSize = 16;
  box->textColor = {0.8f, 0.8f, 0.8f, 1};
  box->hasBackground = false;
  box->setText(kEnterText);
  entry->box = box;
  entry->buffer = engine::display::newText({.parent = s.group, .text = kEnterText, .x = 20000, .y = 430, .width = 600,
                                            .font = pet::gameFont, .fontSize = 16, .color = {0, 0, 0, 1}});
  entry->buffer->anchorX = 0;
  entry->buffer->anchorY = 0;
  entry->buffer->name = "sendBuffer";
  entry->message = lobbyText(s, "", g.Px, g.Py + 100, messageSize);
  entry->message->name = "chatMessage";
  // The entry owns the box and the box keeps the listener, so a strong capture there would be a
  // cycle.
  std::weak_ptr<ChatEntry> weak = entry;
  s.scope.after(kEntryFocusDelayMs, [s, weak] {
    auto e = weak.lock();
    if (!e) return;
    const engine::ListenerId id = e->box->addUserInputListener([weak](const engine::native::UserInputEvent& ev) {
      auto e = weak.lock();
      if (!e) return;
      using engine::native::InputPhase;
      if (ev.phase == InputPhase::Began) {
        e->message->setText("");
        // Only the first focus wipes the prompt; later ones leave what was typed.
        if (!e->focusedOnce) {
          e->focusedOnce = true;
          e->box->setText("");
          e->buffer->setText("");
        }
      } else if (ev.phase == InputPhase::Editing) {
        e->message->setText("");
        // A text of 407 still passes. At 408 the buffer keeps the last text that fitted, and Send
        // takes that one although the box holds more.
        if (ev.text.size() <= kLongestChatText) e->buffer->setText(ev.text);
      }
    });
    auto box = e->box;
    s.scope.onClose([box, id] {
      box->removeListener(id);
      // Focus is given up only if this box still has it, so a field that took it since keeps it.
      if (engine::native::keyboardFocus() == box) engine::native::setKeyboardFocus(nullptr);
    });
    engine::native::setKeyboardFocus(e->box);
  });
  // Owned by the screen: its listeners only hold it weakly.
  s.scope.onClose([entry] {});
  return entry;
}

// The first check sees the text with its line breaks, the second the text without them, and the
// first refusal found stands. A refusal leaves the box as it is, and the next edit fills the
// buffer again. An accepted text stays in the buffer until the caller runs clearEntry.
std::optional<std::string> judgeSend(ChatEntry& entry) {
  const std::string text = entry.buffer->text();
  const char* refusal = nullptr;
  switch (checkText(text)) {
    case TextCheck::Offensive: refusal = kMsgKeepItClean; break;
    case TextCheck::PhoneNumber: refusal = kMsgNoPhoneNumbers; break;
    default: break;
  }
  std::string toSend = withoutLineBreaks(text);
  // A text that would break the online stream is refused like an unclean one.
  if (!refusal && !isCleanText(toSend)) refusal = kMsgKeepItClean;
  if (refusal) {
    entry.buffer->setText("");
    entry.message->setText(refusal);
    return std::nullopt;
  }
  return toSend;
}

// Kept apart from judgeSend because the group chat clears only once the online-user answer has
// come and the line is sent. The message line is left alone.
void clearEntry(ChatEntry& entry) {
  entry.buffer->setText("");
  entry.box->setText("");
}

void chatButtons(const LobbyScreen& s, std::function<void()> back, std::function<void()> send) {
  const LobbyGeometry& g = geometry();
  blueButton(s, "Back", g.Px - 150, g.Py + 260, 36, std::move(back));
  blueButton(s, "Send", g.Px + 150, g.Py + 260, 36, std::move(send));
}

}  // namespace lobby
