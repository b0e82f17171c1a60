// Headless pictures of the world, written for a person to look at, with a
// check that the map really is drawn under the player.
#include "engine/headless/offscreen.h"
#include "tests/support/build_paths.h"
#include "tests/world/world_fixture.h"
#include "world/dialog.h"

namespace worldtest {
namespace {

class WorldScreenshotTest : public WorldTest {
 protected:
  void shoot(const std::string& name) {
    std::string error;
    ASSERT_TRUE(screenshot(test::screenshotDir("world") / name, &error)) << error;
  }
  // How many sampled pixels of the picture are not black.
  int litPixels() {
    std::string error;
    const auto pic = picture(&error);
    int lit = 0;
    for (int y = 0; y < 1152; y += 16)
      for (int x = 0; x < 640; x += 16) {
        const auto p = pic.at(x, y);
        lit += p.r + p.g + p.b > 0.05f;
      }
    return lit;
  }
};

TEST_F(WorldScreenshotTest, TheAreasTheControlsTheFadeAndADialog) {
  enter();
  advanceFrames(2);
  shoot("world_start_room.png");

  saveLocation({{"location", "town1"}, {"x", 31}, {"y", 12}});
  world::teardownWorld();
  world::enterWorld();
  advanceFrames(2);
  EXPECT_GT(litPixels(), 40 * 72 * 9 / 10);  // an outdoor map fills the whole view
  shoot("world_town1_controls.png");

  v().currentArea = "town1Mart";
  world::loadNewMap("map/town1Mart.tmx", 4, 9);
  advanceMs(330);
  shoot("world_white_fade.png");
  advanceMs(600);

  for (const auto& [area, x, y, file] : {std::tuple{"route1", 14, 12, "world_route1_grass.png"},
                                          std::tuple{"cave", 20, 38, "world_cave.png"},
                                          std::tuple{"maze", 44, 2, "world_maze.png"},
                                          std::tuple{"town1Heal", 7, 9, "world_rest_centre.png"}}) {
    world::teardownWorld();
    saveLocation({{"location", area}, {"x", x}, {"y", y}});
    world::enterWorld();
    advanceFrames(2);
    shoot(file);
  }
  world::showDialog("Hello, and welcome to the rest centre. We restore your tired pet to full health.");
  advanceMs(2000);
  shoot("world_dialog.png");
}

}  // namespace
}  // namespace worldtest
