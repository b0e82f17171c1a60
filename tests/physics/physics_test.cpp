#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {
using namespace engine;
using physics::BodyDef;
using physics::BodyType;
using physics::CollisionEvent;
using physics::ShapeDef;
using physics::World;
using test::HarnessTest;

class PhysicsTest : public HarnessTest {
 protected:
  std::shared_ptr<Rect> rect(float x, float y, float w, float h) { return display::newRect(nullptr, x, y, w, h); }
  // Steps the given world and nothing else: without advanceFrames no transition moves an object in
  // between. A frame is about 33.3 ms, so 30 frames are roughly one second.
  void frames(World& w, int n) {
    for (int i = 0; i < n; ++i) w.step(kFrameMs);
  }
  // A floor whose top edge is at y 500.
  physics::BodyId floor(World& w, float friction = 0.3f, float bounce = 0) {
    // Rectangles are placed by their centre, so the top edge is 520 - 40 / 2 = 500. The width
    // covers x -680 to 1320, which keeps sliding boxes from running off the end.
    return w.addBody(rect(320, 520, 2000, 40),
                     {.type = BodyType::Static, .shapes = {{.friction = friction, .bounce = bounce}}});
  }
};

TEST_F(PhysicsTest, AFallingBoxComesToRestOnTheFloorWithOneBeganEvent) {
  World w({.gravityY = 9.8f});
  auto ground = rect(320, 520, 2000, 40);
  w.addBody(ground, {.type = BodyType::Static, .shapes = {{.bounce = 0}}});
  auto box = rect(320, 300, 40, 40);
  auto id = w.addBody(box, {.shapes = {{.bounce = 0}}});
  std::vector<std::string> seen;
  // The listener belongs to the box, so e.other is the partner it met, here the ground's display
  // object.
  w.addCollisionListener(id, [&](const CollisionEvent& e) {
    seen.push_back(std::string(e.phaseName()) + (e.other == ground ? ":ground" : ":?"));
  });
  frames(w, 90);
  EXPECT_NEAR(box->y, 480, 1.0);  // resting on the floor's top (box half height 20)
  // The whole list is compared: a second began from jitter, or an ended while the box settles,
  // would fail here.
  EXPECT_EQ(seen, std::vector<std::string>{"began:ground"});
  EXPECT_EQ(w.stepCount(), 180u);  // two fixed steps a frame
}

TEST_F(PhysicsTest, TheSameRunTwiceGivesTheSamePositions) {
  // A fresh World per run means that nothing carries over. The boxes start 45 apart in height and
  // 13.7 in x while being 30 wide, so they land on one another and the contact order matters too.
  auto run = [&] {
    World w;
    floor(w);
    std::vector<std::shared_ptr<Rect>> boxes;
    for (int i = 0; i < 5; ++i) {
      boxes.push_back(rect(300 + i * 13.7f, 100 - i * 45.0f, 30, 30));
      w.addBody(boxes.back(), {});
    }
    frames(w, 60);
    std::vector<float> out;
    for (auto& b : boxes) out.insert(out.end(), {b->x, b->y, b->rotation});
    return out;
  };
  // The floats are compared exactly, without a tolerance, since a repeatable simulation has to
  // give identical bits.
  EXPECT_EQ(run(), run());
}

// Bodies live in their objects' group's frame: a camera that moves the group
// and a zoom that scales it change what is seen, never the simulation.
TEST_F(PhysicsTest, MovingOrScalingTheBodiesGroupLeavesTheSimulationAlone) {
  auto run = [&](bool moveTheGroup) {
    World w;
    auto group = display::newGroup();
    auto ground = display::newRect(group, 320, 520, 2000, 40);
    w.addBody(ground, {.type = BodyType::Static});
    std::vector<std::shared_ptr<Rect>> boxes;
    for (int i = 0; i < 4; ++i) {
      boxes.push_back(display::newRect(group, 250 + i * 41.3f, 100 - i * 60.0f, 30, 30));
      w.addBody(boxes.back(), {});
    }
    // The group is changed before each step, while bodies are already moving. The scale is 0.8 for
    // frames 0 to 29 and then jumps back to 1, so both the scaled state and the change are
    // covered.
    for (int f = 0; f < 60; ++f) {
      if (moveTheGroup) {
        group->x += 7.5f;
        group->y -= 3;
        group->xScale = group->yScale = f < 30 ? 0.8f : 1.0f;
      }
      w.step(kFrameMs);
    }
    std::vector<float> out;
    // These are positions within the group, so they can be equal although the group itself ends
    // 450 to the right and 180 higher in one of the runs.
    for (auto& b : boxes) out.insert(out.end(), {b->x, b->y, b->rotation});
    display::remove(group);
    return out;
  };
  EXPECT_EQ(run(true), run(false));
}

