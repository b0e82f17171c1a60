/*
 * Runs the food menu from button press to chosen meal. The button opens or closes the menu
 * depending on foodMenuShown; opening pauses the care tick, halts the pet and slides the card in,
 * and closing slides it out and then lets the pet walk and the tick resume. The menu's objects,
 * transitions and listeners live in one scope, while the shared care state keeps the handles
 * needed to cancel or detach them early. A touch on a food stores the choice, starts the close and
 * feeds the pet without waiting for the slide.
 */
#include "care/food_menu.h"

#include <cmath>
#include <utility>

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
  // Dropping the sign turns the pet without resizing it: -1.5 becomes 1.5.
  pet::petSprite->xScale = std::fabs(pet::petSprite->xScale);
}

// The card: a white 382 x 210 rectangle with a red border over a black
// 382 x 236 backing, two framed places for the food and their labels.
engine::GroupPtr buildFoodMenuImage(const engine::GroupPtr& parent) {
  auto image = engine::display::newGroup(parent);
  image->name = "foodMenuImage";
  image->x = 320;
  image->y = 550;
  // Everything inside the card is scaled with it: the left frame's centre lands at 320 - 103 * 1.6
  // = 155.2 and the right one's at 320 + 101 * 1.6 = 481.6.
  image->xScale = image->yScale = 1.6f;

  auto backing = newRect(image, 0, 0, 382, 236);
  backing->setFillColor(0, 0, 0);
  auto card = newRect(image, 0, 0, 382, 210);
  card->setFillColor(1, 1, 1);
  card->strokeWidth = 3;
  card->setStrokeColor(1, 0, 0);
  for (float frameX : {-103.f, 101.f}) {
    auto frame = newRoundedRect(image, frameX, 20, 140, 140, 5);
    // No fill, so the white card shows through and just the outline is drawn.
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

// One of the two foods on the card, at y 576.
struct FoodPicture {
  const char* path;
  const char* name;
  float width, height, x, scale;
};
std::shared_ptr<engine::Image> newFoodPicture(const engine::GroupPtr& group, const FoodPicture& p) {
  auto image = engine::display::newImageRect(group, p.path, p.width, p.height);
  image->name = p.name;
  image->x = p.x;
  // The pictures are children of the sliding group, not of the scaled card, so x, y and scale here
  // are in the group's own units. That is why 151 and 485 sit close to the scaled frame centres.
  image->y = 576;
  image->xScale = image->yScale = p.scale;
  return image;
}

void storeMartCountsWhereUnset() {
  for (int index : {kMartAppleCountIndex, kMartPizzaCountIndex}) {
    const save::Value stored = save::getNewSaveArray(index);
    // Null and false both count as unset; a count already stored, such as 3, is kept.
    if (stored.is_null() || stored == false) save::setNewSaveArray(index, 0);
  }
}

void detachFoodListeners() {
  CareActionsState& s = actions();
  // The exchange zeroes the stored id as it hands it over, so no stale id is left to be removed
  // again later.
  s.foodMenu.removeListener(std::exchange(s.appleListener, 0));
  s.foodMenu.removeListener(std::exchange(s.pizzaListener, 0));
}

// What the menu's close lets go of (its scope has removed the objects).
void forgetFoodMenu() {
  CareActionsState& s = actions();
  s.foodMenuGroup.reset();
  s.foodMenuImage.reset();
  s.foodMenuParts = {};
  s.appleListener = s.pizzaListener = 0;
}

// The member pointer says which listener id belongs to the touched picture, so both foods share
// this path. The choice is stored first because eatFood takes no argument. The listener comes off
// before the slide out, so a second tap on the same picture cannot feed the pet twice.
void chooseFood(Food food, engine::ListenerId CareActionsState::*own) {
  CareActionsState& s = actions();
  setChosenFood(foodName(food));
  s.foodMenu.removeListener(std::exchange(s.*own, 0));
  closeFoodMenu();
  eatFood();
}

}  // namespace

void setChosenFood(std::string_view food) { actions().chosenFood = foodFromName(food); }
std::string getChosenFood() { return std::string(foodName(actions().chosenFood)); }

bool onFoodButtonTouch(const engine::TouchEvent& event) {
  return beepThenAct(event, [] {
    if (!mayCareFor(pet::ActionButton::Food)) return;
    CareActionsState& s = actions();
    if (!s.foodMenuShown) {
      openFoodMenu();
      // Attached after openFoodMenu because the pictures do not exist before it, and because
      // clearing away an earlier menu resets both ids to 0.
      s.appleListener = s.foodMenu.onTouch(s.foodMenuParts.apple, onAppleTouch);
      s.pizzaListener = s.foodMenu.onTouch(s.foodMenuParts.pizza, onPizzaTouch);
    } else {
      closeFoodMenu();
      // Cleared at once rather than after the slide; foodMenuSliding stays true until the card has
      // gone.
      pet::build().foodMenuOpen = false;
      pet::resumeCareTick();
      detachFoodListeners();
    }
  });
}

void openFoodMenu() {
  pet::PetScreenBuild& b = pet::build();
  CareActionsState& s = actions();
  // The tick is paused before anything else changes; the end of the close slide resumes it.
  pet::pauseCareTick();
  b.canWalk = false;
  b.walkingRight = std::nullopt;
  b.walkHalted = true;
  petToCentre();
  s.foodMenuShown = true;
  b.foodMenuOpen = true;
  // A menu that was still sliding out goes now, so none is left behind.
  const engine::Scope& menu = reopenPanel(s.foodMenu, forgetFoodMenu);

  s.foodMenuGroup = menu.own(engine::display::newGroup());
  s.foodMenuGroup->name = "foodMenuGroup";
  s.foodMenuImage = buildFoodMenuImage(s.foodMenuGroup);
  storeMartCountsWhereUnset();
  s.foodMenuParts.apple = newFoodPicture(s.foodMenuGroup, {kAppleImage, "apple", 100, 112, 151, 1.7f});
  s.foodMenuParts.pizza = newFoodPicture(s.foodMenuGroup, {kPizzaImage, "pizza", 180, 171, 485, 1.2f});

  // Placed off to the right after the pictures are in, so card and foods travel together from 600
  // to 2.
  s.foodMenuGroup->x = kFoodMenuSlideFrom;
  b.foodMenuSliding = true;
  s.foodMenuParts.tran1 = menu.transitionTo(s.foodMenuGroup, {.time = kFoodSlideTimeMs,
                                                              .x = kFoodMenuRestX,
                                                              .onComplete = [] {
                                                                // The handle is emptied once the slide is done, so a
                                                                // later close has no finished transition to cancel.
                                                                actions().foodMenuParts.tran1 = {};
                                                                pet::build().foodMenuSliding = false;
                                                                // Repeated at the end of the slide, in case the pet
                                                                // was moved during those 100 ms.
                                                                petToCentre();
                                                              }});
}

void closeFoodMenu() {
  pet::PetScreenBuild& b = pet::build();
  CareActionsState& s = actions();
  // Changed before the slide out, so from here on the button's next accepted release takes the
  // opening branch.
  s.foodMenuShown = false;
  b.foodMenuSliding = true;
  // A slide in that is still running would pull the group's x against the slide out.
  engine::transition::cancel(std::exchange(s.foodMenuParts.tran1, {}));
  // Without a group there is no slide whose end could clear foodMenuSliding, so it is cleared
  // here.
  if (!s.foodMenuGroup) {
    b.foodMenuSliding = false;
    return;
  }
  // The target is relative to where the group stands: from rest it goes from 2 to 602, and a close
  // halfway in, at 300, ends at 900.
  s.foodMenuParts.tran2 = s.foodMenu.transitionTo(s.foodMenuGroup, {.time = kFoodSlideTimeMs,
                                                                    .x = s.foodMenuGroup->x + kFoodMenuSlideFrom,
                                                                    .onComplete = [] {
                                                                      actions().foodMenu.close();
                                                                      // Fetched again instead of captured, since this runs
                                                                      // later and must act on the build then in force.
                                                                      pet::PetScreenBuild& bb = pet::build();
                                                                      bb.canWalk = true;
                                                                      pet::resumeCareTick();
                                                                      bb.walkingRight = false;
                                                                      bb.walkHalted = false;
                                                                      bb.foodMenuSliding = false;
                                                                    }});
}

// beepThenAct is not used here because it returns true, which would take the touch.
bool onAppleTouch(const engine::TouchEvent& event) {
  if (event.phase == engine::TouchPhase::Began) app::playBeep();
  if (event.phase == engine::TouchPhase::Ended) {
    chooseFood(Food::Apple, &CareActionsState::appleListener);
  }
  return false;
}

bool onPizzaTouch(const engine::TouchEvent& event) {
  if (event.phase == engine::TouchPhase::Began) app::playBeep();
  if (event.phase == engine::TouchPhase::Ended) {
    chooseFood(Food::Pizza, &CareActionsState::pizzaListener);
  }
  return false;
}

// The sprite is given no group and put in no scope here, so its removal is up to the caller. It
// stands 100 below the species' y offset and is already playing when returned.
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

// Attached through the build's scope, so the listener ends with that build.
void attachFoodButton(pet::PetScreenBuild& build) { build.scope().onTouch(build.foodButtonTouch, onFoodButtonTouch); }

}  // namespace care
