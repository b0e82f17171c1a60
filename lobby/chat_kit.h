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
#include "lobby/user_name_rules.h"

namespace lobby {

inline constexpr float kMessageViewHeight = 340;
inline constexpr float kConversationViewHeight = 310;
// A text of this many bytes or more never reaches the send buffer.
inline constexpr std::size_t kLongestChatText = 407;
inline constexpr double kEntryFocusDelayMs = 300;
inline constexpr const char* kEnterText = "Enter Text";

// A transparent bouncing view below the title, 600 wide, of the height given.
std::shared_ptr<engine::widget::ScrollView> newMessageView(const LobbyScreen& s, float height);
// The message lines a chat shows, kept from one drawing to the next: a
// text's layout (its measure, the costly part) is made once, when it first
// shows, and a redraw of all lines re-places those it already holds.
class MessageLines {
 public:
  // One grey line per text in `view`, top to bottom, the view scrolled to
  // its bottom in `scrollMs` when it holds more than one: what the chat
  // shows when it removes every line and draws them all again. Lines held
  // from the last drawing are moved into `view` (a rebuilt view takes them
  // over); those no longer listed are removed.
  void draw(const std::shared_ptr<engine::widget::ScrollView>& view, const std::vector<std::string>& lines,
            double scrollMs);

 private:
  std::vector<std::shared_ptr<engine::Text>> shown_;
};

// The longest chat text a peer's message may bring: what the game's own
// box can send. A received text is cut there (at a character's start).
inline constexpr std::size_t kLongestReceivedChatText = kLongestChatText;
// A private line is the writer's name, ": " and the text.
inline constexpr std::size_t kLongestReceivedPrivateLine = kLongestUserName + 2 + kLongestChatText;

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
