#include "runner/run_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/anim/transition.h"
#include "runner/track_pieces.h"
#include "tests/support/harness.h"

namespace {
using engine::TouchPhase;
using runner::BodyType;
using runner::RunEnd;
using runner::RunPtr;
namespace physics = engine::physics;
// Where the pet rests: the floor's face, the body's half width of 50 and the
// polygons' skin.
constexpr float kRestX = runner::kFloorFace + 53.2f;

class RunSceneTest : public test::HarnessTest {
 protected:
  // A run of `level` with a 100 x 100 pet whose body is 100 x 80; nothing
  // comes down the track unless the test makes it.
  RunPtr start(int level = 1) {
    scope = engine::Scope::open();
    pet = engine::display::newRect(nullptr, 300, 600, 100, 100);
    // The half width of 80 comes in to 50 in the body's outline, which is the 50 that kRestX
    // counts on.
    return runner::buildRun(scope, {.level = level, .pet = pet, .halfWidth = 80, .halfHeight = 50, .lateStage = true,
                                    .onEnd = [this](const RunPtr&, RunEnd how) {
                                      // Ends are counted and not just flagged, so that a run
                                      // reporting its end twice would show.
                                      ++ends;
                                      end = how;
                                    }});
  }
  void tapTrack() {
    touch(TouchPhase::Began, 500, 300);
    touch(TouchPhase::Ended, 500, 300);
  }
  // Settled on the floor after the entry glide.
  void settle() { advanceMs(runner::kEntryGlideMs + 500); }
  physics::World& world() { return *physics::world(); }

  engine::Scope scope;
  std::shared_ptr<engine::Rect> pet;
  int ends = 0;
  std::optional<RunEnd> end;
};

TEST_F(RunSceneTest, ThePetGlidesInAndRestsOnTheFloorWithTheCameraOnIt) {
  auto run = start();
  settle();
  EXPECT_NEAR(pet->y, runner::kRunPetY, 1);
  EXPECT_NEAR(pet->x, kRestX, 1);
  EXPECT_EQ(world().type(run->petBody), BodyType::Dynamic);
  advanceMs(3000);
  // The camera moves the scene and not the pet: a group x of 400 - pet x holds the pet at 400 on
  // the screen.
  EXPECT_NEAR(run->dashGroup->x, 400 - pet->x, 5);
  EXPECT_EQ(ends, 0);
}

TEST_F(RunSceneTest, ThreeJumpsThenNoneUntilThePetTouchesSomethingAgain) {
  auto run = start();
  settle();
  std::vector<float> peaks;
  for (int i = 0; i < 3; ++i) {
    const float before = pet->x;
    tapTrack();
    // A whole jump passes before the next tap, so each tap meets a count that includes the jump
    // before it. Faster taps get past the limit, as the next test shows.
    advanceMs(runner::kJumpMs);
    EXPECT_GT(pet->x, before + 100) << "jump " << i + 1;
  }
  EXPECT_EQ(run->jumpCount, 3);
  const float high = pet->x;
  tapTrack();  // the fourth: nothing
  advanceMs(runner::kJumpMs);
  EXPECT_LT(pet->x, high);
  EXPECT_EQ(run->jumpCount, 3);
  // Being within 2 units of rest is not yet the landing; the two frames after it let the collision
  // event arrive and clear the count.
  ASSERT_TRUE(advanceUntil([&] { return pet->x < kRestX + 2; }, 200));
  advanceFrames(2);
  EXPECT_EQ(run->jumpCount, 0);  // landing is a collision event
  tapTrack();
  advanceMs(runner::kJumpMs);
  EXPECT_GT(pet->x, runner::kFloorFace + 150);
}

// The camera eases only a tenth of the way a frame: a high jump outruns it
// and leaves the screen's edge, and the camera settles on the pet again.
TEST_F(RunSceneTest, AHighJumpLeavesTheScreensEdgeAndTheCameraFollowsItBack) {
  auto run = start();
  settle();
  for (int i = 0; i < 3; ++i) {
    tapTrack();
    advanceMs(runner::kJumpMs + 20);
  }
  float highestOnScreen = 0;
  for (int frame = 0; frame < 30; ++frame) {
    advanceFrames(1);
    highestOnScreen = std::max(highestOnScreen, pet->x + run->dashGroup->x);
  }
  EXPECT_GT(highestOnScreen, engine::display::contentWidth()) << "the camera kept the pet on screen";
  advanceMs(3000);
  EXPECT_NEAR(pet->x + run->dashGroup->x, 400, 5);
}

TEST_F(RunSceneTest, ATapDuringAJumpIsCheckedAgainstTheCountBeforeThatJump) {
  auto run = start();
  settle();
  // Four taps two frames apart: each comes while the jump before it is still
  // moving, so it meets the count before that jump and goes through.
  for (int i = 0; i < 4; ++i) tapTrack();
  // Time for the last jump to end and be counted, which leaves the count at 4, one over the limit
  // of three.
  advanceMs(200);
  EXPECT_EQ(run->jumpCount, 4);
  const float x = pet->x;
  tapTrack();  // the count is counted now
  advanceMs(runner::kJumpMs);
  EXPECT_LT(pet->x, x);
}

TEST_F(RunSceneTest, EachPieceDeadlyOrHarmlessByFlyMode) {
  struct Case {
    const char* piece;
    bool flyMode, deadly;
  };
  // A spike kills in both modes and a plain block only in fly mode. The "level1" block, made by
  // spawnBlock, kills in neither.
  const Case cases[] = {
      {"spike", false, true}, {"spike", true, true},  {"block", false, false},
      {"block", true, true},  {"level1", false, false}, {"level1", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.piece) + (c.flyMode ? " in fly mode" : ""));
    auto run = start();
    settle();
    run->flyMode = c.flyMode;  // the pet stays dynamic, so a piece can meet it
    const std::string kind = c.piece;
    // Each piece drops onto the pet from above (away from the floor).
    if (kind == "spike") {
      runner::placePiece(*run, runner::makeSpike(*run), 300, pet->y);
    } else if (kind == "block") {
      runner::placePiece(*run, runner::makeBlock(*run, 60, 60, BodyType::Dynamic, false), 300, pet->y);
    } else {
      // spawnBlock takes y as an offset from kTrackStartY, so the subtraction puts the block at
      // the pet's own y. The time of 1e9 keeps it from travelling off before it drops.
      runner::spawnBlock(*run, 60, 60, 1e9, 300, pet->y - runner::kTrackStartY, false, BodyType::Dynamic, {});
    }
    advanceMs(600);
    EXPECT_EQ(run->dashOver, c.deadly);
    EXPECT_EQ(ends, c.deadly ? 1 : 0);
    if (c.deadly) {
      EXPECT_EQ(end, RunEnd::Lost);
    }
    scope.close();
    // These belong to the fixture and not to the run, so they would carry over into the next row.
    ends = 0;
    end.reset();
    // No pause left by this row's run may hold up the transitions of the next one.
    engine::transition::resumeAll();
  }
}

