#pragma once
// The care screens' own values on the pet screen in force: made anew by every
// build (the build step openCareScreens) and each panel's objects gone with
// the panel's scope, a child of the pet screen's scope, so a teardown closes
// them all.
#include <memory>
#include <vector>

#include "care/feeding_rules.h"
#include "care/stats_panel_rules.h"
#include "engine/display/display.h"
#include "engine/scene/scope.h"
#include "pet/pet_screen_state.h"

namespace care {

// The food menu's two food images and its slides.
struct FoodMenuParts {
  std::shared_ptr<engine::Image> apple{};
  std::shared_ptr<engine::Image> pizza{};
  engine::transition::Handle tran1{};  // slide-in
  engine::transition::Handle tran2{};  // slide-out
};

// The food menu, the meal, the refusal, medicine and the sweep.
struct CareActionsState {
  Food chosenFood = Food::Nothing;

  // The food menu: its scope, open from openFoodMenu to the end of its
  // slide-out. foodMenuShown is the menu's own open state, toggled by the
  // food button; foodMenuOpen (on the build) stays set until the pet has
  // finished eating.
  engine::Scope foodMenu{};
  bool foodMenuShown = false;
  engine::GroupPtr foodMenuGroup{};
  engine::ObjectPtr foodMenuImage{};
  FoodMenuParts foodMenuParts{};
  engine::ListenerId appleListener = 0, pizzaListener = 0;
  // The food being eaten.
  std::shared_ptr<engine::Sprite> foodSprite{};

  // The refusal under way: the sprite's end and the watch; and the shake of
  // each button, which a new refusal of the same button starts over.
  engine::Scope refusal{};
  std::shared_ptr<engine::Sprite> refusingSprite{};
  engine::Scope foodButtonShake{}, medicalButtonShake{};

  // Medicine's animation, back to "standing" when it ends.
  engine::Scope medicine{};

  // The cleaning sweep.
  engine::Scope sweep{};
  engine::ObjectPtr cleaningSweep{};
  engine::transition::Handle cleaningSweepMove{};
};

// The stats panel: its scope is open from showStatsPanel to the end of its
// slide-out.
struct StatsPanelState {
  engine::Scope panel{};
  engine::GroupPtr statsPanel{};
  engine::ObjectPtr statsPanelFrame{}, settingsGear{};
  std::shared_ptr<engine::Text> speciesNameText{}, levelText{}, speedText{}, powerText{}, defenceText{}, hpText{};
  double statsSlideTime = 100;
  bool statsShown = false;
  engine::transition::Handle statsSlideIn{}, statsSlideOut{};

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

  // The five entries and the online submenu, each in a scope of its own.
  engine::Scope menuScope{}, onlineMenuScope{};
  engine::GroupPtr menu{};
  engine::GroupPtr onlineMenu{};
  // Set once an entry of the shown menu is released: from then on the
  // menu's close handler ignores the battle button until the entry's
  // slide-out has handed over.
  bool entryChosen = false;
  bool onlineEntryChosen = false;
};

struct CareScreens {
  CareActionsState actions;
  StatsPanelState stats;
  BattleMenuState battle;
};

// The care screens of the build in force.
CareScreens& careScreens();
inline CareActionsState& actions() { return careScreens().actions; }
inline StatsPanelState& statsPanelState() { return careScreens().stats; }
inline BattleMenuState& battleMenuState() { return careScreens().battle; }

// The build step: fresh care screens for this build.
void openCareScreens(pet::PetScreenBuild& build);

// Opens `scope` anew as a child of the pet screen's scope (closing what it
// held before), with `onClose` run at its close.
const engine::Scope& reopenPanel(engine::Scope& scope, std::function<void()> onClose = {});

// A screen over the pet screen that keeps values of its own while it is
// open: the values and the scope that holds what the screen shows. Closing
// the scope (the screen's own close, or the pet screen's) drops the values.
template <class Values>
struct PanelSlot {
  std::unique_ptr<Values> open{};
  engine::Scope scope{};

  // What stood goes; fresh values in a fresh scope.
  Values& reopen() {
    reopenPanel(scope, [this] { open.reset(); });
    open = std::make_unique<Values>();
    return *open;
  }
};

}  // namespace care
