// A visit of the world: first-visit set-up, start-up at the saved location,
// the typewriter, walking, warps and the white fade, grass, and the exit.
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "world/dialog.h"
#include "world/inhabitants.h"
#include "world/world_step.h"
#include "tests/world/world_fixture.h"

namespace worldtest {
namespace {

using engine::TouchPhase;
using nlohmann::json;
using world::Tile;

TEST_F(WorldTest, AFirstVisitMakesTheWorldsSaveEntriesAndStartsInTheStartRoom) {
  enter();
  EXPECT_EQ(save::getNewNewSaveArray(19), true);
  EXPECT_EQ(save::getNewSaveArray(31), true);
  EXPECT_EQ(save::getNewSaveArray(27), json::object());
  const json expected = {{"location", "startRoom"}, {"x", 4}, {"y", 3}};
  EXPECT_EQ(save::getNewSaveArray(21), expected);
  EXPECT_EQ(miscFile().at(20), expected);  // written
  EXPECT_EQ(area(), "startRoom");
  EXPECT_EQ(tile(), (Tile{4, 3}));
  EXPECT_EQ(pose(), "down stop");
  EXPECT_TRUE(v().playerSprite->isPlaying());

  // A later visit with misc 27 false mends that alone.
  world::teardownWorld();
  save::setNewSaveArray(27, false);
  world::enterWorld();
  EXPECT_EQ(save::getNewSaveArray(27), json::object());
  EXPECT_EQ(save::getNewSaveArray(31), true);
}

TEST_F(WorldTest, StartUpsAtTheSavedLocation) {
  const struct {
    json record;
    const char* area;
    Tile tile;
    std::optional<std::string> restCentre;  // lastRestCenter afterwards
  } cases[] = {
      {{{"location", "town2Heal"}, {"x", 7}, {"y", 9}}, "town2Heal", {7, 9}, "town2Heal"},
      {{{"location", "town3Heal"}, {"x", 6}, {"y", 9}, {"lastRestCenter", "town1Heal"}}, "town3Heal", {6, 9}, "town1Heal"},
      {{{"location", "route3House1"}, {"x", 3}, {"y", 4}}, "route3House1", {3, 4}, std::nullopt},
      // A name that is no area: the start room, at the saved tile.
      {{{"location", "atlantis"}, {"x", 2}, {"y", 5}}, "startRoom", {2, 5}, std::nullopt},
      // Damaged records: the default one (mended faults).
      {json::array({1, 2}), "startRoom", {4, 3}, std::nullopt},
      {{{"location", "town1"}, {"x", 2.5}, {"y", 3}}, "startRoom", {4, 3}, std::nullopt},
      {{{"location", "town1"}, {"x", 900}, {"y", 3}}, "startRoom", {4, 3}, std::nullopt},
      {{{"location", "town1"}, {"x", "3"}, {"y", 3}}, "startRoom", {4, 3}, std::nullopt},
      // A rest centre that is none of the three counts as absent.
      {{{"location", "town1"}, {"x", 31}, {"y", 12}, {"lastRestCenter", "../../etc"}}, "town1", {31, 12}, std::nullopt},
  };
  for (const auto& c : cases) {
    saveLocation(c.record);
    enter();

    EXPECT_EQ(area(), c.area) << c.record.dump();
    EXPECT_EQ(tile(), c.tile) << c.record.dump();
    EXPECT_EQ(world::lastRestCenter(), c.restCentre) << c.record.dump();
    const json file = miscFile();
    const json& stored = file.at(20);
    if (c.restCentre && *c.restCentre == c.area) {
      EXPECT_EQ(stored.at("lastRestCenter"), c.area);  // written at once
    }
    world::teardownWorld();
  }
}

TEST_F(WorldTest, TheTypewriterShowsOneCharacterPer50MsAfter100) {
  enter();
  const double opened = nowMs();
  world::showDialog("0123456789");
  EXPECT_FALSE(v().worldControlsEnabled);
  EXPECT_TRUE(v().dialogState.spitting);
  EXPECT_EQ(world::dialogShownText(), "0");
  std::vector<std::pair<double, std::string>> seen;
  while (nowMs() - opened < 700) {
    advanceFrames(1);
    if (seen.empty() || seen.back().second != world::dialogShownText())
      seen.push_back({nowMs() - opened, world::dialogShownText()});
    if (v().dialogState.spitting) continue;
    EXPECT_GE(nowMs() - opened, 600 - 1e-6);
    EXPECT_LT(nowMs() - opened, 600 + engine::kFrameMs);
    EXPECT_TRUE(v().dialogState.deleteReady);
    break;
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().second, "0123456789");
  // The last character comes on the first frame at or after 550 ms.
  EXPECT_GE(seen.back().first, 550 - 1e-6);
  EXPECT_LT(seen.back().first, 550 + engine::kFrameMs);
  EXPECT_FALSE(v().dialogState.spitting);
}

TEST_F(WorldTest, TheMapChangeTimelineAndItsGuard) {
  enter();
  auto cover = [&] { return findByName(world::kMapCoverName); };
  const double start = nowMs();
  v().currentArea = "town1";
  world::loadNewMap("map/town1.tmx", 31, 12);
  EXPECT_FALSE(v().worldControlsEnabled);
  ASSERT_TRUE(cover());
  EXPECT_FLOAT_EQ(cover()->alpha, 0);
  advanceMs(300);
  EXPECT_GT(cover()->alpha, 0.3f);  // fading in since 200 ms
  world::loadNewMap("map/town2.tmx", 2, 2);  // a second call during the change: nothing
  EXPECT_EQ(v().mapLoadCount, 2);
  advanceMs(400 - (nowMs() - start) + 1);
  EXPECT_EQ(tile(), (Tile{31, 12}));  // swapped at 400 on the first call's map
  EXPECT_EQ(v().worldEngine->mapData()->path, "map/town1.tmx");
  EXPECT_EQ(save::getNewSaveArray(21).at("location"), "town1");
  // The controls stand above the cover.
  auto& kids = v().screen.group()->children();
  auto pos = [&](const engine::ObjectPtr& o) { return std::find(kids.begin(), kids.end(), o) - kids.begin(); };
  EXPECT_GT(pos(v().dpadGroup), pos(cover()));
  EXPECT_GT(pos(v().exitButton), pos(cover()));
  advanceMs(700 - (nowMs() - start) + 1);
  EXPECT_FALSE(cover());
  EXPECT_FALSE(v().worldControlsEnabled);
  advanceMs(800 - (nowMs() - start) + 1);
  EXPECT_TRUE(v().worldControlsEnabled);
  EXPECT_EQ(v().mapLoadCount, 0);
  // 900 ms after the first call a new change starts.
  advanceMs(900 - (nowMs() - start));
  v().currentArea = "town1Mart";
  world::loadNewMap("map/town1Mart.tmx", 4, 9);
  EXPECT_EQ(v().mapLoadCount, 1);
  advanceMs(850);
  EXPECT_EQ(v().worldEngine->mapData()->path, "map/town1Mart.tmx");
  EXPECT_EQ(tile(), (Tile{4, 9}));
}

TEST_F(WorldTest, WalkingWritesTheLocationAndAWallStopsThePlayerOnItsTile) {
  enter();
  walk(v().leftArrow, 2);
  EXPECT_EQ(tile(), (Tile{2, 3}));
  EXPECT_EQ(pose(), "left stop");
  EXPECT_EQ(miscFile().at(20).at("location"), "startRoom");
  // The record names the tile as the engine reported it when the last order went out.
  EXPECT_EQ(save::getNewSaveArray(21).at("x"), 2);
  // Into the bed at (6, 2): up one, then right into it.
  walk(v().upArrow, 1);
  walk(v().rightArrow, 3);
  EXPECT_EQ(tile(), (Tile{5, 2}));
  press(v().rightArrow);
  advanceMs(600);
  EXPECT_EQ(tile(), (Tile{5, 2}));  // pushed against the bed, still on a whole tile
  EXPECT_FLOAT_EQ(v().playerSprite->x, 4.5f * 64);
  release(v().rightArrow);
  advanceMs(200);
  walk(v().downArrow, 1);  // not stuck: the next order walks
  EXPECT_EQ(tile(), (Tile{5, 3}));
}

TEST_F(WorldTest, HeldArrowsAcrossAWarpArriveFacingDownAndStandStill) {
  enter();
  walk(v().leftArrow, 3);
  ASSERT_EQ(tile(), (Tile{1, 3}));
  press(v().upArrow);  // held onto the stairs at (1, 1) and beyond
  advanceMs(1400);
  EXPECT_EQ(area(), "startHouse");
  EXPECT_EQ(tile(), (Tile{1, 2}));
  EXPECT_EQ(pose(), "down stop");
  EXPECT_FALSE(v().upHeld);
  advanceMs(600);
  EXPECT_EQ(tile(), (Tile{1, 2}));  // no walking until a new press
  release(v().upArrow);
  walk(v().downArrow, 1);
  EXPECT_EQ(tile(), (Tile{1, 3}));
}

TEST_F(WorldTest, ASlideOffStopsTheWalkButKeepsTheHeldFlag) {
  enter();
  press(v().leftArrow);
  const auto b = v().leftArrow->contentBounds();
  touch(TouchPhase::Moved, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2 + 2);  // arms the watcher
  touch(TouchPhase::Moved, 320, 300);                                           // onto the map
  EXPECT_EQ(world::worldRun().movement, "");
  EXPECT_EQ(pose(), "left stop");
  EXPECT_TRUE(v().leftHeld);
  EXPECT_TRUE(v().arrowHeld);
  advanceMs(400);
  EXPECT_EQ(tile(), (Tile{3, 3}));  // the move under way ended on its tile
  touch(TouchPhase::Ended, 320, 300);
  EXPECT_TRUE(v().leftHeld);  // released away from the arrow
}

TEST_F(WorldTest, AGrassCheckDrawsOnEveryCheckAndStartsABattleFrom185) {
  saveLocation({{"location", "route1"}, {"x", 13}, {"y", 11}});  // tall grass
  enter();
  ASSERT_TRUE(v().worldEngine->objectsAt(1, 13, 11));
  // With no movement, or a battle running, nothing starts, but the draws go on.
  engine::platform::seedRandom(42);
  v().upHeld = true;
  world::worldRun().movement = "";
  for (int i = 0; i < 20; ++i) world::checkGrassEncounter();
  world::worldRun().movement = "0";
  world::worldRun().worldBattleActive = true;
  for (int i = 0; i < 20; ++i) world::checkGrassEncounter();
  EXPECT_FALSE(v().battle);
  world::worldRun().worldBattleActive = false;
  EXPECT_TRUE(v().worldControlsEnabled);
  // The check whose draw is the first of 185 or more after those 40 starts it.
  engine::platform::seedRandom(42);
  for (int i = 0; i < 40; ++i) engine::platform::randomInt(1, world::kEncounterDrawMax);
  int first = 0;
  for (int i = 1; i <= 40 && !first; ++i)
    if (engine::platform::randomInt(1, world::kEncounterDrawMax) >= world::kEncounterThreshold) first = i;
  ASSERT_GT(first, 0);
  engine::platform::seedRandom(42);
  world::worldRun().worldBattleActive = true;
  for (int i = 0; i < 40; ++i) world::checkGrassEncounter();  // refused, as above
  world::worldRun().worldBattleActive = false;
  int checks = 0;
  while (!world::worldRun().worldBattleActive && checks < 40) {
    ++checks;
    world::checkGrassEncounter();
  }
  EXPECT_EQ(checks, first);
  EXPECT_TRUE(v().battle);
  EXPECT_FALSE(v().worldControlsEnabled);
}

TEST_F(WorldTest, LeavingRightAfterAMapChangeStartsTheNextVisitInTheNewArea) {
  enter();
  walk(v().leftArrow, 3);
  walk(v().upArrow, 2);  // onto the stairs
  advanceMs(900);
  ASSERT_EQ(area(), "startHouse");
  ASSERT_TRUE(tap(v().exitButton));
  advanceMs(700);
  EXPECT_FALSE(world::visit());
  EXPECT_EQ(miscFile().at(20).at("location"), "startHouse");  // the pet screen's rebuild wrote it
  pet::teardownGameScreen();
  world::enterWorld();
  EXPECT_EQ(area(), "startHouse");
  EXPECT_EQ(tile(), (Tile{1, 2}));
}

TEST_F(WorldTest, TheExitTearsDownOnceAndTurnsTheControlsOffAsItsFadeBegins) {
  enter();
  ASSERT_TRUE(tap(v().exitButton));  // the fade starts with the release
  const double start = nowMs();
  EXPECT_TRUE(v().leaving);
  EXPECT_TRUE(findByName(world::kExitCoverName));
  EXPECT_FALSE(v().worldControlsEnabled);
  press(v().leftArrow);  // during the fade: no walk starts
  ASSERT_TRUE(tap(v().exitButton));  // a second release does nothing
  EXPECT_EQ(world::worldRun().movement, "");
  advanceMs(300 - (nowMs() - start) + 1);
  EXPECT_FALSE(world::visit());
  auto cover = findByName(world::kExitCoverName);
  ASSERT_TRUE(cover);
  EXPECT_TRUE(pet::petSprite);  // the pet screen stands behind the cover
  advanceMs(600 - (nowMs() - start) + 1);
  EXPECT_FALSE(findByName(world::kExitCoverName));
}

TEST_F(WorldTest, TheExitDoesNothingWhileTheControlsAreOff) {
  enter();
  const engine::TouchEvent release{.phase = TouchPhase::Ended};
  world::showDialog("Hello");  // the box lies over the bar, so the release goes to it directly
  world::onExitTouch(release);
  advanceMs(400);
  EXPECT_TRUE(world::visit());
  v().currentArea = "town1";
  world::loadNewMap("map/town1.tmx", 31, 12);
  v().worldControlsEnabled = true;  // even so: a change is under way
  world::onExitTouch(release);
  advanceMs(400);
  EXPECT_TRUE(world::visit());
  v().mapLoadCount = 0;
  v().npcLock = true;  // a trainer walks up
  world::onExitTouch(release);
  advanceMs(400);
  EXPECT_TRUE(world::visit());
}

TEST_F(WorldTest, TheBattleMenusEntryOpensTheWorldAndTheExitRebuildsThePetScreenUnderAWhiteCover) {
  installCareScreens();
  storePet("embrik", 5, 2);
  pet::startGame();
  const auto serial = b().serial;
  auto oldPet = pet::petSprite;
  ASSERT_TRUE(tap(b().battleButtonTouch));
  advanceMs(150);
  auto entry = findByText("VOXA-WORLD");
  ASSERT_TRUE(entry);
  ASSERT_TRUE(tap(entry));
  advanceFrames(2);
  ASSERT_TRUE(world::visit());
  EXPECT_TRUE(oldPet->isRemoved());
  EXPECT_EQ(area(), "startRoom");
  ASSERT_TRUE(tap(v().exitButton));
  auto cover = findByName(world::kExitCoverName);
  ASSERT_TRUE(cover);
  advanceMs(150);
  EXPECT_GT(cover->alpha, 0.2f);
  EXPECT_LT(cover->alpha, 0.8f);
  advanceMs(200);  // built under the full cover
  EXPECT_FALSE(world::visit());
  ASSERT_TRUE(pet::petSprite);
  EXPECT_NE(pet::petSprite, oldPet);
  EXPECT_GT(b().serial, serial);  // a new pet screen
  EXPECT_EQ(b().poopSprites.size(), 2u);
  EXPECT_FALSE(cover->isRemoved());
  advanceMs(350);
  EXPECT_TRUE(cover->isRemoved());
}

TEST_F(WorldTest, TeardownLeavesTheLiveCountsUnchanged) {
  pet::startGame();
  pet::teardownGameScreen();
  advanceFrames(2);
  const auto before = engine().liveCounts();
  world::enterWorld();
  walk(v().leftArrow, 1);
  world::showDialog("Hi");
  press(v().upArrow);  // an encounter chain and a walk under way
  world::teardownWorld();
  advanceFrames(2);
  EXPECT_EQ(engine().liveCounts(), before);
}

}  // namespace
}  // namespace worldtest
