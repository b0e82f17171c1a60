// The user-name screen, its check and the confirmation of a new name.
//
// The name that the checks use is the screen's hidden taken text: it follows
// the field's text while it is shorter than 15 bytes and then stays, so a
// name typed long and shortened again is still checked long. A submission
// checks it against the rules once an online-user answer is at hand; the
// server has the last word on YES, when the name is claimed (registered).
#include <memory>

#include "engine/core/log.h"
#include "engine/native/native.h"
#include "lobby/cloud_client.h"
#include "lobby/lobby.h"
#include "lobby/lobby_kit.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_state.h"
#include "lobby/user_name_rules.h"
#include "pet/pet_screen_state.h"
#include "save/save_stores.h"

namespace lobby {
namespace {

using engine::native::InputPhase;
using engine::native::TextField;
using engine::native::UserInputEvent;

constexpr std::size_t kTakenTextLimit = 15;  // bytes
constexpr double kCheckTimeoutMs = 2000;
constexpr double kNameGlideMs = 350;
constexpr int kSavedUserNameEntry = 7;

// What one user-name screen holds; the field's listener and the check reach
// it through the screen's scope only.
struct NameScreen {
  LobbyScreen s;
  std::shared_ptr<engine::Text> taken, message;
  std::shared_ptr<TextField> field;
  engine::ListenerId fieldListener = 0;
  // The check running now (a new submission closes the one before).
  engine::Scope check;
};

void onNameInput(const std::shared_ptr<NameScreen>& n, const UserInputEvent& e);

void makeField(const std::shared_ptr<NameScreen>& n, float fontSize) {
  auto field = engine::native::newTextField(n->s.group, 320, 345.6f, 400, 100);
  field->name = "userNameField";
  field->font = pet::gameFont;
  field->fontSize = fontSize;
  field->textColor = {0.8f, 0.8f, 0.8f, 1};
  field->hasBackground = false;
  std::weak_ptr<NameScreen> weak = n;
  n->fieldListener = field->addUserInputListener([weak](const UserInputEvent& e) {
    if (auto screen = weak.lock()) onNameInput(screen, e);
  });
  n->field = field;
  engine::native::setKeyboardFocus(field);
}

void checkUserName(const std::shared_ptr<NameScreen>& n);

void onNameInput(const std::shared_ptr<NameScreen>& n, const UserInputEvent& e) {
  if (e.phase == InputPhase::Editing) {
    n->message->setText("");
    if (n->taken->text().size() < kTakenTextLimit) n->taken->setText(e.text);
    return;
  }
  if (e.phase != InputPhase::Submitted && e.phase != InputPhase::Ended) return;
  n->field->removeListener(n->fieldListener);
  engine::print("Submitted user name: " + n->taken->text());
  if (n->taken->text().empty()) {
    destroy();
    getUserName();
    return;
  }
  checkUserName(n);
  engine::native::setKeyboardFocus(nullptr);
  engine::display::remove(n->field);
  makeField(n, 16);
}

void confirmUserName(const std::string& name);

// Applies the rules to the taken text once an online-user answer is at hand
// (the flag is not cleared first: an answer not yet consumed counts at once),
// or ends with "Connection Error" after 2000 ms.
void applyRules(const std::shared_ptr<NameScreen>& n) {
  const std::string name = n->taken->text();
  if (auto refusal = userNameRefusal(name, lobbyState().USER_NAMES)) {
    destroy();
    getUserName(*refusal);
    return;
  }
  confirmUserName(name);
}

// True when no connection can bring an answer: the lobby connects only
// under a user name, and this player has none (a first visit, or the name
// was erased). The in-use rule then has the last list to go by, and the
// server has the last word when the name is claimed.
bool noConnectionWithoutAName() {
  const save::Value saved = save::getNewNewSaveArray(kSavedUserNameEntry);
  const bool hasName = saved.is_string() && !saved.get<std::string>().empty();
  return !hasName && !cloudClient.isConnected() && !cloudClient.isConnecting();
}

void checkUserName(const std::shared_ptr<NameScreen>& n) {
  n->check.close();
  n->check = n->s.scope.child();
  cloudClient.requestOnlineUsers();
  const engine::Scope check = n->check;
  if (noConnectionWithoutAName()) {
    // On the next frame, as an answer at hand would be.
    check.after(1, [n, check] {
      check.close();
      applyRules(n);
    });
    return;
  }
  check.after(kCheckTimeoutMs, [n, check] {
    check.close();
    n->message->setText(kMsgConnectionError);
  });
  check.onEnterFrame([n, check](const engine::FrameEvent&) {
    engine::print(std::string("onlineUsersReceived: ") + (lobbyState().onlineUsersReceived ? "true" : "false"));
    if (!lobbyState().onlineUsersReceived) return;
    check.close();
    applyRules(n);
  });
}

void awaitClaim();

// The accepted name rises from below the screen with "Are You Sure?" under
// it; YES claims it at the server.
void confirmUserName(const std::string& name) {
  LobbyScreen s = openLobbyScreen(kConfirmNameScreen);
  if (!s.group) return;
  const LobbyGeometry& g = geometry();
  engine::print("Accepted user name: " + name);
  auto shown = lobbyText(s, name, g.Px, g.Py + 20000, 32);
  shown->name = "newUserName";
  s.scope.transitionTo(shown, {.time = kNameGlideMs, .y = g.H * 0.2f});
  s.scope.after(1, [s, shown, name] {
    const LobbyGeometry& g = geometry();
    shown->setFontSize(33);
    lobbyText(s, "Are You Sure?", g.Px, g.H * 0.25f, 42);
    const ButtonSize pair{.fixedWidth = 80, .fixedHeight = 40};
    const float y = g.H * 0.25f + 200;
    scaleButton(outlineButton(s, "YES", g.Px - 100, y, 18, pair,
                              [name] {
                                claimUserName(name);
                                reconnectUnderNewName();
                                awaitClaim();
                              }),
                1.6f);
    scaleButton(outlineButton(s, "NO", g.Px + 100, y, 18, pair, [] { getUserName(); }), 1.6f);
  });
}

// After YES: frame by frame until the server has taken the name (the menu
// with the new name), found it taken, or not answered.
void awaitClaim() {
  LobbyScreen s = openLobbyScreen(kNameWaitScreen);
  if (!s.group) return;
  const engine::Scope scope = s.scope;
  scope.onEnterFrame([scope](const engine::FrameEvent&) {
    const NameClaim& claim = nameClaim();
    switch (claim.state) {
      case NameClaimState::Waiting: return;
      case NameClaimState::Accepted: {
        scope.close();
        lobbyState().onlineUsersReceived = false;
        showButtons(claim.name);
        return;
      }
      case NameClaimState::Taken:
      case NameClaimState::Failed:
      case NameClaimState::None: {
        const std::string message = claim.message.empty() ? std::string(kMsgConnectionError) : claim.message;
        scope.close();
        getUserName(message);
        return;
      }
    }
  });
}

}  // namespace

void getUserName(const std::optional<std::string>& message) {
  LobbyScreen s = openLobbyScreen(kUserNameScreen);
  if (!s.group) return;
  const LobbyGeometry& g = geometry();
  auto n = std::make_shared<NameScreen>();
  n->s = s;
  lobbyText(s, "Create UserName", g.Px, g.Py - 200, 36);
  n->taken = lobbyText(s, "", g.Px, g.Py + 20000, 36);
  n->taken->name = "takenUserName";
  n->message = lobbyText(s, message.value_or(""), g.Px, g.Py + 100, 24);
  n->message->name = "userNameMessage";
  makeField(n, 70);
  auto box = engine::display::newRect(s.group, 320, 345.6f, 400, 100);
  box->setFillColor(1, 1, 1, 0.05f);
  outlineButton(s, "Back", g.Px, g.Py + 280, 36, {}, [] {
    destroy();
    closeLobby();
  });
  // The screen's teardown: the field's listener goes with the field, and the
  // keyboard with the screen.
  s.scope.onClose([n] {
    n->field->removeListener(n->fieldListener);
    if (engine::native::keyboardFocus() == n->field) engine::native::setKeyboardFocus(nullptr);
    n->check.close();
  });
}

}  // namespace lobby