TEST_F(RunSceneTest, AFlyBlockEndsTheRunByOverlapOnlyInFlyModeAndUntilItsWatchRunsOut) {
  auto run = start();
  settle();
  auto block = runner::makeFlyBlock(*run, 100, 100);
  runner::placePiece(*run, block, pet->x, pet->y);
  advanceMs(500);
  EXPECT_FALSE(run->dashOver);  // fly mode off
  advanceMs(5500);              // the watch (11000 / 2 ms) has run out
  run->flyMode = true;
  advanceFrames(3);
  EXPECT_FALSE(run->dashOver);

  // The first block's watch is over for good, so turning fly mode on did not revive it; only a new
  // block has a live watch.
  auto fresh = runner::makeFlyBlock(*run, 100, 100);
  runner::placePiece(*run, fresh, pet->x, pet->y);
  advanceFrames(2);
  EXPECT_TRUE(run->dashOver);
}

TEST_F(RunSceneTest, TheOverlapNeedsTwentyUnitsOnEachAxis) {
  auto a = engine::display::newRect(nullptr, 100, 100, 100, 100);  // 50..150
  auto b = engine::display::newRect(nullptr, 100, 100, 100, 100);
  struct Case {
    float bx, by;
    bool hit;
  };
  // Two squares of 100 whose centres are d apart overlap by 100 - d. At 175 that is 25 units, a
  // hit; at 181 it is 19, a miss. 25 and 19 test the same limit from the other side, and a miss on
  // one axis is enough to clear the pair.
  for (const Case& c : {Case{100, 100, true}, Case{175, 100, true}, Case{181, 100, false}, Case{100, 181, false},
                        Case{25, 25, true}, Case{19, 100, false}}) {
    b->x = c.bx;
    b->y = c.by;
    EXPECT_EQ(runner::flyBlockOverlaps(a.get(), b.get()), c.hit) << c.bx << "," << c.by;
  }
  EXPECT_FALSE(runner::flyBlockOverlaps(nullptr, b.get()));
}

