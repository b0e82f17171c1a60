#pragma once
// The care screens' own values of one pet-screen build (build->part<...>()),
// made anew with every build and gone with it. What other screens must see
// (the mode flags, the panel's and the food menu's objects, the sweep) lives
// in the build itself.
#include <memory>
#include <vector>

#include "care/feeding_rules.h"
#include "care/stats_panel_rules.h"
#include "engine/display/display.h"
#include "pet/pet_screen_state.h"

namespace care {

// Feeding, refusing, cleaning and medicine.
struct CareActionsState {
  Food chosenFood = Food::Nothing;
  // The food menu's own open state, toggled by the food button; foodMenuOpen
  // stays set until the pet has finished eating.
  bool foodMenuShown = false;
  engine::ListenerId appleListener = 0, pizzaListener = 0;

  // The refusal under way: the sprite it plays on and how it is watched.
  std::weak_ptr<engine::Sprite> refusingSprite{};
  engine::ListenerId refuseEndListener = 0;
  engine::ListenerId refuseWatch = 0;

  // Medicine's animation, back to "standing" when it ends.
  std::weak_ptr<engine::Sprite> healingSprite{};
  engine::ListenerId medicineEndListener = 0;

  // The sweep's per-frame check.
  engine::ListenerId cleaningCheck = 0;
};

// The stats panel's pieces that only it uses.
struct StatsPanelState {
  std::vector<std::shared_ptr<engine::Text>> statLabels;  // 8, filled anew at each opening
  std::shared_ptr<engine::Sprite> portrait{};
  std::shared_ptr<engine::Rect> happyBar{}, hungryBar{}, healthBar{};
  BarGrowth happyGrowth{0, true}, hungryGrowth{0, true}, healthGrowth{0, false};
  engine::ListenerId addToHappy = 0, addToHungry = 0, addHealth = 0;
  engine::ListenerId gearListener = 0;
  std::uint64_t openedAtFrame = 0;  // the bars grow from the frame after
};

// Which of its listeners the battle button carries.
enum class BattleButtonHandler { None, BattleButtonTouch, MenuClose, OnlineMenuClose, Mode };

struct BattleMenuState {
  BattleButtonHandler handler = BattleButtonHandler::None;
  engine::ListenerId handlerId = 0;

  engine::GroupPtr menu{};        // the five entries
  engine::GroupPtr onlineMenu{};  // the online submenu
  // Set once an entry of the shown menu is released: from then on the
  // menu's close handler ignores the battle button until the entry's
  // slide-out has handed over.
  bool entryChosen = false;
  bool onlineEntryChosen = false;
};

inline CareActionsState& actions(pet::PetScreenBuild& build) { return build.part<CareActionsState>(); }
inline StatsPanelState& statsPanelState(pet::PetScreenBuild& build) { return build.part<StatsPanelState>(); }
inline BattleMenuState& battleMenuState(pet::PetScreenBuild& build) { return build.part<BattleMenuState>(); }

}  // namespace care
