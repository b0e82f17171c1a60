#pragma once
// The food button and its menu: an apple and a pizza in two frames on a
// white card that slides in from the right. Choosing one closes the menu and
// feeds the pet (care_actions.h).
#include <memory>
#include <string>
#include <string_view>

#include "care/feeding_rules.h"
#include "engine/display/display.h"
#include "pet/pet_screen_state.h"

namespace care {

inline constexpr double kFoodSlideTimeMs = 100;
inline constexpr float kFoodMenuSlideFrom = 600;  // the group starts this far right
inline constexpr float kFoodMenuRestX = 2;        // and comes to rest here
inline constexpr const char* kAppleImage = "food/apple.png";
inline constexpr const char* kPizzaImage = "food/pizza.png";

// Misc entries of the world mart's counts; the food menu stores 0 in each
// that is unset.
inline constexpr int kMartAppleCountIndex = 22;
inline constexpr int kMartPizzaCountIndex = 23;

void setChosenFood(std::string_view food);
std::string getChosenFood();

// The food button's listener (beeps on press, acts on release).
bool onFoodButtonTouch(const engine::TouchEvent& event);
void openFoodMenu();
void closeFoodMenu();
// The apple's and the pizza's listeners; they leave the touch untaken.
bool onAppleTouch(const engine::TouchEvent& event);
bool onPizzaTouch(const engine::TouchEvent& event);

// The food being eaten: an animation from the sheet, placed beside the pet
// by the species' food offsets, scaled evenly and playing `sequence`.
std::shared_ptr<engine::Sprite> newFoodSprite(const std::string& sheetPath, const engine::SheetLayout& layout,
                                              const std::vector<engine::SequenceData>& sequences, float scale,
                                              const std::string& sequence);

// The build's set-up: attaches onFoodButtonTouch to the food button.
void attachFoodButton(pet::PetScreenBuild& build);

}  // namespace care
