// Headless pictures of the pet screen, written for a person to look at, with
// a few pixel checks that the pet and its droppings are really drawn.
#include "engine/headless/offscreen.h"
#include "tests/pet/pet_fixture.h"

namespace pettest {
namespace {

class PetScreenshotTest : public PetScreenTest {
 protected:
  // Whether the picture differs from the plain background inside a box.
  static bool drawnOver(const engine::headless::Picture& with, const engine::headless::Picture& without,
                        const engine::Bounds& box) {
    int differing = 0;
    for (int y = static_cast<int>(box.yMin); y < static_cast<int>(box.yMax); y += 2)
      for (int x = static_cast<int>(box.xMin); x < static_cast<int>(box.xMax); x += 2) {
        const auto a = with.at(x, y), b = without.at(x, y);
        differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f;
      }
    return differing > 20;
  }
};

TEST_F(PetScreenshotTest, AnAdultPetWithTwoDroppings) {
  storePet("brastok", 30, 2);
  pet::startGame();
  advanceFrames(2);
  std::string error;
  ASSERT_TRUE(screenshot(screenshotDir() / "pet_screen_adult_two_droppings.png", &error)) << error;
  const auto full = picture(&error);
  ASSERT_FALSE(full.empty()) << error;

  // The same frame without the pet and the droppings.
  const auto petBox = pet::petSprite->contentBounds();
  const auto poopBox = b().poopSprites.at(1)->contentBounds();
  pet::petSprite->isVisible = false;
  for (auto& p : b().poopSprites) p->isVisible = false;
  const auto bare = picture(&error);
  EXPECT_TRUE(drawnOver(full, bare, petBox));
  EXPECT_TRUE(drawnOver(full, bare, poopBox));
}

TEST_F(PetScreenshotTest, ThePetWalkingLeftThenRightMirrored) {
  storePet("embrik", 12);
  pet::startGame();
  pet::walkStep();
  advanceMs(1600);  // walking left, second step under way
  ASSERT_GT(pet::petSprite->xScale, 0);
  std::string error;
  ASSERT_TRUE(screenshot(screenshotDir() / "pet_walking_left.png", &error)) << error;
  advanceMs(5000);  // turned at the left bound, walking right
  ASSERT_LT(pet::petSprite->xScale, 0);
  ASSERT_TRUE(screenshot(screenshotDir() / "pet_walking_right_mirrored.png", &error)) << error;
}

}  // namespace
}  // namespace pettest
