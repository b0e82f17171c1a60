// "VOXA-TAMERS ONLINE": the players online with a prefix search and a
// refresh, a player's menu, and the battle invitation, whose YES hands over
// to the online battle in invitation mode.
#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "care/mode_entries.h"
#include "engine/core/log.h"
#include "engine/native/native.h"
#include "engine/widgets/widgets.h"
#include "lobby/cloud_client.h"
#include "lobby/lobby.h"
#include "lobby/lobby_kit.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_state.h"
#include "lobby/players_search.h"
#include "lobby/private_chat_receiver.h"
#include "pet/pet_screen_state.h"

namespace lobby {
namespace {

using engine::native::InputPhase;
using engine::native::UserInputEvent;

// The wait between a tap on Refresh and the rebuilt screen that sends the new request.
constexpr double kRefreshDelayMs = 1500;
// A kept position counts only below this: -120 is scrolled back to, while -20, or -35 itself,
// leaves the view where it is.
constexpr float kRestoredScrollBelow = -35;
constexpr double kRestoreScrollMs = 100;
// The typed text must be shorter than this: 14 bytes pass, 15 do not, and the label then keeps the
// last text that fitted. A letter that takes two bytes in UTF-8 counts twice.
constexpr std::size_t kSearchLabelLimit = 15;  // bytes

// What one list screen holds; its listeners reach it through the screen.
struct ListScreen {
  LobbyScreen s;
  std::optional<std::string> search;
  std::optional<float> scrollY;
  std::shared_ptr<engine::widget::ScrollView> view;
  std::shared_ptr<engine::Text> status, searchLabel;
  std::shared_ptr<engine::native::TextField> searchField;
  LobbyButton back, refresh, searchButton;
  // The listeners that come and go with the answer.
  engine::ListenerId searchInput = 0, searchTouch = 0, poll = 0, tracker = 0, backTouch = 0, refreshTouch = 0;
  engine::Scope rows;  // the bars of the last answer and their touches
  // The rows' name texts, kept from one answer to the next: a name that is
  // listed again keeps its text, laid out once, and is only re-placed.
  std::vector<std::shared_ptr<engine::Text>> labels;
};

// Declared early because attachAnswerListeners and attachPoll call each other.
void attachPoll(const std::shared_ptr<ListScreen>& l);

void layOutRows(const std::shared_ptr<ListScreen>& l) {
  l->rows.close();
  l->rows = l->s.scope.child();
  const std::vector<std::string> names = listedPlayers(lobbyState().USER_NAMES, lobbyState().USER_NAME, l->search);
  std::unordered_multimap<std::string_view, std::shared_ptr<engine::Text>> held;
  for (const auto& label : l->labels) {
    if (!label->isRemoved()) held.emplace(label->text(), label);
  }
  std::vector<std::shared_ptr<engine::Text>> labels;
  labels.reserve(names.size());
  const engine::GroupPtr& content = l->view->content();
  float top = 20;
  float previousHeight = 0;
  bool first = true;
  for (const std::string& name : names) {
    if (!first) top += 1.1f * previousHeight;
    first = false;
    std::shared_ptr<engine::Text> label;
    if (const auto it = held.find(name); it != held.end()) {
      label = it->second;
      held.erase(it);
      content->insert(label);  // to the end: each row's bar follows its text
      label->y = top;
    } else {
      label = engine::display::newText({.parent = content, .text = name, .x = 350, .y = top, .width = 600,
                                        .font = pet::gameFont, .fontSize = 46, .color = {0, 0, 0, 1}});
      label->anchorY = 0;
      label->name = "playerRow";
    }
    labels.push_back(label);
    previousHeight = label->height();
    auto bar = l->rows.own(engine::display::newRect(l->view->content(), label->x - 40, top - 2, 600, label->height()));
    bar->anchorY = 0;
    bar->setFillColor(1, 1, 1, 0.5f);
    bar->name = "playerBar";
    std::weak_ptr<engine::widget::ScrollView> view = l->view;
    l->rows.onTouch(bar, [view, name](const engine::TouchEvent& e) {
      if (e.phase == engine::TouchPhase::Moved && engine::widget::movedBeyondHandOver(e)) {
        if (auto v = view.lock()) v->takeFocus(e);
      } else if (e.phase == engine::TouchPhase::Ended) {
        destroy();
        messageInvite(name);
      }
      return true;
    });
  }
  for (auto& [text, label] : held) engine::display::remove(label);
  held.clear();  // it viewed the old texts: emptied before they go
  l->labels = std::move(labels);
  l->status->setText("TAMERS: " + std::to_string(names.size()));
}

// While the player types, the text is mirrored into the Search button's label, and the search is
// later read from that label, not from the field. Submitting or leaving the field reopens the
// whole screen with that search.
void onSearchInput(const std::shared_ptr<ListScreen>& l, const UserInputEvent& e) {
  if (e.phase == InputPhase::Editing) {
    if (e.text.size() < kSearchLabelLimit) l->searchLabel->setText(e.text);
    return;
  }
  if (e.phase != InputPhase::Submitted && e.phase != InputPhase::Ended) return;
  // Taken off before the rebuild, so that a field reporting both Submitted and Ended starts one
  // search, not two.
  l->searchField->removeListener(l->searchInput);
  l->searchInput = 0;
  // An empty text is still a search, not the lack of one: it matches every name and lifts the
  // 1000-entry cap.
  const std::string search = l->searchLabel->text();
  engine::print("Search: " + search);
  const std::optional<float> scrollY = listScrollY();
  onlineInvitePrivateMessaging(scrollY, search);
}

// What only works once the answer is in: the search, the position tracker
// and the poll for a later answer.
void attachAnswerListeners(const std::shared_ptr<ListScreen>& l) {
  // The screen owns the scope and the field these listeners are registered with, so a strong
  // reference in them would form a cycle.
  std::weak_ptr<ListScreen> weak = l;
  l->searchInput = l->searchField->addUserInputListener([weak](const UserInputEvent& e) {
    if (auto screen = weak.lock()) onSearchInput(screen, e);
  });
  l->searchTouch = l->s.scope.onTouch(l->searchButton.outline, [weak](const engine::TouchEvent& e) {
    auto screen = weak.lock();
    if (!screen) return true;
    // The label starts out as the word "Search"; clearing it keeps that word, or an earlier text,
    // from being submitted as the search.
    screen->searchLabel->setText("");
    if (e.phase == engine::TouchPhase::Began) engine::native::setKeyboardFocus(screen->searchField);
    return true;
  });
  l->tracker = l->s.scope.onEnterFrame([weak](const engine::FrameEvent&) {
    // listScrollY() outlives this screen: a refresh, a search and the player menu's Back all
    // reopen the list at the position last written here.
    if (auto screen = weak.lock()) listScrollY() = screen->view->getContentPosition().y;
  });
  attachPoll(l);
  l->view->setIsLocked(false);
}

// Takes off the search, the poll and (unless kept) the position tracker.
void detachAnswerListeners(ListScreen& l, bool keepTracker = false) {
  // An id of 0 means not attached: at the first answer only the poll is on.
  if (l.searchInput) l.searchField->removeListener(l.searchInput);
  l.s.scope.removeListener(l.searchTouch);
  l.s.scope.removeListener(l.poll);
  l.searchInput = l.searchTouch = l.poll = 0;
  if (!keepTracker) {
    l.s.scope.removeListener(l.tracker);
    l.tracker = 0;
  }
}

// onlineUserListener: nothing until an answer is in; then it lays the rows
// out and waits for the next answer.
void attachPoll(const std::shared_ptr<ListScreen>& l) {
  std::weak_ptr<ListScreen> weak = l;
  l->poll = l->s.scope.onEnterFrame([weak](const engine::FrameEvent&) {
    auto screen = weak.lock();
    if (!screen || !lobbyState().onlineUsersReceived) return;
    // This takes off the running poll too; attachAnswerListeners below puts on a fresh one, so no
    // listener is ever attached twice.
    detachAnswerListeners(*screen);
    // Cleared so that one answer is laid out once; the next answer sets it again.
    lobbyState().onlineUsersReceived = false;
    if (screen->scrollY && *screen->scrollY < kRestoredScrollBelow) {
      screen->view->scrollToPosition(std::nullopt, *screen->scrollY, kRestoreScrollMs);
    }
    layOutRows(screen);
    attachAnswerListeners(screen);
  });
}

// Back and Refresh stop reacting during the wait, and without the poll a late answer is not laid
// out. The tracker stays on, so scrolling in the meantime still counts when the screen is rebuilt.
// The rebuild drops any search.
void refresh(const std::shared_ptr<ListScreen>& l) {
  l->s.scope.removeListener(l->refreshTouch);
  l->s.scope.removeListener(l->backTouch);
  detachAnswerListeners(*l, true);
  l->status->setText("Refreshing");
  if (!lobbyState().lobbySubscribed) startUpConnectCloudClient();
  // Through the screen: a row touched meanwhile closes it, and the rebuild
  // never comes.
  l->s.scope.after(kRefreshDelayMs, [] { onlineInvitePrivateMessaging(listScrollY(), std::nullopt); });
}

}  // namespace

void onlineInvitePrivateMessaging(std::optional<float> scrollY, std::optional<std::string> search) {
  LobbyScreen s = openLobbyScreen(kPlayersScreen);
  if (!s.group) return;
  const LobbyGeometry& g = geometry();
  auto l = std::make_shared<ListScreen>();
  l->s = s;
  l->search = std::move(search);
  l->scrollY = scrollY;
  l->view = engine::widget::newScrollView({.parent = s.group,
                                           .left = 20,
                                           .top = 150,
                                           .width = g.W - 40,
                                           .height = 400,
                                           .isBounceEnabled = true});
  l->view->name = "playersView";
  lobbyText(s, "VOXA-ONLINE", g.Px, g.Py - 270, 36);
  l->status = lobbyText(s, "LOADING...", g.Px, g.Py - 230, 36);
  l->status->name = "playersStatus";
  lobbyState().onlineUsersReceived = false;
  cloudClient.requestOnlineUsers();
  l->back = blueButton(s, "Back", g.Px, g.Py + 345, 36, {});
  l->refresh = outlineButton(s, "Refresh", g.Px - 228, g.Py + 275, 20, {.widthMargin = 20, .heightMargin = 20}, {});
  l->searchField = engine::native::newTextField(s.group, 20000, 20000, 280, 140);
  l->searchField->name = "playersSearchField";
  l->searchField->returnKey = engine::native::ReturnKey::Enter;
  l->searchButton =
      outlineButton(s, "Search", g.Px + g.PW * 0.5f - 55, g.Py + 273, 24, {.widthMargin = 20, .heightMargin = 20}, {});
  l->searchLabel = l->searchButton.text;
  std::weak_ptr<ListScreen> weak = l;
  l->backTouch = s.scope.onTouch(l->back.outline, [](const engine::TouchEvent& e) {
    return onEnded(e, [] { showButtons(); });
  });
  l->refreshTouch = s.scope.onTouch(l->refresh.outline, [weak](const engine::TouchEvent& e) {
    return onEnded(e, [weak] {
      if (auto screen = weak.lock()) refresh(screen);
    });
  });
  l->view->setIsLocked(true);
  // The screen's teardown (destroy): everything above goes with its scope.
  s.scope.onClose([l] {
    if (engine::native::keyboardFocus() == l->searchField) engine::native::setKeyboardFocus(nullptr);
    l->rows.close();
    for (const auto& label : l->labels) engine::display::remove(label);
    l->labels.clear();
  });
  attachPoll(l);
}

// The menu of one player. Its Back reopens the list at the last tracked position but without the
// search that led here.
void messageInvite(const std::string& userName) {
  LobbyScreen s = openLobbyScreen(kPlayerMenuScreen);
  if (!s.group) return;
  const LobbyGeometry& g = geometry();
  lobbyText(s, userName, g.Px, g.Py - 270, 36)->name = "playerMenuName";
  const ButtonSize choice{.heightMargin = 20, .fixedWidth = g.PW + 10};
  outlineButton(s, "Private Message", g.Px, g.Py - 100, 36, choice, [userName] { showPrivateChat(userName); });
  outlineButton(s, "Invite to Battle", g.Px, g.Py, 36, choice, [userName] { confirmBattleInvite(userName); });
  blueButton(s, "Back", g.Px, g.Py + 345, 36, [] { onlineInvitePrivateMessaging(listScrollY(), std::nullopt); });
}

// On YES the order is: remove this screen, send the invitation, close the lobby, then start the
// battle. NO returns to the same player's menu.
void confirmBattleInvite(const std::string& userName) {
  LobbyScreen s = openLobbyScreen(kConfirmInviteScreen);
  if (!s.group) return;
  const LobbyGeometry& g = geometry();
  lobbyText(s, userName, g.Px, g.Py - 270, 36);
  lobbyText(s, "Invite to Battle", g.Px, g.Py - 200, 24);
  const ButtonSize pair{.fixedWidth = 80, .fixedHeight = 40};
  scaleButton(outlineButton(s, "YES", g.Px - 100, g.Py, 18, pair,
                            [userName] {
                              destroy();
                              engine::print("Inviting to battle:");
                              engine::print(userName);
                              engine::print("from " + lobbyState().USER_NAME);
                              // Asks the invitee for its games-service id and
                              // remembers the invitation, so that only its
                              // answer opens the two-player room.
                              inviteToBattle(userName);
                              closeLobby();
                              // The entry may be empty; then no battle starts, though the
                              // invitation is already sent and the lobby closed.
                              if (auto start = care::modeEntries().startOnlineBattle) {
                                start(care::OnlineStart::Invite);
                              }
                            }),
              1.6f);
  scaleButton(outlineButton(s, "NO", g.Px + 100, g.Py, 18, pair, [userName] { messageInvite(userName); }), 1.6f);
}

}  // namespace lobby
