#pragma once
// A standing pet screen with the care screens installed, on the game
// fixture: a pet in slot 1 stored before the build, and helpers to press the
// five buttons and read the saved values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "battle/games_service.h"
#include "care/battle_menu.h"
#include "care/care_hooks.h"
#include "care/care_state.h"
#include "care/mode_entries.h"
#include "care/settings_entry.h"
#include "engine/storage/storage.h"
#include "pet/build_hooks.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "services/notifications/recording_notifications.h"
#include "species/sheet_registry.h"
#include "tests/support/build_paths.h"
#include "tests/support/game_fixture.h"

namespace caretest {

struct StoredPet {
  std::string species = "embrik";
  int level = 3;
  int hunger = 3;
  int happiness = 3;
  int droppings = 0;
  int pizzas = 0;
  int sick = 0;
};

class CareTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    installCareScreens();
  }

  static void storePet(const StoredPet& p) {
    save::setSaveArray("save", 1);
    save::setSaveArray(save::speciesKeys[1], p.species);
    save::setSaveArray(save::levelKeys[1], p.level);
    save::setSaveArray(save::hungerKeys[1], p.hunger);
    save::setSaveArray(save::happinessKeys[1], p.happiness);
    save::setSaveArray(save::poopKeys[1], p.droppings);
    save::setSaveArray(save::pizzaCountKeys[1], p.pizzas);
    save::setSaveArray(save::sickKeys[1], p.sick);
  }
  // Stores the pet, builds the pet screen and lets one frame pass.
  void build(const StoredPet& p = {}) {
    storePet(p);
    pet::startGame();
    advanceFrames(1);
    clearConsole();
  }

  static pet::PetScreenBuild& b() { return pet::build(); }
  static engine::Sprite& petSprite() { return *pet::petSprite; }
  // The care screens' own values on the build in force.
  static care::CareActionsState& care() { return care::actions(); }
  static care::StatsPanelState& stats() { return care::statsPanelState(); }

  // A press and release on a button (each in a frame of its own).
  void press(const engine::ObjectPtr& button) { ASSERT_TRUE(tap(button)); }
  void pressStats() { press(b().statsButtonTouch); }
  void pressFood() { press(b().foodButtonTouch); }
  void pressClean() { press(b().cleanButtonTouch); }
  void pressMedical() { press(b().medicalButtonTouch); }
  void pressBattle() { press(b().battleButtonTouch); }

  // The saved values of slot 1, read back from the file on disk.
  int savedInt(const std::string& key) const {
    engine::storage::flushPendingWrites();  // the game's writes still waiting land first
    std::ifstream in(documents() / "finalSave.txt");
    const auto record = nlohmann::json::parse(in, nullptr, false);
    if (!record.is_object() || !record.contains(key) || !record[key].is_number()) return -999;
    return record[key].get<int>();
  }
  int savedHunger() const { return savedInt("hunger"); }
  int savedHappiness() const { return savedInt("happiness"); }
  int savedDroppings() const { return savedInt("poop"); }
  int savedPizzas() const { return savedInt("numPizza"); }
  int savedSick() const { return savedInt("sick"); }

  // The pet screen is back and usable: no mode flag holds, the battle
  // button carries onBattleButtonTouch and the care tick is armed, running.
  static void expectPetScreenUsable() {
    const pet::PetScreenBuild& s = pet::build();
    EXPECT_FALSE(s.isBusy);
    EXPECT_FALSE(s.menuOpen);
    EXPECT_FALSE(s.statsOpen);
    EXPECT_FALSE(s.foodMenuOpen);
    EXPECT_FALSE(s.isCleaning);
    EXPECT_FALSE(s.isHealing);
    EXPECT_FALSE(s.isEating);
    EXPECT_TRUE(s.standing());
    EXPECT_EQ(care::battleButtonHandler(), care::BattleButtonHandler::BattleButtonTouch);
    EXPECT_TRUE(engine::timer::isActive(pet::careTickTimer));
    EXPECT_FALSE(engine::timer::isPaused(pet::careTickTimer));
  }

  static std::filesystem::path screenshotDir() { return test::screenshotDir("care"); }
};

}  // namespace caretest
