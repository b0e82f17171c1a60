#include "engine/tilemap/tile_engine.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"
#include "tests/tilemap/map_fixture.h"

namespace {
using namespace engine;
using namespace engine::tilemap;
using namespace test::maps;
using test::HarnessTest;

// The world's walker: a 45 x 45 body below the sprite's middle.
const std::vector<Point> kWalkerShape = {{-22.5f, -15}, {22.5f, -15}, {7.5f, 30}, {-7.5f, 30}};

class TileEngineTest : public HarnessTest {
 protected:
  // A 6 x 5 room of floor (tile 1) with walls (tile 2, solid) at (4, 2) and (4, 4).
  MapData room(const std::string& objects = "") {
    std::vector<int> gids(30, 1);
    gids[1 * 6 + 3] = 2;
    gids[3 * 6 + 3] = 2;
    auto r = parseTmx(tmx({.width = 6, .height = 5, .layerData = {csv(gids)}, .objects = objects}), "map/room.tmx", {});
    EXPECT_TRUE(r) << r.error;
    return std::move(*r.map);
  }
  std::shared_ptr<Rect> walker(TileEngine& e, int c, int r) {
    auto s = display::newRect(nullptr, 0, 0, 51, 64);
    EXPECT_TRUE(e.addSprite(s, {c, r, 1}));
    e.physics()->addBody(s, {.type = physics::BodyType::Dynamic,
                             .shapes = {{.polygon = kWalkerShape, .bounce = 0}},
                             .isFixedRotation = true});
    return s;
  }
  void frames(TileEngine& e, int n) {
    for (int i = 0; i < n; ++i) {
      advanceFrames(1);
      e.update();
    }
  }
};

TEST_F(TileEngineTest, AGlideTakesItsTimeAndASecondOrderWhileMovingStartsNothing) {
  TileEngine e;
  e.enablePhysics(0, 0);
  ASSERT_TRUE(e.loadMap(room()));
  auto s = walker(e, 1, 3);
  EXPECT_EQ(e.spriteTile(s.get())->column, 1);
  ASSERT_TRUE(e.moveSprite(s, 2, 3, 200));
  frames(e, 3);
  EXPECT_TRUE(e.isMoving(s.get()));
  EXPECT_FALSE(e.moveSprite(s, 2, 4, 200));  // still moving
  frames(e, 3);                              // 200 ms: six frames
  EXPECT_FALSE(e.isMoving(s.get()));
  EXPECT_FLOAT_EQ(s->x, 96);  // the middle of column 2
  EXPECT_FLOAT_EQ(s->y, 160);
  const auto t = e.spriteTile(s.get());
  EXPECT_EQ(t->column, 2);
  EXPECT_EQ(t->row, 3);
  EXPECT_EQ(t->level, 1);
}

TEST_F(TileEngineTest, WalkingIntoAWallStillEndsOnTimeOnAWholeTile) {
  TileEngine e;
  e.enablePhysics(0, 0);
  ASSERT_TRUE(e.loadMap(room()));
  auto s = walker(e, 3, 2);  // the wall is at (4, 2)
  for (int step = 0; step < 3; ++step) {
    ASSERT_TRUE(e.moveSprite(s, 4, 2, 200)) << "order " << step << " was ignored";
    frames(e, 6);
    EXPECT_FALSE(e.isMoving(s.get()));
    EXPECT_EQ(e.spriteTile(s.get())->column, 3);
    EXPECT_FLOAT_EQ(s->x, 160);
    EXPECT_FLOAT_EQ(s->y, 96);
  }
  // The way down is open.
  ASSERT_TRUE(e.moveSprite(s, 3, 3, 200));
  frames(e, 6);
  EXPECT_EQ(e.spriteTile(s.get())->row, 3);
  // The 45-unit body passes the one-tile gap between the two walls.
  ASSERT_TRUE(e.moveSprite(s, 4, 3, 200));
  frames(e, 6);
  EXPECT_EQ(e.spriteTile(s.get())->column, 4);
}

TEST_F(TileEngineTest, ObjectsAtATileAndTheirOrder) {
  TileEngine e;
  e.loadMap(room("<object id=\"1\" x=\"64\" y=\"128\" width=\"64\" height=\"64\"><properties>"
                 "<property name=\"grass\" value=\"true\"/></properties></object>"
                 "<object id=\"2\" x=\"64\" y=\"128\" width=\"128\" height=\"64\"/>"
                 "<object id=\"3\" x=\"320\" y=\"320\" width=\"64\" height=\"64\" gid=\"1\"/>"
                 "<object id=\"4\" x=\"10\" y=\"10\" width=\"8\" height=\"8\"/>"));
  const auto* at = e.objectsAt(1, 2, 3);
  ASSERT_NE(at, nullptr);
  ASSERT_EQ(at->size(), 2u);
  EXPECT_EQ((*at)[0]->id, 1);
  EXPECT_EQ(*findProperty((*at)[0]->properties, "grass"), "true");
  ASSERT_NE(e.objectsAt(1, 3, 3), nullptr);
  EXPECT_EQ(e.objectsAt(1, 3, 3)->front()->id, 2);
  // The tile object at y 320 stands on row 5 (its bottom edge), not row 6.
  ASSERT_NE(e.objectsAt(1, 6, 5), nullptr);
  EXPECT_EQ(e.objectsAt(1, 6, 5)->front()->id, 3);
  // A small object lies on the tile under its centre.
  EXPECT_EQ(e.objectsAt(1, 1, 1)->front()->id, 4);
  EXPECT_EQ(e.objectsAt(1, 5, 1), nullptr);
  EXPECT_EQ(e.objectsAt(2, 2, 3), nullptr);   // another level
  EXPECT_EQ(e.objectsAt(1, 0, 3), nullptr);   // off the map
  EXPECT_EQ(e.objectsAt(1, 7, 3), nullptr);
}

TEST_F(TileEngineTest, OnlyTheTilesInViewAreDrawnAndTheCameraFollowsWithinTheMap) {
  TileEngine e(nullptr, 640, 1152);
  auto r = parseTmx(tmx({.width = 100, .height = 100, .layerData = {csv(std::vector<int>(10000, 1))}}), "map/big.tmx", {});
  ASSERT_TRUE(r) << r.error;
  e.loadMap(std::move(*r.map));
  e.setCamera({1, 1, 1, 1});
  e.constrainCamera();
  // 10 x 18 tiles in view, one more on the far sides (the near sides are the map's edge).
  EXPECT_EQ(e.tilesShown(), 11u * 19u);
  auto s = display::newRect(nullptr, 0, 0, 10, 10);
  e.addSprite(s, {50, 50, 1});
  e.focusCamera(s);
  e.update();
  EXPECT_FLOAT_EQ(e.cameraTopLeft().x, 49.5f * 64 - 320);
  EXPECT_FLOAT_EQ(e.cameraTopLeft().y, 49.5f * 64 - 576);
  // 11 x 19 tiles show in part, and the over-draw adds one on every side.
  EXPECT_EQ(e.tilesShown(), 13u * 21u);
  // Near the far corner the view stops at the map's edge.
  e.addSprite(s, {100, 100, 1});
  e.update();
  EXPECT_FLOAT_EQ(e.cameraTopLeft().x, 6400 - 640);
  EXPECT_FLOAT_EQ(e.cameraTopLeft().y, 6400 - 1152);
  const auto c = s->localToContent(0, 0);
  EXPECT_FLOAT_EQ(c.x, 640 - 32);
  EXPECT_FLOAT_EQ(c.y, 1152 - 32);
}

TEST_F(TileEngineTest, TileAndMapFades) {
  TileEngine e;
  e.loadMap(room());
  ASSERT_TRUE(e.fadeTile(2, 1, 1, 0, 100));
  EXPECT_FALSE(e.fadeTile(2, 1, 2, 0, 100));  // layer 2 is not a tile layer here
  EXPECT_FALSE(e.fadeTile(9, 1, 1, 0, 100));
  e.fadeMap(0, 300);
  frames(e, 2);
  EXPECT_GT(e.tileAlpha(2, 1, 1), 0);
  EXPECT_LT(e.tileAlpha(2, 1, 1), 1);
  frames(e, 10);
  EXPECT_FLOAT_EQ(e.tileAlpha(2, 1, 1), 0);
  EXPECT_FLOAT_EQ(e.tileAlpha(1, 1, 1), 1);
  EXPECT_FLOAT_EQ(e.mapAlpha(), 0);
  e.fadeMap(1, 0);
  frames(e, 1);
  EXPECT_FLOAT_EQ(e.mapAlpha(), 1);
}

TEST_F(TileEngineTest, ARefusedMapKeepsTheOldOneAndCleanUpLeavesNothing) {
  const auto before = engine().liveCounts();
  {
    TileEngine e;
    e.enablePhysics(0, 0);
    const auto first = e.loadMap(room());
    ASSERT_TRUE(first);
    auto s = walker(e, 2, 2);
    EXPECT_FALSE(e.loadMap("map/none-such.tmx"));
    EXPECT_TRUE(printed("Map map/none-such.tmx: cannot read the file"));
    EXPECT_EQ(e.currentMap(), first);
    EXPECT_EQ(e.spriteCount(), 1u);
    // A new map takes the old one's sprites away.
    const auto second = e.loadMap(room());
    EXPECT_TRUE(s->isRemoved());
    e.unloadMap(first);  // stale: nothing
    EXPECT_EQ(e.currentMap(), second);
    auto t = walker(e, 2, 2);
    e.drawObjects();
    e.update();
    e.removeSprite(t, true);
    EXPECT_TRUE(t->isRemoved());
    EXPECT_EQ(e.spriteCount(), 0u);
    e.stopPhysics();
    e.unloadMap(second);
    EXPECT_EQ(e.mapData(), nullptr);
    e.cleanup();
  }
  EXPECT_EQ(engine().liveCounts(), before);
}

}  // namespace
