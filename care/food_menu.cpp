#include "care/food_menu.h"

#include <cmath>

#include "care/care_actions.h"
#include "care/care_layout_tables.h"
#include "care/care_state.h"
#include "care/care_touch.h"
#include "care/refuse_care.h"
#include "pet/button_gates.h"
#include "pet/pet_actor.h"
#include "save/save.h"
#include "text/localisation.h"

namespace care {
namespace {

using engine::display::newRect;
using engine::display::newRoundedRect;

// The pet stands still in the middle, facing right, while the menu is up.
void petToCentre() {
  if (!pet::petSprite) return;
  pet::petSprite->x = pet::kPetHomeX;
  pet::petSprite->y = pet::petHomeY();
  pet::petSprite->xScale = std::fabs(pet::petSprite->xScale);
}

// The card: a white 382 x 210 rectangle with a red border over a black
// 382 x 236 backing, two framed places for the food and their labels.
engine::GroupPtr buildFoodMenuImage(const engine::GroupPtr& parent) {
  auto image = engine::display::newGroup(parent);
  image->name = "foodMenuImage";
  image->x = 320;
  image->y = 550;
  image->xScale = image->yScale = 1.6f;

  auto backing = newRect(image, 0, 0, 382, 236);
  backing->setFillColor(0, 0, 0);
  auto card = newRect(image, 0, 0, 382, 210);
  card->setFillColor(1, 1, 1);
  card->strokeWidth = 3;
  card->setStrokeColor(1, 0, 0);
  for (float frameX : {-103.f, 101.f}) {
    auto frame = newRoundedRect(image, frameX, 20, 140, 140, 5);
    frame->fill = engine::Fill::none();
    frame->strokeWidth = 5;
    frame->setStrokeColor(126 / 255.f, 148 / 255.f, 247 / 255.f);
  }
  const text::StringTable& strings = text::currentStrings();
  const std::pair<int, float> labels[] = {{text::strApple, -100.f}, {text::strPizza, 100.f}};
  for (const auto& [entry, x] : labels) {
    engine::display::newText({.parent = image,
                              .text = std::string(strings[entry]),
                              .x = x,
                              .y = -80,
                              .font = pet::gameFont,
                              .fontSize = 20,
                              .align = engine::TextAlign::Center,
                              .color = {0, 0, 0, 1}});
  }
  return image;
}

void storeMartCountsWhereUnset() {
  for (int index : {kMartAppleCountIndex, kMartPizzaCountIndex}) {
    const save::Value stored = save::getNewSaveArray(index);
    if (stored.is_null() || stored == false) save::setNewSaveArray(index, 0);
  }
}

void detachFoodListeners(pet::PetScreenBuild& build) {
  CareActionsState& s = actions(build);
  detachListener(build.foodMenuParts.apple, s.appleListener);
  detachListener(build.foodMenuParts.pizza, s.pizzaListener);
}

void removeFoodMenuObjects(pet::PetScreenBuild& build) {
  engine::display::removeAndReset(build.foodMenuImage);
  engine::display::removeAndReset(build.foodMenuParts.apple);
  engine::display::removeAndReset(build.foodMenuParts.pizza);
  engine::display::removeAndReset(build.foodMenuGroup);
}

void chooseFood(Food food, engine::ListenerId CareActionsState::*own, const engine::ObjectPtr& image) {
  auto build = pet::currentBuild;
  setChosenFood(foodName(food));
  detachListener(image, actions(*build).*own);
  closeFoodMenu();
  eatFood();
}

}  // namespace

void setChosenFood(std::string_view food) { actions(pet::build()).chosenFood = foodFromName(food); }
std::string getChosenFood() { return std::string(foodName(actions(pet::build()).chosenFood)); }

bool onFoodButtonTouch(const engine::TouchEvent& event) {
  return beepThenAct(event, [] {
    auto build = pet::currentBuild;
    if (!pet::buttonMayAct(pet::ActionButton::Food, *build)) return;
    if (build->isSick || build->isHurt) {
      refuseCare(build);
      return;
    }
    CareActionsState& s = actions(*build);
    if (!s.foodMenuShown) {
      openFoodMenu();
      if (build->foodMenuParts.apple) s.appleListener = build->foodMenuParts.apple->addTouchListener(onAppleTouch);
      if (build->foodMenuParts.pizza) s.pizzaListener = build->foodMenuParts.pizza->addTouchListener(onPizzaTouch);
    } else {
      closeFoodMenu();
      build->foodMenuOpen = false;
      pet::resumeCareTick();
      detachFoodListeners(*build);
    }
  });
}

void openFoodMenu() {
  auto build = pet::currentBuild;
  pet::PetScreenBuild& b = *build;
  pet::pauseCareTick();
  b.canWalk = false;
  b.walkingRight = std::nullopt;
  b.walkHalted = true;
  petToCentre();
  actions(b).foodMenuShown = true;
  b.foodMenuOpen = true;
  engine::transition::cancel(b.foodMenuParts.tran2);
  b.foodMenuParts.tran2 = {};
  // A menu that was still sliding out goes now, so none is left behind.
  detachFoodListeners(b);
  removeFoodMenuObjects(b);

  b.foodMenuGroup = engine::display::newGroup();
  b.foodMenuGroup->name = "foodMenuGroup";
  b.foodMenuImage = buildFoodMenuImage(b.foodMenuGroup);
  storeMartCountsWhereUnset();
  b.foodMenuParts.apple = engine::display::newImageRect(b.foodMenuGroup, kAppleImage, 100, 112);
  b.foodMenuParts.apple->name = "apple";
  b.foodMenuParts.apple->x = 151;
  b.foodMenuParts.apple->y = 576;
  b.foodMenuParts.apple->xScale = b.foodMenuParts.apple->yScale = 1.7f;
  b.foodMenuParts.pizza = engine::display::newImageRect(b.foodMenuGroup, kPizzaImage, 180, 171);
  b.foodMenuParts.pizza->name = "pizza";
  b.foodMenuParts.pizza->x = 485;
  b.foodMenuParts.pizza->y = 576;
  b.foodMenuParts.pizza->xScale = b.foodMenuParts.pizza->yScale = 1.2f;

  b.foodMenuGroup->x = kFoodMenuSlideFrom;
  b.foodMenuSliding = true;
  std::weak_ptr<pet::PetScreenBuild> weak = build;
  b.foodMenuParts.tran1 = build->transitionTo(b.foodMenuGroup, {.time = kFoodSlideTimeMs,
                                                                .x = kFoodMenuRestX,
                                                                .onComplete = [weak] {
                                                                  auto bb = weak.lock();
                                                                  if (!bb) return;
                                                                  bb->foodMenuParts.tran1 = {};
                                                                  bb->foodMenuSliding = false;
                                                                  petToCentre();
                                                                }});
}

void closeFoodMenu() {
  auto build = pet::currentBuild;
  pet::PetScreenBuild& b = *build;
  actions(b).foodMenuShown = false;
  b.foodMenuSliding = true;
  engine::transition::cancel(b.foodMenuParts.tran1);
  b.foodMenuParts.tran1 = {};
  if (!b.foodMenuGroup) {
    b.foodMenuSliding = false;
    return;
  }
  std::weak_ptr<pet::PetScreenBuild> weak = build;
  b.foodMenuParts.tran2 = build->transitionTo(
      b.foodMenuGroup, {.time = kFoodSlideTimeMs,
                        .x = b.foodMenuGroup->x + kFoodMenuSlideFrom,
                        .onComplete = [weak] {
                          auto bb = weak.lock();
                          if (!bb) return;
                          bb->foodMenuParts.tran2 = {};
                          detachFoodListeners(*bb);
                          removeFoodMenuObjects(*bb);
                          bb->canWalk = true;
                          pet::resumeCareTick();
                          bb->walkingRight = false;
                          bb->walkHalted = false;
                          bb->foodMenuSliding = false;
                        }});
}

bool onAppleTouch(const engine::TouchEvent& event) {
  if (event.phase == engine::TouchPhase::Began) app::playBeep();
  if (event.phase == engine::TouchPhase::Ended) {
    chooseFood(Food::Apple, &CareActionsState::appleListener, pet::build().foodMenuParts.apple);
  }
  return false;
}

bool onPizzaTouch(const engine::TouchEvent& event) {
  if (event.phase == engine::TouchPhase::Began) app::playBeep();
  if (event.phase == engine::TouchPhase::Ended) {
    chooseFood(Food::Pizza, &CareActionsState::pizzaListener, pet::build().foodMenuParts.pizza);
  }
  return false;
}

std::shared_ptr<engine::Sprite> newFoodSprite(const std::string& sheetPath, const engine::SheetLayout& layout,
                                              const std::vector<engine::SequenceData>& sequences, float scale,
                                              const std::string& sequence) {
  const std::string species = save::currentSpecies();
  auto sheet = engine::newImageSheet(sheetPath, layout);
  auto sprite = engine::display::newSprite(nullptr, sheet, sequences);
  sprite->x = static_cast<float>(foodXFor(species));
  sprite->y = static_cast<float>(foodYFor(species) + 100);
  sprite->xScale = sprite->yScale = scale;
  sprite->setSequence(sequence);
  sprite->play();
  return sprite;
}

void attachFoodButton(const std::shared_ptr<pet::PetScreenBuild>& build) {
  if (build && build->foodButtonTouch) build->foodButtonTouch->addTouchListener(onFoodButtonTouch);
}

}  // namespace care