TEST_F(RunSceneTest, ThePortalsSwitchFlyModeThePetsBodyAndTheZoom) {
  auto run = start(3);
  settle();
  // The finger goes down first: in fly mode an unheld pet sinks out of the band.
  touch(TouchPhase::Began, 500, 300);
  runner::placePiece(*run, runner::makeFlyOnPortal(*run), pet->x, pet->y);
  advanceMs(400);
  // The end of a run stops physics, so this is asserted before world() is used.
  ASSERT_TRUE(physics::isStarted());
  EXPECT_TRUE(run->flyMode);
  EXPECT_EQ(world().type(run->petBody), BodyType::Static);
  EXPECT_FLOAT_EQ(run->dashGroup->xScale, 0.8f);
  EXPECT_FLOAT_EQ(run->dashGroup->yScale, 0.8f);

  // Held, the pet rises 20 a frame; let go, it sinks 20 a frame; taps do not jump.
  const float x0 = pet->x;
  // Five frames of 20 lift the pet by 100 exactly, since a static body feels no gravity.
  advanceFrames(5);
  EXPECT_FLOAT_EQ(pet->x, x0 + 5 * runner::kFlyStep);
  touch(TouchPhase::Ended, 500, 300);
  const float x1 = pet->x;
  // Just three frames, 60 units down, so that the unheld pet stays inside the band.
  advanceFrames(3);
  EXPECT_FLOAT_EQ(pet->x, x1 - 3 * runner::kFlyStep);
  EXPECT_FALSE(run->dashOver);

  // Held again, so that the pet does not sink out of the band before the portal has acted.
  touch(TouchPhase::Began, 500, 300);
  runner::placePiece(*run, runner::makeFlyOffPortal(*run), pet->x, pet->y);
  advanceMs(400);
  touch(TouchPhase::Ended, 500, 300);
  ASSERT_TRUE(physics::isStarted());
  EXPECT_FALSE(run->flyMode);
  EXPECT_EQ(world().type(run->petBody), BodyType::Dynamic);
  EXPECT_FLOAT_EQ(run->dashGroup->xScale, 1.0f);
  EXPECT_FALSE(run->dashOver);
  // Gravity acts again and taps jump.
  ASSERT_TRUE(advanceUntil([&] { return pet->x < kRestX + 2; }, 200));
  advanceFrames(2);
  tapTrack();
  advanceMs(runner::kJumpMs);
  EXPECT_GT(pet->x, kRestX + 150);
  EXPECT_EQ(ends, 0);
}

TEST_F(RunSceneTest, LeavingTheFlyBandLosesTheRun) {
  auto run = start(3);
  settle();
  runner::placePiece(*run, runner::makeFlyOnPortal(*run), pet->x, pet->y);
  advanceMs(100);
  ASSERT_TRUE(run->flyMode);
  ASSERT_TRUE(advanceUntil([&] { return ends > 0; }, 60));  // not held: it sinks below x 100
  EXPECT_EQ(end, RunEnd::Lost);
}

TEST_F(RunSceneTest, APushBehindTheStartLineCountsOnlyAfterSetUp) {
  auto run = start();
  settle();  // still in set-up: the start line follows the pet
  auto pusher = runner::makeBlock(*run, 100, 100, BodyType::Dynamic, false);
  runner::placePiece(*run, pusher, runner::kFloorFace + 50, pet->y + 200);
  // From 200 ahead of the pet the block travels 300 and would end 100 behind where the pet stood,
  // so it has to shove the pet along.
  runner::movePiece(*run, pusher, 300, 600, false);
  advanceMs(800);
  EXPECT_LT(pet->y, runner::kRunPetY - 50);  // pushed back
  EXPECT_EQ(ends, 0);
  // From here the start line no longer follows the pet, and the same kind of push is a loss.
  ASSERT_TRUE(advanceUntil([&] { return run->dashSetupDone; }, 200));

  auto again = runner::makeBlock(*run, 100, 100, BodyType::Dynamic, false);
  // Placed from the pet's present y, since the first push has moved it.
  runner::placePiece(*run, again, runner::kFloorFace + 50, pet->y + 200);
  runner::movePiece(*run, again, 400, 600, false);
  ASSERT_TRUE(advanceUntil([&] { return ends > 0; }, 60));
  EXPECT_EQ(end, RunEnd::Lost);
  EXPECT_FALSE(physics::isStarted());
}

