// Headless pictures of the world's people and battles, written for a person
// to look at: a trainer's mark, a talk, the nurse at the lit machine, the
// mart counter, the world battle (its shake panel and a shot in flight), the
// evolution beam and the blackout. Each comes with a check that what it
// shows is on screen.
#include "battle/fight/battle_state.h"
#include "tests/support/build_paths.h"
#include "tests/world/world_fixture.h"
#include "world/dialog.h"
#include "world/inhabitants.h"
#include "world/mart.h"
#include "world/world_battle.h"

namespace worldtest {
namespace {

class WorldPeopleScreenshotTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    presetTips();
  }
  void shoot(const std::string& name) {
    std::string error;
    ASSERT_TRUE(screenshot(test::screenshotDir("world") / name, &error)) << error;
  }
  void enterAt(const std::string& area, world::Tile tile, const char* pose = nullptr) {
    if (world::visit()) world::teardownWorld();
    saveLocation({{"location", area}, {"x", tile.x}, {"y", tile.y}});
    enter();
    advanceFrames(2);
    if (pose) v().playerSprite->setSequence(pose);
  }
  void tapA() {
    press(v().aButton);
    advanceFrames(1);
    release(v().aButton);
    advanceFrames(1);
  }
  void untilTyped() { ASSERT_TRUE(advanceUntil([] { return !v().dialogState.spitting; }, 30 * 20)); }
};

TEST_F(WorldPeopleScreenshotTest, TheMarkATalkTheNurseTheMartTheBattleAndTheBlackout) {
  enterAt("route3", {8, 20});  // two tiles below trainer 40, in its sight
  advanceFrames(1);
  ASSERT_TRUE(findByName("worldMark"));
  shoot("world_trainer_mark.png");

  enterAt("startHouse", {3, 5});  // below the girl
  tapA();
  untilTyped();
  ASSERT_TRUE(v().dialogState.pop);
  shoot("world_person_dialog.png");

  enterAt("town1Heal", {7, 5}, "up stop");
  tapA();
  untilTyped();
  tapA();  // yes
  advanceMs(2000 + 1200 + 600);
  ASSERT_GT(v().worldEngine->tileAlpha(5, 1, 2), 0.5f);
  shoot("world_nurse_lights.png");

  enterAt("town1Mart", {3, 4}, "left stop");
  tapA();
  untilTyped();
  tapA();  // yes
  tapA();  // an apple
  ASSERT_TRUE(findByName(world::kMartCounterName));
  shoot("world_mart_counter.png");

  storePet("embrik", 12);
  enterAt("route1", {14, 12});
  world::startWorldBattle("nibbo", 10);
  ASSERT_TRUE(advanceUntil([this] { return findByName("powerText") && findByName("powerText")->x == 320.f; }, 30 * 30));
  shoot("world_battle_shake.png");
  ASSERT_TRUE(advanceUntil([] { return battleNow() && battleNow()->shot && battleNow()->shot->y > 500; }, 30 * 60));
  shoot("world_battle.png");
  world::teardownWorld();
  world::worldRun().worldBattleActive = false;

  // A budlet of level 10 evolves after any won battle.
  storePet("bublet", 10);
  enterAt("route1", {14, 12});
  world::startWorldBattle("nibbo", 1);
  bool shot = false;
  ASSERT_TRUE(winByDodging(30 * 600, [&] {
    auto beam = findByName("worldEvolutionBeam");
    if (!shot && beam && beam->xScale > 20) {
      shoot("world_evolution_beam.png");
      shot = true;
    }
    return true;
  }));
  EXPECT_TRUE(shot);

  storePet("embrik", 1);
  enterAt("route3", {3, 30});
  world::startWorldBattle("brastok", 50);
  ASSERT_TRUE(advanceUntil([] { return world::dialogShownText() == world::kBlackOutLine && !v().dialogState.spitting; },
                           30 * 600));
  shoot("world_blackout.png");
}

}  // namespace
}  // namespace worldtest
