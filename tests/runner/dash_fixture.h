#pragma once
// The runner behind the battle menu's "VOXA-DASH" over a standing pet
// screen, as the player reaches it: a stored pet, the select, a card, the
// panel's bars.
#include <gtest/gtest.h>

#include <string>

#include "care/battle_menu.h"
#include "pet/pet_screen.h"
#include "pet/pet_screen_state.h"
#include "runner/dash_entry.h"
#include "save/save.h"
#include "tests/support/game_fixture.h"

namespace runnertest {

class DashTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    installSettings();
    runner::installDashEntry();
  }
  void build(const std::string& species = "embrik", int level = 12, int happiness = 4) {
    save::setSaveArray("save", 1);
    save::setSaveArray(save::speciesKeys[1], species);
    save::setSaveArray(save::levelKeys[1], level);
    save::setSaveArray(save::hungerKeys[1], 4);
    save::setSaveArray(save::happinessKeys[1], happiness);
    pet::startGame();
    advanceFrames(1);
  }
  static pet::PetScreenBuild& b() { return pet::build(); }
  static const runner::DashView& view() { return runner::dashView(); }

  void openSelect() {
    ASSERT_TRUE(tap(b().battleButtonTouch));
    advanceMs(150);
    auto entry = findByName("VOXA-DASH");
    ASSERT_TRUE(entry);
    ASSERT_TRUE(tap(entry));
    advanceMs(350);  // the menu slides out, then the select is made
    ASSERT_TRUE(view().dashLevelMenu);
    advanceMs(350);  // and slides in
  }
  void tapCard(int n) {
    // The view shows one card at a time: scroll to it first.
    view().dashLevelMenu->scrollToPosition(-600.0f * static_cast<float>(n - 1), std::nullopt, 0);
    advanceFrames(1);
    auto card = view().cards[static_cast<std::size_t>(n - 1)];
    ASSERT_TRUE(card);
    const auto box = card->contentBounds();
    tapAt((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
  }
  void startLevel(int n) {
    openSelect();
    tapCard(n);
    ASSERT_TRUE(view().run);
    ASSERT_EQ(view().run->dashLevel, n);
  }
  bool awaitPanel() {
    return advanceUntil([] { return runner::dashView().panelLive; }, 30 * 120);
  }
  void release(const engine::ObjectPtr& bar) {
    const auto box = bar->contentBounds();
    tapAt((box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2);
  }
  static int stored(const save::SlotKeyTable& keys) { return save::currentSlotInt(keys, -1); }
};

}  // namespace runnertest
