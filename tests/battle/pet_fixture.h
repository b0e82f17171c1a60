#pragma once
// The part of a pet-screen build that the growth steps stand on: a fresh
// build, the catalogue, the pet sprite at home and the egg flag.
#include "pet/pet_actor.h"
#include "pet/pet_screen_state.h"
#include "species/catalogue.h"
#include "species/sheet_registry.h"
#include "tests/battle/battle_fixture.h"

namespace battletest {

class PetScreenTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    species::loadSheetModulesFrom(engine::platform::assetDirectory());
  }

  // What startGame has done by the time it reaches the growth steps.
  pet::PetScreenBuild* buildPetScreen(const std::string& species, int level = 1) {
    setPet(species, level);
    pet::PetScreenBuild* build = &pet::beginNewBuild();
    species::buildCatalogueForPetScreen();
    pet::makePetSprite();
    pet::setIsEgg(pet::isEggKey(species));
    clearConsole();
    return build;
  }
};

}  // namespace battletest
