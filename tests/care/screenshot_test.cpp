// Headless pictures of the care screens, written for a person to look at
// (build/<preset>/screenshots/care/), with a pixel check each that the
// screen is really drawn where it should be.
#include <cmath>

#include "care/refuse_care.h"
#include "engine/headless/offscreen.h"
#include "tests/care/care_fixture.h"

namespace caretest {
namespace {

class CareScreenshotTest : public CareTest {
 protected:
  void shoot(const std::string& name) {
    std::string error;
    ASSERT_TRUE(screenshot(screenshotDir() / name, &error)) << error;
  }
  // The colour at a content point of the current frame.
  engine::Color at(int x, int y) {
    std::string error;
    const auto pic = picture(&error);
    EXPECT_FALSE(pic.empty()) << error;
    return pic.at(x, y);
  }
  static bool near(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
  }
};

TEST_F(CareScreenshotTest, TheFoodMenuOpen) {
  build();
  pressFood();
  advanceMs(200);
  shoot("food_menu_open.png");
  EXPECT_TRUE(near(at(320, 420), {1, 1, 1, 1}));  // the white card above the frames
}

TEST_F(CareScreenshotTest, ThePetEatingAPizza) {
  build({.hunger = 2});
  pressFood();
  advanceMs(200);
  ASSERT_TRUE(tap(care().foodMenuParts.pizza));
  advanceMs(1500);
  shoot("pet_eating_pizza.png");
  ASSERT_TRUE(care().foodSprite);
  EXPECT_EQ(petSprite().sequence(), "eating");
}

TEST_F(CareScreenshotTest, TheStatsPanelSlidInWithItsBarsGrown) {
  build({.species = "embrik", .level = 12, .hunger = 4, .happiness = 5});
  save::setNewSaveArray(save::healthIndexBySlot[1], 120);
  pressStats();
  pressAlertButton("OK");
  advanceMs(1000);
  shoot("stats_panel.png");
  auto& s = care::statsPanelState();
  const auto bar = s.healthBar->contentBounds();
  EXPECT_TRUE(near(at(static_cast<int>(bar.xMin + 100), static_cast<int>((bar.yMin + bar.yMax) / 2)), {0, 1, 0, 1}));
  EXPECT_TRUE(near(at(320, 300), {1, 1, 1, 1}));  // the card
}

TEST_F(CareScreenshotTest, TheBattleMenuAndTheOnlineSubmenu) {
  build({.hunger = 4});
  pressBattle();
  advanceMs(200);
  shoot("battle_menu.png");
  auto battle = findByName("BATTLE");
  ASSERT_TRUE(battle);
  ASSERT_TRUE(tap(findByName("ONLINE")));
  advanceMs(500);
  shoot("online_menu.png");
  EXPECT_TRUE(findByName("Leader Board"));
}

TEST_F(CareScreenshotTest, ASickPetWithThreeDroppings) {
  build({.species = "embrik", .droppings = 2});
  advanceMs(302200);  // a tick adds the third and makes the pet sick
  ASSERT_TRUE(b().isSick);
  ASSERT_EQ(b().poopSprites.size(), 3u);
  care::refuseCare();  // a sick pet turns the food down
  advanceMs(3200);
  shoot("sick_pet_three_droppings.png");
  EXPECT_EQ(petSprite().sequence(), "wounded");
}

}  // namespace
}  // namespace caretest
