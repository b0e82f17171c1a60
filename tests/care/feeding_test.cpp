// The food button, its menu and feeding, through the pet screen's buttons:
// every row of the feeding table reaches the save file and the pet reacts.
#include <cmath>

#include "care/care_actions.h"
#include "care/food_menu.h"
#include "tests/care/care_fixture.h"

namespace caretest {
namespace {

// Feeds the pet only by pressing and tapping what a player would, so the button guards, the menu's
// slide and the save writes are all exercised together. A test calls build() or rebuild() first,
// then openMenu(), then choose().
class FeedingTest : public CareTest {
 protected:
  void openMenu() {
    pressFood();
    advanceMs(150);  // slid in
  }
  // The menu must already be open, since the food handles are filled only while it exists. A
  // failed ASSERT here returns from this helper alone, and the calling test carries on.
  void choose(bool apple) {
    auto food = apple ? care().foodMenuParts.apple : care().foodMenuParts.pizza;
    ASSERT_TRUE(food);
    ASSERT_TRUE(tap(food));
  }
  // The old screen has to be torn down before the next one is built, because one test runs many
  // pets through the same fixture.
  void rebuild(const StoredPet& p) {
    pet::teardownGameScreen();
    build(p);
  }
};

TEST_F(FeedingTest, TheMenuSlidesInHoldsThePetAndClosesAgain) {
  build();
  pressFood();
  EXPECT_TRUE(b().foodMenuOpen);
  EXPECT_TRUE(b().foodMenuSliding);
  EXPECT_FALSE(b().canWalk);
  EXPECT_TRUE(b().walkHalted);
  EXPECT_FALSE(b().walkingRight.has_value());
  // With the care tick paused, hunger cannot fall while the player is choosing.
  EXPECT_TRUE(engine::timer::isPaused(pet::careTickTimer));
  // Opening stores 0 in the mart's counts where they are unset.
  EXPECT_EQ(save::getNewSaveArray(care::kMartAppleCountIndex), 0);
  EXPECT_EQ(save::getNewSaveArray(care::kMartPizzaCountIndex), 0);

  advanceMs(150);
  EXPECT_FALSE(b().foodMenuSliding);
  ASSERT_TRUE(care().foodMenuGroup);
  EXPECT_FLOAT_EQ(care().foodMenuGroup->x, care::kFoodMenuRestX);
  EXPECT_TRUE(findByText("Apple"));
  EXPECT_TRUE(findByText("Pizza"));
  // Content bounds include the position of the group that holds the apple, so these are screen
  // positions and hold only once the menu has finished sliding in.
  const auto apple = care().foodMenuParts.apple->contentBounds();
  EXPECT_NEAR((apple.xMin + apple.xMax) / 2, 153, 1);
  EXPECT_NEAR((apple.yMin + apple.yMax) / 2, 576, 1);
  EXPECT_NEAR(apple.width(), 170, 1);

  pressFood();  // the food button closes it again
  EXPECT_FALSE(b().foodMenuOpen);
  // The tick resumes as soon as closing begins, while the group and its parts are removed only
  // after the slide out.
  EXPECT_FALSE(engine::timer::isPaused(pet::careTickTimer));
  advanceMs(150);
  EXPECT_FALSE(care().foodMenuGroup);
  EXPECT_FALSE(care().foodMenuParts.apple);
  EXPECT_TRUE(b().canWalk);
  EXPECT_FALSE(b().walkHalted);
  // walkingRight is optional, and an empty one does not equal false. This therefore checks that a
  // direction has been set again after the menu had cleared it.
  EXPECT_EQ(b().walkingRight, false);
  EXPECT_EQ(savedHunger(), 3);  // nothing was eaten
}

TEST_F(FeedingTest, MartCountsAlreadyStoredAreLeftAlone) {
  // Stored before build() so that opening the menu finds one count present and one unset: the 7
  // survives and only the pizza count becomes 0.
  save::setNewSaveArray(care::kMartAppleCountIndex, 7);
  build();
  openMenu();
  EXPECT_EQ(save::getNewSaveArray(care::kMartAppleCountIndex), 7);
  EXPECT_EQ(save::getNewSaveArray(care::kMartPizzaCountIndex), 0);
}

TEST_F(FeedingTest, EveryRowOfTheFeedingTableThroughTheMenu) {
  struct Row {
    const char* what;
    bool apple;
    StoredPet before;  // species, level, hunger, happiness, droppings, pizzas, sick
    int hunger, happiness, pizzas, sick;
    enum { Eats, EatsThenSick, Refuses } reaction;
  };
  // An apple adds 1 to hunger and a pizza 2, up to 6: a pizza at 5 gives 6, not 7. An apple that
  // fills the pet, or is refused because it is full, sets the sick counter to 0. A pizza at 6 is
  // still eaten, but raises that counter by 1 and ends in sickness.
  const Row rows[] = {
      {"apple at 0", true, {"embrik", 3, 0, 3, 0, 2, 4}, 1, 3, 2, 4, Row::Eats},
      {"apple at 4", true, {"embrik", 3, 4, 7, 0, 0, 1}, 5, 7, 0, 1, Row::Eats},
      {"apple at 5", true, {"embrik", 3, 5, 2, 0, 3, 4}, 6, 2, 3, 0, Row::Eats},
      {"apple at 6", true, {"embrik", 3, 6, 2, 0, 3, 4}, 6, 2, 3, 0, Row::Refuses},
      {"pizza at 0", false, {"embrik", 3, 0, 0, 0, 0, 2}, 2, 1, 1, 2, Row::Eats},
      {"pizza at 4", false, {"embrik", 3, 4, 6, 0, 5, 0}, 6, 7, 6, 0, Row::Eats},
      {"pizza at 5, happiness 7", false, {"embrik", 3, 5, 7, 0, 0, 0}, 6, 7, 1, 0, Row::Eats},
      {"pizza at 6", false, {"embrik", 3, 6, 5, 0, 2, 1}, 6, 6, 3, 2, Row::EatsThenSick},
      {"pizza at 6, happiness 6", false, {"embrik", 3, 6, 6, 0, 0, 0}, 6, 6, 1, 1, Row::EatsThenSick},
  };
  bool first = true;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (first) {
      build(r.before);
      first = false;
    } else {
      rebuild(r.before);
    }
    openMenu();
    choose(r.apple);
    // Read straight after the tap, with no time passed: the meal is stored when the food is
    // chosen, not when the eating ends.
    EXPECT_EQ(savedHunger(), r.hunger);
    EXPECT_EQ(savedHappiness(), r.happiness);
    EXPECT_EQ(savedPizzas(), r.pizzas);
    EXPECT_EQ(savedSick(), r.sick);

    // A refused meal leaves nothing to eat, so the row ends inside this block and skips the eating
    // checks below.
    if (r.reaction == Row::Refuses) {
      EXPECT_FALSE(b().isEating);
      EXPECT_FALSE(b().foodMenuOpen);
      EXPECT_FALSE(care().foodSprite);
      EXPECT_EQ(petSprite().sequence(), "refuse");
      advanceMs(100);
      EXPECT_NE(b().foodButtonTouch->x, b().stayX2);  // the food button shakes
      EXPECT_EQ(b().medicalButtonTouch->x, b().stayX);
      continue;
    }
    EXPECT_TRUE(b().isEating);
    // The flag stays set for the whole meal even though the menu itself goes away, and it is
    // cleared together with isEating.
    EXPECT_TRUE(b().foodMenuOpen);
    ASSERT_TRUE(care().foodSprite);
    EXPECT_EQ(care().foodSprite->sequence(), r.apple ? "apple" : "pizza");
    EXPECT_EQ(petSprite().sequence(), "eating");
    // Brackets the end of the meal: still eating at 3800 ms, finished by 4100 ms.
    advanceMs(3800);
    EXPECT_TRUE(b().isEating);
    advanceMs(300);
    EXPECT_FALSE(b().isEating);
    EXPECT_FALSE(b().foodMenuOpen);
    EXPECT_FALSE(care().foodSprite);
    EXPECT_FALSE(engine::timer::isPaused(pet::careTickTimer));
    EXPECT_EQ(b().isSick, r.reaction == Row::EatsThenSick);
  }
}

TEST_F(FeedingTest, TheFoodSpriteStandsBesideThePetBySpecies) {
  struct Row {
    const char* species;
    bool apple;
    float x, y, scale;
  };
  // x is the species' value from the food table, and y is the table's value plus 100: embrik's 680
  // becomes 780 and eelsurge's 750 becomes 850. The scale depends on the food, 0.8 for an apple
  // and 1.5 for a pizza.
  const Row rows[] = {{"embrik", true, 140, 780, 0.8f}, {"lupendo", false, 30, 810, 1.5f}, {"eelsurge", true, 100, 850, 0.8f}};
  bool first = true;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.species);
    if (!first) pet::teardownGameScreen();
    first = false;
    // Hunger 2 leaves room for either food, so each row reaches the eating sprite and none ends in
    // a refusal.
    build({.species = r.species, .hunger = 2});
    openMenu();
    choose(r.apple);
    ASSERT_TRUE(care().foodSprite);
    EXPECT_EQ(care().foodSprite->x, r.x);
    EXPECT_EQ(care().foodSprite->y, r.y);
    EXPECT_EQ(care().foodSprite->xScale, r.scale);
    EXPECT_EQ(care().foodSprite->yScale, r.scale);
  }
}

TEST_F(FeedingTest, AfterEatingThePetReturnsToIdleUnlessOverfed) {
  build({.hunger = 6, .happiness = 2});
  openMenu();
  choose(false);  // a pizza at full hunger
  advanceMs(4100);
  EXPECT_TRUE(b().isSick);
  EXPECT_FALSE(b().walkHalted);
  EXPECT_EQ(b().walkingRight, false);
  // A sick pet stands at home and does not start walking.
  EXPECT_EQ(petSprite().x, pet::kPetHomeX);
  // Standing at home right after the meal would also be true of a pet about to set off, so three
  // more seconds are allowed to pass.
  advanceMs(3000);
  EXPECT_EQ(petSprite().x, pet::kPetHomeX);
}

TEST_F(FeedingTest, TheFoodButtonWaitsWhileThePetEats) {
  build({.hunger = 1});
  openMenu();
  choose(true);
  advanceMs(200);
  pressFood();  // isEating holds the food button
  // The menu has already gone while the pet eats, so an accepted press would have opened a new
  // one.
  EXPECT_FALSE(care().foodMenuGroup);
  EXPECT_EQ(savedHunger(), 2);
}

}  // namespace
}  // namespace caretest
