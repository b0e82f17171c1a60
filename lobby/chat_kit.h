#pragma once
// What the group chat and a private conversation share: the message view
// with its lines, and the text entry (the box, its hidden send buffer and
// the message line) with the filter that Send runs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/native/native.h"
#include "engine/widgets/widgets.h"
#include "lobby/lobby_kit.h"

namespace lobby {

inline constexpr float kMessageViewHeight = 340;
inline constexpr float kConversationViewHeight = 310;
// A text of this many bytes or more never reaches the send buffer.
inline constexpr std::size_t kLongestChatText = 407;
inline constexpr double kEntryFocusDelayMs = 300;
inline constexpr const char* kEnterText = "Enter Text";

// A transparent bouncing view below the title, 600 wide, of the height given.
std::shared_ptr<engine::widget::ScrollView> newMessageView(const LobbyScreen& s, float height);
// One grey line per text, top to bottom; after each line but the first the
// view scrolls to its bottom in `scrollMs`.
void drawMessageLines(const std::shared_ptr<engine::widget::ScrollView>& view, const std::vector<std::string>& lines,
                      double scrollMs);

struct ChatEntry {
  std::shared_ptr<engine::native::TextField> box;
  std::shared_ptr<engine::Text> buffer;   // what Send sends (never seen)
  std::shared_ptr<engine::Text> message;  // refusals
  bool focusedOnce = false;
};
// The box, its faint backing, the buffer and the message line; the box takes
// its listener and the keyboard 300 ms later.
std::shared_ptr<ChatEntry> buildChatEntry(const LobbyScreen& s, float messageSize);
// The filter's verdict on the buffer at Send: the text to send (line breaks
// taken out), or none, with the buffer emptied and the refusal on the
// message line.
std::optional<std::string> judgeSend(ChatEntry& entry);
// Empties the buffer and the box after a send.
void clearEntry(ChatEntry& entry);

// The chats' Back (left) and Send (right) buttons.
void chatButtons(const LobbyScreen& s, std::function<void()> back, std::function<void()> send);

}  // namespace lobby
