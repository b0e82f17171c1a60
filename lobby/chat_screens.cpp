// The group chat, a private conversation and the inbox "VOXA-MESSAGES".
//
// What the player sends shows on their own screen only when its own copy
// comes back through the receiver: a group-chat line goes to every online
// user, the player included, and a private message to the partner and once
// more to the player's own name. The screens only read LIVECHAT and CHATS.
#include <memory>

#include "battle/run_flags.h"
#include "engine/core/log.h"
#include "engine/widgets/widgets.h"
#include "lobby/chat_kit.h"
#include "lobby/cloud_client.h"
#include "lobby/lobby_kit.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_state.h"
#include "lobby/private_chat_message.h"
#include "pet/pet_screen_state.h"

namespace lobby {
namespace {

constexpr double kRedrawScrollMs = 10;
constexpr double kFirstDrawScrollMs = 100;

std::vector<std::string> groupChatLines() {
  std::vector<std::string> lines;
  for (const GroupChatLine& line : lobbyState().LIVECHAT) lines.push_back(line.username + ": " + line.message + "\n");
  return lines;
}

std::vector<std::string> conversationLines(const Conversation& c) {
  std::vector<std::string> lines;
  for (const ConversationEntry& entry : c.messages) lines.push_back(entry.message + "\n");
  return lines;
}

// The group-chat send: waits for the next online-user answer (the first
// waiter to see it takes it), then sends the line to every name of it. The
// wait belongs to the screen: leaving the group chat drops a send that is
// still waiting.
void sendGroupChat(const LobbyScreen& s, const std::shared_ptr<ChatEntry>& entry, std::string text) {
  lobbyState().onlineUsersReceived = false;
  cloudClient.requestOnlineUsers();
  const engine::Scope wait = s.scope.child();
  wait.onEnterFrame([wait, entry, text](const engine::FrameEvent&) {
    if (!lobbyState().onlineUsersReceived) return;
    lobbyState().onlineUsersReceived = false;
    wait.close();
    const std::string message = groupChatMessage(text);
    if (const auto& table = lobbyState().USER_TABLE) {
      for (const std::string& name : *table) cloudClient.sendPrivateChat(name, message);
    }
    clearEntry(*entry);
  });
}

// The inbox's rows: a black label with a faint white bar over it, which
// takes the row's touches.
struct Row {
  std::shared_ptr<engine::Text> label;
  std::shared_ptr<engine::Rect> bar;
};

}  // namespace

void showGroupChat() {
  LobbyScreen s = openLobbyScreen(kGroupChatScreen);
  if (!s.group) return;
  const LobbyGeometry& g = geometry();
  auto view = newMessageView(s, kMessageViewHeight);
  lobbyText(s, "VOXA-GROUPCHAT", g.Px, g.Py - 270, 36);
  auto entry = buildChatEntry(s, 16);
  chatButtons(
      s, [] { showButtons(); },
      [s, entry] {
        if (auto text = judgeSend(*entry)) sendGroupChat(s, entry, *text);
      });
  auto shown = std::make_shared<MessageLines>();
  shown->draw(view, groupChatLines(), kRedrawScrollMs);
  auto drawn = std::make_shared<std::uint64_t>(lobbyState().liveChatFiled);
  s.scope.onEnterFrame([s, view, drawn, shown](const engine::FrameEvent&) {
    if (lobbyState().liveChatFiled == *drawn) return;
    *drawn = lobbyState().liveChatFiled;
    // Every line drawn again: those already shown keep their layout.
    shown->draw(view, groupChatLines(), kRedrawScrollMs);
  });
}

void showPrivateChat(const std::string& partner, std::optional<int> inboxIndex) {
  LobbyScreen s = openLobbyScreen(kPrivateChatScreen);
  if (!s.group) return;
  const LobbyGeometry& g = geometry();
  battle::runFlags().noNotify = true;
  // However the conversation closes, private-message banners show again.
  s.scope.onClose([] { battle::runFlags().noNotify = false; });
  auto view = std::make_shared<std::shared_ptr<engine::widget::ScrollView>>(newMessageView(s, kMessageViewHeight));
  lobbyText(s, partner, g.Px, g.Py - 270, 36)->name = "conversationTitle";
  auto entry = buildChatEntry(s, 24);
  chatButtons(
      s,
      [partner, inboxIndex] {
        destroy();
        if (inboxIndex) {
          showMessages();
        } else {
          messageInvite(partner);
        }
      },
      [entry, partner] {
        auto text = judgeSend(*entry);
        if (!text) return;
        const std::string me = lobbyState().USER_NAME;
        const std::string message = privateChatMessage(partner, me, *text);
        cloudClient.sendPrivateChat(partner, message);
        cloudClient.sendPrivateChat(me, message);
        clearEntry(*entry);
      });

  // The conversation is looked for one CHATS entry a frame, round and round,
  // until the receiver has filed it; it is known by its partner exactly.
  auto next = std::make_shared<std::size_t>(0);
  const engine::Scope search = s.scope.child();
  search.onEnterFrame([s, search, view, next, partner](const engine::FrameEvent&) {
    auto& chats = lobbyState().CHATS;
    if (*next >= chats.size()) *next = 0;
    if (chats.empty()) return;
    const std::size_t index = (*next)++;
    if (chats[index].partner != partner) return;
    search.close();
    auto drawn = std::make_shared<std::uint64_t>(chats[index].filed);
    auto shown = std::make_shared<MessageLines>();
    auto redraw = [s, view, index, shown](double scrollMs) {
      // A new view in place of the old, which hands its lines over first.
      auto old = *view;
      *view = newMessageView(s, kConversationViewHeight);
      shown->draw(*view, conversationLines(lobbyState().CHATS[index]), scrollMs);
      engine::display::remove(old);
    };
    redraw(kFirstDrawScrollMs);
    // messageUpdateListener: the conversation's index stays its own (CHATS
    // only grows while a conversation is open), and its partner is checked
    // all the same.
    s.scope.onEnterFrame([index, partner, drawn, redraw](const engine::FrameEvent&) {
      const auto& chats = lobbyState().CHATS;
      if (index >= chats.size() || chats[index].partner != partner) return;
      if (chats[index].filed == *drawn) return;
      *drawn = chats[index].filed;
      redraw(kRedrawScrollMs);
    });
  });
}

void showMessages() {
  LobbyScreen s = openLobbyScreen(kInboxScreen);
  if (!s.group) return;
  const LobbyGeometry& g = geometry();
  auto view = engine::widget::newScrollView(
      {.parent = s.group, .left = 20, .top = 150, .width = 600, .height = 400, .isBounceEnabled = true});
  view->name = "inboxView";
  lobbyText(s, "VOXA-MESSAGES", g.Px, g.Py - 270, 36);
  lobbyText(s, "Inbox:", g.Px, g.Py - 230, 36);
  lobbyState().onlineUsersReceived = false;
  cloudClient.requestOnlineUsers();
  blueButton(s, "Back", g.Px, g.Py + 345, 36, [] { showButtons(); });
  const auto& chats = lobbyState().CHATS;
  if (chats.empty()) {
    lobbyText(s, "No MESSAGES", g.Px, g.Py, 36);
    return;
  }
  // Drawn once: later conversations show the next time the inbox opens.
  float top = 20;
  float previousHeight = 0;
  for (std::size_t i = 0; i < chats.size(); ++i) {
    if (i > 0) top += 1.1f * previousHeight;
    // The row's label is the partner stored with the conversation, never a
    // cut of the conversation's name.
    const std::string partner = chats[i].partner;
    auto label = engine::display::newText({.parent = view->content(), .text = partner, .x = 350, .y = top,
                                           .width = 600, .font = pet::gameFont, .fontSize = 46,
                                           .align = engine::TextAlign::Left, .color = {0, 0, 0, 1}});
    label->anchorY = 0;
    label->name = "inboxRow";
    previousHeight = label->height();
    auto bar = engine::display::newRect(view->content(), label->x - 40, top - 2, 600, label->height());
    bar->anchorY = 0;
    bar->setFillColor(1, 1, 1, 0.5f);
    bar->name = "inboxBar";
    const int row = static_cast<int>(i + 1);
    s.scope.onTouch(bar, [view, partner, row](const engine::TouchEvent& e) {
      if (e.phase == engine::TouchPhase::Moved && engine::widget::movedBeyondHandOver(e)) {
        view->takeFocus(e);
      } else if (e.phase == engine::TouchPhase::Ended) {
        showPrivateChat(partner, row);
      }
      return true;
    });
  }
}

}  // namespace lobby