TEST_F(RunSceneTest, TheFinishBoxPushesThePetBackAndTheRunEndsFinished) {
  auto run = start(2);
  settle();
  ASSERT_TRUE(advanceUntil([&] { return run->dashSetupDone; }, 200));
  // The last argument makes this a finish box; the other blocks made here pass false.
  auto box = runner::makeBlock(*run, 800, 800, BodyType::Dynamic, true);
  runner::placePiece(*run, box, 200, pet->y + 500);
  runner::movePiece(*run, box, 4000, 9000 / run->dashSpeedFactor, false);
  ASSERT_TRUE(advanceUntil([&] { return ends > 0; }, 200));
  // A push back like this loses a run in the test above; from a finish box it counts as a finish.
  EXPECT_EQ(end, RunEnd::Finished);
  EXPECT_TRUE(run->levelFinished);
  EXPECT_EQ(run->finishedLevel, 2);
  EXPECT_EQ(box->alpha, 0);
}

TEST_F(RunSceneTest, ALevel1FinishBoxMarksLevel1AndAFinishBeatsASpikeInTheSameFrame) {
  auto run = start(2);
  settle();
  runner::spawnBlock(*run, 200, 200, 1e9, 400, pet->y - runner::kTrackStartY, true, BodyType::Dynamic, {});
  advanceMs(300);
  EXPECT_TRUE(run->levelFinished);
  // The run is of level 2, yet spawnBlock's finish box marks level 1: the way the box was made
  // decides, not the run's own level.
  EXPECT_EQ(run->finishedLevel, 1);
  // Set by hand while levelFinished already stands, so the next frame finds both flags and has to
  // choose.
  run->dashOver = true;  // a spike in the same frame
  advanceFrames(1);
  EXPECT_EQ(end, RunEnd::Finished);
  EXPECT_EQ(ends, 1);
}

TEST_F(RunSceneTest, MakersGiveNothingOnceTheSceneIsGoneAndAnOldRunsStepsNeverReachANewOne) {
  auto old = start();
  settle();
  int oldSteps = 0;
  // The callback would count a step if the old run's block were still followed after its scene is
  // gone.
  runner::spawnBlock(*old, 100, 100, 5000, 0, 0, false, BodyType::Dynamic, [&] { ++oldSteps; });
  runner::removeDashGroup(*old);
  EXPECT_FALSE(runner::makeSpike(*old));
  EXPECT_FALSE(runner::makeBlock(*old, 10, 10, BodyType::Static, false));
  EXPECT_FALSE(runner::makeFlyBlock(*old, 10, 10));
  EXPECT_FALSE(runner::makeFlyOnPortal(*old));
  scope.close();  // the old run leaves
  auto fresh = start();
  advanceMs(3500);
  EXPECT_EQ(oldSteps, 0);
  EXPECT_TRUE(fresh->dashGroup);
  EXPECT_FALSE(fresh->dashOver);
}

TEST_F(RunSceneTest, TenRunsStartedAndLeftLeaveTheLiveCountsAndNoBodies) {
  advanceFrames(1);
  // Taken before any pet or run exists, so each round has to give back everything it made.
  const auto before = engine().liveCounts();
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    auto run = start(1 + i % 3);
    settle();
    runner::spawnSpike(*run, 600, 0, 10000);
    runner::makeFlyBlock(*run, 100, 100);
    advanceMs(500);
    EXPECT_GE(world().bodyCount(), 3u);
    scope.close();
    // The pet was made by the fixture and outlives the scope, so it is removed and its reference
    // dropped here, or it would still be counted as live.
    engine::display::remove(pet);
    pet.reset();
    physics::stop();
    advanceFrames(1);
  }
  EXPECT_EQ(engine().liveCounts(), before);
}

TEST(PetOutline, StaysAProperPolygonAtEverySize) {
  // The small sizes are below what the outline takes off: a half width of 1 less 30 would be
  // negative, so the least of 5 a side has to apply.
  for (float hw : {1.0f, 26.0f, 30.0f, 80.0f})
    for (float hh : {1.0f, 10.0f, 26.0f, 100.0f})
      for (bool late : {false, true}) {
        const auto c = runner::petOutline(hw, hh, late);
        ASSERT_EQ(c.size(), 4u);
        EXPECT_GE(c[1].x - c[0].x, 10);         // at least 5 each side
        EXPECT_GE(c[2].y - c[1].y, 5) << hw << "x" << hh;  // the inset never turns it over
      }
  // At this size no minimum applies: 80 comes in by 30 to 50, and the first corner's 100 by 50 to
  // 50, or by only 20 to 80 for a late stage.
  const auto big = runner::petOutline(80, 100, false);
  EXPECT_FLOAT_EQ(big[0].x, -50);
  EXPECT_FLOAT_EQ(big[0].y, -50);
  EXPECT_FLOAT_EQ(runner::petOutline(80, 100, true)[0].y, -80);
}

}  // namespace
