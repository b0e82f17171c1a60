#pragma once
// A pet screen on the game fixture (no care screens installed), and helpers
// to store a pet and build the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "battle/games_service.h"
#include "pet/build_hooks.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "services/notifications/recording_notifications.h"
#include "species/sheet_registry.h"
#include "tests/support/build_paths.h"
#include "tests/support/game_fixture.h"

namespace pettest {

class PetScreenTest : public test::GameTest {
 protected:
  // Stores a pet in slot 1 (the current slot).
  static void storePet(const std::string& species, int level = 5, int droppings = 0) {
    save::setSaveArray("save", 1);
    save::setSaveArray(save::speciesKeys[1], species);
    save::setSaveArray(save::levelKeys[1], level);
    save::setSaveArray(save::hungerKeys[1], 6);
    save::setSaveArray(save::happinessKeys[1], 6);
    save::setSaveArray(save::poopKeys[1], droppings);
  }

  static pet::PetScreenBuild& b() { return pet::build(); }
  static engine::Sprite& petSprite() { return *pet::petSprite; }

  static std::filesystem::path screenshotDir() { return test::screenshotDir("pet"); }
};

}  // namespace pettest
