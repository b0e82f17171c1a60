#pragma once
// The settings over a standing pet screen, on the game fixture with the
// settings installed: a pet in the current slot, then startGame. Helpers reach the menu's rows, run a light to its end and
// count what is on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/light_flash.h"
#include "app/sound_setting.h"
#include "care/care_hooks.h"
#include "care/menu_list.h"
#include "care/settings_menu.h"
#include "engine/engine.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "species/sheet_registry.h"
#include "tests/support/build_paths.h"
#include "tests/support/game_fixture.h"
#include "text/localisation.h"

namespace settingstest {

using nlohmann::json;

class SettingsTest : public test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    installSettings();
  }

  // Stores a pet in a slot (level, droppings) and, for the current slot,
  // builds the pet screen on it.
  static void storePet(int slot, const std::string& species, int level = 5, int poops = 0) {
    save::setSaveArray(save::speciesKeys[slot], species);
    save::setSaveArray(save::levelKeys[slot], level);
    save::setSaveArray(save::poopKeys[slot], poops);
  }
  void buildPetScreen(const std::string& species = "embrik", int poops = 2) {
    storePet(save::currentSlot(), species, 5, poops);
    pet::startGame();
    advanceFrames(1);
  }

  engine::ObjectPtr menuRow(int k) const { return findByName(care::kSettingsRowName + std::to_string(k)); }
  std::shared_ptr<engine::Text> menuLabel(int k) const {
    return std::static_pointer_cast<engine::Text>(findByName(care::kSettingsLabelName + std::to_string(k)));
  }
  std::shared_ptr<engine::widget::ScrollView> listNamed(const std::string& name) const {
    return std::dynamic_pointer_cast<engine::widget::ScrollView>(findByName(name));
  }

  // Droppings on screen: the sprites cut from the dropping sheet.
  int poopsOnScreen() const {
    int n = 0;
    std::function<void(const engine::ObjectPtr&)> visit = [&](const engine::ObjectPtr& o) {
      if (!o) return;
      if (o->kind() == engine::ObjectKind::Sprite) {
        auto s = std::static_pointer_cast<engine::Sprite>(o);
        if (s->sheet() && s->sheet()->path() == pet::kPoopSheet && !s->isRemoved()) ++n;
      }
      if (o->kind() == engine::ObjectKind::Group)
        for (const auto& c : static_cast<const engine::Group&>(*o).children()) visit(c);
    };
    visit(engine::display::stage());
    return n;
  }

  int beeps() const {
    int n = 0;
    for (const auto& p : engine::audio::playLog()) n += p == app::kBeepSoundPath;
    return n;
  }
  int lightsOnScreen() const { return static_cast<int>(findAllByName(app::kLightFlashName).size()); }
  bool careTickPaused() const { return engine::timer::isPaused(pet::careTickTimer); }

  static std::filesystem::path screenshotDir() { return test::screenshotDir("settings"); }
  void shoot(const std::string& name) {
    std::string error;
    ASSERT_TRUE(screenshot(screenshotDir() / (name + ".png"), &error)) << error;
  }
};

}  // namespace settingstest