TEST_F(PhysicsTest, EndedFollowsWhenTheBodiesPartAndSensorsReportWithoutPushing) {
  World w({.gravityY = 0});
  auto wall = rect(400, 300, 20, 200);
  // The sensor covers x 390 to 410. The ball's right edge starts at 310 and its left edge at 290,
  // so it touches after 80 units and is clear again after 120.
  auto wallId = w.addBody(wall, {.type = BodyType::Static, .shapes = {{.isSensor = true}}});
  auto ball = rect(300, 300, 20, 20);
  auto id = w.addBody(ball, {});
  std::vector<std::string> seen;
  w.addCollisionListener(wallId, [&](const CollisionEvent& e) {
    seen.push_back(e.phaseName());
    EXPECT_TRUE(e.sensor);
    EXPECT_EQ(e.other, ball);
  });
  w.setLinearVelocity(id, 300, 0);
  // At 300 units a second for about one second the ball would reach x 600 unhindered; a wall that
  // pushed back would hold it near 380.
  frames(w, 30);
  EXPECT_EQ(seen, (std::vector<std::string>{"began", "ended"}));
  EXPECT_GT(ball->x, 500);  // went through
}

TEST_F(PhysicsTest, ChangesMadeInsideACollisionListenerWaitUntilEveryEventIsOut) {
  World w;
  floor(w);
  // Both boxes start at the same height, 40 above the floor and 20 apart, so they land in the same
  // step without touching each other. The test depends on that: each landing asks for the removal
  // of the other box.
  auto a = rect(300, 440, 40, 40);
  auto b = rect(360, 440, 40, 40);
  auto ida = w.addBody(a, {});
  auto idb = w.addBody(b, {});
  int heard = 0;
  physics::BodyId added{};
  auto onLanding = [&](physics::BodyId partner) {
    // The partner id is copied because the parameter is gone once onLanding returns. What is
    // captured by reference belongs to the test body and outlives the stepping.
    return [&, partner](const CollisionEvent& e) {
      // Other phases are ignored, so an ended event caused by the removals cannot raise the count.
      if (e.phase != physics::CollisionPhase::Began) return;
      ++heard;
      // Inside the delivery every change is queued: nothing has changed yet.
      EXPECT_TRUE(w.removeBody(partner));
      EXPECT_TRUE(w.exists(partner));
      EXPECT_TRUE(w.setType(e.selfBody, BodyType::Static));
      EXPECT_EQ(w.type(e.selfBody), BodyType::Dynamic);
      // The id is handed out at once although its body does not exist until the queue is applied.
      // Both landings store one here, and the later id is the one checked at the end.
      added = w.addBody(rect(0, 0, 10, 10), {.type = BodyType::Static});
      EXPECT_FALSE(w.exists(added));
    };
  };
  w.addCollisionListener(ida, onLanding(idb));
  w.addCollisionListener(idb, onLanding(ida));
  frames(w, 30);
  EXPECT_EQ(heard, 2);  // both landings in one step were delivered before the removals
  EXPECT_FALSE(w.exists(ida));
  EXPECT_FALSE(w.exists(idb));
  EXPECT_TRUE(w.exists(added));
}

