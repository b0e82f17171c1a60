#pragma once
// The lobby's screens on the test harness, over the scripted transport: a
// small server script answers as the online server would, one frame after
// each request (a connection comes up, registering unless the name is in
// `taken`; the online users are `online`; a message to our own name comes
// back to us), and helpers open the lobby over a standing pet screen, tap
// its buttons by their text and read what it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/run_flags.h"
#include "engine/display/text.h"
#include "engine/native/native.h"
#include "engine/widgets/widgets.h"
#include "lobby/lobby.h"
#include "lobby/lobby_kit.h"
#include "lobby/lobby_screens.h"
#include "pet/pet_screen.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "tests/lobby/fake_transport.h"
#include "tests/support/build_paths.h"

namespace test {

class LobbyScreensTest : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    battle::runFlags() = {};  // run-wide: a banner of an earlier test may not have ended
    installSettings();  // the English strings, as launchApp sets them
    engine::runtime::addEnterFrameListener([this](const engine::FrameEvent&) { answer(); });
  }
  void TearDown() override {
    lobby::closeLobby();
    LobbyTest::TearDown();
  }

  // What the scripted server knows.
  std::vector<std::string> online;  // user names in the lobby room
  std::set<std::string> taken;      // names registered elsewhere
  bool serverUp = true;             // false: nothing answers

  // The texts of the chat's message lines shown, top to bottom.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& o : findAllByName("messageLine")) {
      if (auto t = std::dynamic_pointer_cast<engine::Text>(o)) out.push_back(t->text());
    }
    return out;
  }

  // A pet screen standing, as the battle menu leaves it for a mode.
  void buildPetScreen() {
    standPetScreen();
  }

  // Signed in under a saved name, as at start-up, and in the room.
  void signIn(const std::string& name) {
    save::setNewNewSaveArray(7, name);
    if (std::find(online.begin(), online.end(), name) == online.end()) online.push_back(name);
    lobby::startUpConnectCloudClient();
    ASSERT_TRUE(advanceUntil([] { return lobby::lobbyState().lobbySubscribed; }, 30));
    ASSERT_EQ(lobby::lobbyState().USER_NAME, name);
    // A first online list, consumed.
    lobby::cloudClient.requestOnlineUsers();
    ASSERT_TRUE(advanceUntil([] { return lobby::lobbyState().onlineUsersReceived; }, 30));
    lobby::lobbyState().onlineUsersReceived = false;
    transport->sent.clear();
    sentSeen = 0;
  }

  // The battle button, "ONLINE", then "VOXA-ONLINE" and its slide-out.
  void openLobbyFromMenu() {
    ASSERT_TRUE(tap(pet::build().battleButtonTouch));
    advanceMs(150);
    ASSERT_TRUE(tapText("ONLINE"));
    advanceMs(450);
    ASSERT_TRUE(tapText("VOXA-ONLINE"));
    advanceMs(350);
    ASSERT_TRUE(lobby::lobbyIsOpen());
    ASSERT_EQ(lobby::shownScreen(), lobby::kMenuScreen);
  }

  // Taps a lobby button by its text (its outline takes the touch), or a text.
  bool tapText(const std::string& text) {
    if (auto outline = findByName(text + " outline")) return tap(outline);
    auto t = findByText(text);
    return t && tap(t);
  }

  // The text of the object of that name ("<none>" when there is none).
  std::string shownText(const char* name) const {
    auto o = std::dynamic_pointer_cast<engine::Text>(findByName(name));
    return o ? o->text() : "<none>";
  }

  // The texts sent so far, to anyone, as (recipient, text).
  std::vector<std::pair<std::string, std::string>> sentMessages() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& s : transport->sent) {
      out.emplace_back(services::cloud::userNameOf(s.account).value_or("?"), s.text);
    }
    return out;
  }

  // Types into the field that has the keyboard and submits with return.
  void typeAndSubmit(const std::string& text) {
    typeText(text);
    textKey("return");
  }

  static std::filesystem::path shots() { return screenshotDir("lobby"); }

 private:
  void answer() {
    if (!serverUp) return;
    for (; connectsSeen < transport->connects.size(); ++connectsSeen) {
      const auto& c = transport->connects[connectsSeen];
      const std::string name = services::cloud::userNameOf(c.account).value_or("");
      if (c.registerFirst && taken.count(name)) {
        transport->arrive({.kind = TransportKind::RegistrationTaken});
        continue;
      }
      if (c.registerFirst) transport->arrive({.kind = TransportKind::Registered});
      transport->arrive({.kind = TransportKind::Connected});
      self = c.account;
    }
    for (; subscribesSeen < transport->subscribes; ++subscribesSeen) {
      transport->arrive({.kind = TransportKind::LobbyJoined, .ok = true});
    }
    for (; requestsSeen < transport->userRequests; ++requestsSeen) {
      if (!transport->connected()) continue;
      std::vector<std::string> accounts;
      for (const auto& n : online) accounts.push_back(services::cloud::accountOf(n));
      transport->arrive({.kind = TransportKind::OnlineUsers, .accounts = accounts});
    }
    for (; sentSeen < transport->sent.size(); ++sentSeen) {
      const auto& s = transport->sent[sentSeen];
      if (s.account == self) {
        transport->arrive({.kind = TransportKind::PrivateMessage, .from = self, .text = s.text});
      }
    }
  }
  std::size_t connectsSeen = 0, sentSeen = 0;
  int subscribesSeen = 0, requestsSeen = 0;
  std::string self;
};

}  // namespace test
