#pragma once
// The first run on the game fixture (a first start: every slot empty), and
// helpers to reach the starter screen and touch its starters.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/light_bar_intro.h"
#include "app/starter_select.h"
#include "app/startup.h"
#include "engine/engine.h"
#include "save/save.h"
#include "tests/support/build_paths.h"
#include "tests/support/game_fixture.h"

namespace firstrun {

class FirstRunTest : public test::GameTest {
 protected:
  void TearDown() override {
    GameTest::TearDown();
    if (!changedXdg_) return;
    if (oldXdg_) {
      ::setenv("XDG_CONFIG_HOME", oldXdg_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
  }

  // The whole start-up from the load steps on, as the binary runs it, with
  // a private config folder so the user's own settings never leak in.
  void startFromBoot() {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = old;
    changedXdg_ = true;
    ::setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    save::resetStores();
    app::startApp();
  }
  void runUntil(double ms) {
    while (nowMs() + 1e-6 < ms) advanceFrames(1);
  }

  std::shared_ptr<engine::widget::ScrollView> starterList() const {
    return std::dynamic_pointer_cast<engine::widget::ScrollView>(findByName(app::kStarterListName));
  }
  engine::ObjectPtr starterSprite(int i) const {
    return findByName(std::string(app::kStarterSpriteName) + std::to_string(i));
  }

  // Opens the starter screen and waits until it has slid in.
  void openStarterScreen() {
    app::showStarterSelection();
    advanceMs(app::kStarterSlideMs + 100);
  }

  // Scrolls the list at once so that starter i stands in the middle.
  void scrollToStarter(int i) {
    starterList()->scrollToPosition(-app::kStarterSpacing * static_cast<float>(i - 1), std::nullopt, 0);
    advanceFrames(1);
  }

  // A touch on the middle of the screen (where the starter in view stands)
  // that moves `dx` units sideways in one step and is released there.
  void pressAndDrag(float dx) {
    touch(engine::TouchPhase::Began, 320, app::kStarterY);
    touch(engine::TouchPhase::Moved, 320 + dx, app::kStarterY);
    touch(engine::TouchPhase::Ended, 320 + dx, app::kStarterY);
  }

  std::string slotSpecies(int slot) const {
    return save::slotString(save::speciesKeys[slot], "");
  }

  static std::filesystem::path screenshotDir() { return test::screenshotDir("firstrun"); }

 private:
  test::TempDir config_{"voxa-config"};
  std::optional<std::string> oldXdg_;
  bool changedXdg_ = false;
};

}  // namespace firstrun