TEST_F(PhysicsTest, BounceFrictionAndDensityChangeTheMotion) {
  struct Case {
    const char* what;
    float bounce, friction;
    // Takes y before x, so the call below has to pass them in that order.
    bool (*holds)(float y, float x);
  };
  const Case cases[] = {
      {"no bounce rests", 0, 0.3f, [](float y, float) { return std::fabs(y - 480) < 1; }},
      {"full bounce leaves the floor again", 1, 0.3f, [](float y, float) { return y < 400; }},
      {"no friction keeps sliding", 0, 0, [](float, float x) { return x > 690; }},
      {"high friction stops the slide", 0, 1, [](float, float x) { return x < 620; }},
  };
  for (const auto& c : cases) {
    World w;
    // Floor and box get the same friction and bounce, so the result does not hang on how the two
    // values of a contact are combined.
    floor(w, c.friction, c.bounce);
    auto box = rect(300, 300, 40, 40);
    auto id = w.addBody(box, {.shapes = {{.friction = c.friction, .bounce = c.bounce}}});
    w.setLinearVelocity(id, 200, 0);
    // 60 frames are about 2 seconds: at 200 units a second a box without friction slides from 300
    // to about 700, hence the limit of 690. With friction 1 it has reached about 520 on landing
    // and must stop before 620.
    frames(w, 60);  // the box lands after about 33 frames
    EXPECT_TRUE(c.holds(box->y, box->x)) << c.what << " at " << box->x << "," << box->y;
  }
  // A heavy body pushes a light one further than a light body pushes a heavy one.
  auto push = [&](float d1, float d2) {
    World w({.gravityY = 0});
    auto a = rect(100, 300, 40, 40), b = rect(200, 300, 40, 40);
    auto ia = w.addBody(a, {.shapes = {{.density = d1, .bounce = 0}}});
    w.addBody(b, {.shapes = {{.density = d2, .bounce = 0}}});
    w.setLinearVelocity(ia, 300, 0);
    frames(w, 20);
    return b->x;
  };
  EXPECT_GT(push(10, 1), push(1, 10) + 50);
}

TEST_F(PhysicsTest, TypeSwitchedAtRunTimeAndFixedRotation) {
  World w;
  floor(w);
  auto box = rect(300, 200, 40, 40);
  auto id = w.addBody(box, {.type = BodyType::Static});
  frames(w, 10);
  EXPECT_FLOAT_EQ(box->y, 200);
  w.setType(id, BodyType::Dynamic);
  frames(w, 60);
  EXPECT_NEAR(box->y, 480, 1);
  // A box dropped on its corner topples, unless it may not turn.
  auto tilt = [&](bool fixed) {
    World w2;
    floor(w2);
    auto b = rect(300, 300, 40, 40);
    b->rotation = 30;
    w2.addBody(b, {.isFixedRotation = fixed});
    frames(w2, 60);
    return b->rotation;
  };
  EXPECT_FLOAT_EQ(tilt(true), 30);
  // A square settles on a side, at 0 or 90 degrees, so it turns by 30 or by 60; 10 leaves room for
  // either.
  EXPECT_GT(std::fabs(tilt(false) - 30), 10);
}

TEST_F(PhysicsTest, PolygonShapesConcaveOnesIncluded) {
  World w;
  // An L-shaped static floor: a low step from x 0 to 200, a high one from 200 to 400.
  auto ground = rect(0, 0, 1, 1);
  // The points are relative to the object, which sits at (0, 0), so they read as world positions.
  // The corner at (200, 500) makes the shape concave: filled out to its convex hull, the floor
  // would stand at 450 below the low box and hold it 50 too high.
  w.addBody(ground, {.type = BodyType::Static,
                     .shapes = {{.polygon = {{0, 500}, {200, 500}, {200, 400}, {400, 400}, {400, 600}, {0, 600}}}}});
  auto low = rect(100, 300, 20, 20), high = rect(300, 300, 20, 20);
  w.addBody(low, {.shapes = {{.bounce = 0}}});
  w.addBody(high, {.shapes = {{.polygon = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, .bounce = 0}}});
  frames(w, 60);
  EXPECT_NEAR(low->y, 490, 1);
  EXPECT_NEAR(high->y, 390, 1);
}

