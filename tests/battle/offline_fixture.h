#pragma once
// A standing pet screen with the care screens and the real offline battle
// behind the menu's "BATTLE", on the test harness, and helpers that stage a
// battle, shake during COUNT and run it out.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/battle_flags.h"
#include "battle/fight/battle_state.h"
#include "battle/fight/offline_battle.h"
#include "battle/fight_finished.h"
#include "battle/games_service.h"
#include "care/battle_menu.h"
#include "care/mode_entries.h"
#include "engine/storage/storage.h"
#include "pet/pet_screen.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "tests/support/build_paths.h"
#include "tests/support/game_fixture.h"

namespace battletest {

struct StoredPet {
  std::string species = "embrik";
  int level = 3;
  double exp = 0;
  int hunger = 3;
  int happiness = 3;
  int droppings = 0;
};

class OfflineBattleTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    installCareScreens();
    battle::BATTLING = false;
  }
  void TearDown() override {
    battle::dropBattle();
    battle::installFightFinished({});
    GameTest::TearDown();
  }

  static void storePet(const StoredPet& p) {
    save::setSaveArray("save", 1);
    save::setSaveArray(save::speciesKeys[1], p.species);
    save::setSaveArray(save::levelKeys[1], p.level);
    save::setSaveArray(save::expKeys[1], p.exp);
    save::setSaveArray(save::hungerKeys[1], p.hunger);
    save::setSaveArray(save::happinessKeys[1], p.happiness);
    save::setSaveArray(save::poopKeys[1], p.droppings);
    save::setSaveArray(save::pizzaCountKeys[1], 0);
    save::setSaveArray(save::sickKeys[1], 0);
  }
  // Both one-time tips as already shown.
  static void presetTips() {
    save::setNewSaveArray(1, true);
    save::setNewSaveArray(2, true);
  }
  void build(const StoredPet& p = {}) {
    storePet(p);
    pet::startGame();
    advanceFrames(1);
    clearConsole();
  }

  static std::shared_ptr<battle::BattleState> battleNow() { return battle::currentBattle(); }
  static bool battleOver() { return !battle::BATTLING && !pet::build().isBusy; }

  // Runs until the COUNT window has opened (the count picture has arrived).
  bool untilCount(int maxFrames = 30 * 10) {
    return advanceUntil(
        [] {
          auto count = findCountImage();
          return count && count->x == 320.f;
        },
        maxFrames);
  }
  static engine::ObjectPtr findCountImage() {
    auto b = battle::currentBattle();
    if (!b || !b->group()) return nullptr;
    for (const auto& child : b->group()->children())
      if (child->name == "countImage") return child;
    return nullptr;
  }
  void shakes(int n) {
    for (int i = 0; i < n; ++i) shake();
  }
  bool runOut(int maxFrames = 30 * 600) { return advanceUntil(battleOver, maxFrames); }

  // What slot 1 holds in the file on disk.
  nlohmann::json saved(const std::string& key) const {
    engine::storage::flushPendingWrites();  // the game's writes still waiting land first
    std::ifstream in(documents() / "finalSave.txt");
    const auto record = nlohmann::json::parse(in, nullptr, false);
    if (!record.is_object() || !record.contains(key)) return nullptr;
    return record[key];
  }
};

}  // namespace battletest