TEST_F(PhysicsTest, AnObjectMovedByATransitionMovesItsBodyAndAWallStopsADynamicOne) {
  World w({.gravityY = 0});
  auto wall = rect(400, 300, 20, 400);
  w.addBody(wall, {.type = BodyType::Static, .shapes = {{.bounce = 0}}});
  auto mover = rect(200, 300, 40, 40);
  auto id = w.addBody(mover, {.shapes = {{.bounce = 0}}});
  transition::to(mover, {.time = 1000, .x = 600});
  // The transition has to move the object before the step, because the body's speed comes from
  // that move. Six frames are 200 ms, a fifth of the way from 200 to 600, hence x 280.
  for (int i = 0; i < 6; ++i) {
    advanceFrames(1);
    w.step(kFrameMs);
  }
  // The body moves with the transition, at its speed (400 units a second)...
  EXPECT_NEAR(w.linearVelocity(id).x, 400, 1);
  EXPECT_NEAR(mover->x, 280, 1);
  for (int i = 0; i < 30; ++i) {
    advanceFrames(1);
    w.step(kFrameMs);
  }
  // ...and the wall holds it (its face at 390, the box half width 20).
  EXPECT_NEAR(mover->x, 370, 1.5);
  // Once the moves stop the body loses the velocity of the move.
  frames(w, 2);
  EXPECT_NEAR(w.linearVelocity(id).x, 0, 1e-3);
  // A static body moved by a transition follows it and still meets others.
  auto gate = rect(100, 100, 40, 40);
  auto gateId = w.addBody(gate, {.type = BodyType::Static});
  auto sitter = rect(300, 100, 40, 40);
  w.addBody(sitter, {.type = BodyType::Dynamic});
  int hits = 0;
  w.addCollisionListener(gateId, [&](const CollisionEvent& e) { hits += e.phase == physics::CollisionPhase::Began; });
  transition::to(gate, {.time = 500, .x = 300});
  for (int i = 0; i < 20; ++i) {
    advanceFrames(1);
    w.step(kFrameMs);
  }
  // Adding the comparison counts began events only; one hit means that the contact held while the
  // gate pushed on.
  EXPECT_EQ(hits, 1);
  EXPECT_FLOAT_EQ(gate->x, 300);
}

// A heavy, rough slab on the floor that a transition moves along x (the way
// the runner's pieces travel), and a light box on it or in its way.
class MovedSlabTest : public PhysicsTest {
 protected:
  World w{{.gravityY = 9.8f, .unitsPerMeter = 160}};
  void SetUp() override {
    PhysicsTest::SetUp();
    floor(w, 0.1f);
  }
  std::shared_ptr<Rect> slab(float x, float y, float width, float height) {
    auto s = rect(x, y, width, height);
    w.addBody(s, {.shapes = {{.density = 1000, .friction = 10, .bounce = 0}}, .isFixedRotation = true});
    return s;
  }
  std::shared_ptr<Rect> rider(float x, float y) {
    auto r = rect(x, y, 40, 40);
    w.addBody(r, {.shapes = {{.density = 0.1f, .friction = 0.8f, .bounce = 0.3f}}, .isFixedRotation = true});
    return r;
  }
  void run(int n) {
    for (int i = 0; i < n; ++i) {
      advanceFrames(1);
      w.step(kFrameMs);
    }
  }
};

TEST_F(MovedSlabTest, ABodyStandingOnAMovedBodyKeepsItsPlaceWhileTheMoverSlidesUnderIt) {
  auto under = slab(600, 450, 1000, 100);  // its top at y 400
  auto top = rider(400, 380);
  run(30);  // both settle
  const float restY = top->y, startX = top->x;
  ASSERT_NEAR(restY, 380, 6);
  // 24 units a frame toward smaller x, as a level-1 block travels.
  transition::to(under, {.time = 1000, .x = under->x - 720});
  for (int i = 0; i < 20; ++i) {
    run(1);
    ASSERT_NEAR(top->x, startX, 5) << "frame " << i << ": the mover dragged the body along";
  }
  EXPECT_NEAR(under->x, 600 - 480, 30);  // the mover went on at its own speed
  EXPECT_NEAR(top->y, restY, 2);          // and the body still stands on it
}

TEST_F(MovedSlabTest, GravityStillSettlesAMovedBodyOnTheFloorAndOnPiecesBelowAndItsSideStillPushes) {
  // Made above the floor and above each other: gravity brings them down
  // while they travel, the upper one onto the lower one; a box on the floor
  // lies in their way.
  auto lower = slab(900, 300, 100, 100);
  auto upper = slab(900, 150, 100, 100);
  auto inTheWay = rider(300, 480);
  transition::to(lower, {.time = 1000, .x = 900 - 720});
  transition::to(upper, {.time = 1000, .x = 900 - 720});
  run(28);
  EXPECT_NEAR(lower->y, 450, 5) << "the moved body rests on the floor";
  EXPECT_NEAR(upper->y, 350, 8) << "and the one above rests on it";
  EXPECT_NEAR(upper->x, lower->x, 5);
  // The box met the lower slab's side: it is pushed along in front of it.
  EXPECT_LT(inTheWay->x, 300 - 100);
  EXPECT_LE(inTheWay->x, lower->x - 50 - 20 + 2);
  EXPECT_NEAR(inTheWay->y, 480, 5);
}

TEST_F(PhysicsTest, RemovingTheObjectOrTheBodyAndStaleIds) {
  World w;
  auto a = rect(100, 100, 10, 10), b = rect(200, 100, 10, 10);
  auto ia = w.addBody(a, {});
  auto ib = w.addBody(b, {});
  EXPECT_EQ(w.bodyOf(a.get()), ia);
  EXPECT_EQ(w.bodyCount(), 2u);
  display::remove(a);
  // The object was removed behind the world's back, so its body is looked for after a step.
  // Removing by id, below, takes effect without one.
  w.step(kFrameMs);
  EXPECT_FALSE(w.exists(ia));
  EXPECT_TRUE(w.removeBody(ib));
  EXPECT_EQ(w.bodyCount(), 0u);
  // Every call on a gone body does nothing.
  EXPECT_FALSE(w.removeBody(ib));
  EXPECT_FALSE(w.setType(ia, BodyType::Static));
  EXPECT_FALSE(w.setLinearVelocity(ib, 1, 1));
  EXPECT_FALSE(w.type(ib).has_value());
  EXPECT_FALSE(w.addBody(nullptr, {}));
  // A second body for one object replaces the first.
  auto c = rect(0, 0, 10, 10);
  auto first = w.addBody(c, {});
  auto second = w.addBody(c, {});
  EXPECT_FALSE(w.exists(first));
  EXPECT_TRUE(w.exists(second));
  EXPECT_EQ(w.bodyCount(), 1u);
}

TEST_F(PhysicsTest, TheEngineWideWorldStepsEveryFrameUntilStopped) {
  physics::start({.gravityX = -15.8f, .gravityY = 0, .unitsPerMeter = 160});
  ASSERT_TRUE(physics::isStarted());
  auto* w = physics::world();
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->scale(), 160);
  auto box = rect(300, 300, 20, 20);
  w->addBody(box, {});
  // No step call here: the engine's frames drive this world. Gravity points toward smaller x, so y
  // has to stay put.
  advanceFrames(15);
  EXPECT_LT(box->x, 300);  // pulled toward smaller x
  EXPECT_NEAR(box->y, 300, 1e-3);
  physics::stop();
  EXPECT_FALSE(physics::isStarted());
  EXPECT_EQ(physics::world(), nullptr);
  const float x = box->x;
  advanceFrames(5);
  EXPECT_FLOAT_EQ(box->x, x);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, ARestingBodyThatMaySleepMissesASensorMadeWhereItRestsOneThatMayNotMeetsIt) {
  for (bool maySleep : {true, false}) {
    SCOPED_TRACE(maySleep);
    World w({.gravityY = 9.8f});
    floor(w);
    auto box = rect(320, 480, 40, 40);
    w.addBody(box, {.shapes = {{.bounce = 0}}, .isSleepingAllowed = maySleep});
    // The box starts exactly at rest, 480 + 20 = 500, so about 4 seconds pass without motion.
    frames(w, 120);  // long enough to fall asleep
    auto gate = rect(320, 480, 100, 100);
    auto gateId = w.addBody(gate, {.type = BodyType::Static, .shapes = {{.isSensor = true}}});
    int began = 0;
    w.addCollisionListener(gateId, [&](const CollisionEvent& e) { began += e.phase == physics::CollisionPhase::Began; });
    frames(w, 5);
    // The gate surrounds the box completely, so only sleep can keep them from meeting. It also
    // overlaps the static floor, which adds no event to the count.
    EXPECT_EQ(began, maySleep ? 0 : 1);
  }
}

}  // namespace
