#include "runner/level_scripts.h"

#include <gtest/gtest.h>

#include "runner/level_plan.h"
#include "runner/track_pieces.h"
#include "tests/support/harness.h"

namespace {
using battle::Stage;
using runner::RunPtr;
namespace physics = engine::physics;

// A run's record and scene without a pet: the chain and its pieces alone,
// with nothing that a piece could end the run on.
class LevelScriptTest : public test::HarnessTest {
 protected:
  RunPtr bareRun(int level) {
    physics::start({.gravityX = runner::kGravityX, .gravityY = 0, .unitsPerMeter = runner::kUnitsPerMeter});
    auto run = std::make_shared<runner::RunRecord>();
    run->scope = scope.child();
    run->dashLevel = level;
    run->dashGroup = engine::display::newGroup();
    run->scope.onClose([g = run->dashGroup] { engine::display::remove(g); });
    return run;
  }
  // Runs frames until `ms` after the script started.
  void until(double ms) { advanceMs(ms - (nowMs() - started)); }
  void startScript(runner::RunRecord& run) {
    started = nowMs();
    runner::startLevelScript(run);
  }
  engine::Scope scope = engine::Scope::open();
  double started = 0;
};

TEST_F(LevelScriptTest, EachStepComesOnTimeWithItsTier) {
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    auto run = bareRun(level);
    startScript(*run);
    for (const auto& step : runner::levelSteps(level)) {
      until(step.atMs - 50);
      EXPECT_EQ(run->segmentCount, step.segment - 1) << "before segment " << step.segment;
      until(step.atMs + 50);
      EXPECT_EQ(run->segmentCount, step.segment);
      EXPECT_EQ(run->dashTier, runner::tierAfter(level, step.segment)) << "segment " << step.segment;
    }
    until(runner::levelSteps(level).back().atMs + 6000);
    EXPECT_EQ(run->segmentCount, static_cast<int>(runner::levelSteps(level).size()));  // no step after the last
    run->scope.close();
  }
}

TEST_F(LevelScriptTest, ALossStopsTheChainAtItsNextStepWithTheTierInForce) {
  auto run = bareRun(2);
  startScript(*run);
  until(7 * 3000 + 100);  // in segment 7
  ASSERT_EQ(run->segmentCount, 7);
  run->dashOver = true;
  const auto pieces = run->dashGroup->numChildren();
  until(12 * 3000 + 100);
  EXPECT_EQ(run->segmentCount, 8);  // the next step counts and ends the chain
  EXPECT_EQ(run->dashTier, Stage::Fledgar);
  EXPECT_LE(run->dashGroup->numChildren(), pieces);  // nothing laid out, only removals
}

TEST_F(LevelScriptTest, Level1sSixthSpikeComesAfterALossButItsBlocksDoNot) {
  auto run = bareRun(1);
  startScript(*run);
  until(18000 + 100);
  ASSERT_EQ(run->segmentCount, 6);
  run->dashOver = true;
  // Spikes are the groups of the scene (blocks are rectangles).
  auto spikes = [&] {
    int n = 0;
    for (const auto& c : run->dashGroup->children()) n += c->kind() == engine::ObjectKind::Group;
    return n;
  };
  const int before = spikes();
  const auto blocksBefore = run->dashGroup->numChildren() - before;
  until(20500 + 50);
  EXPECT_EQ(spikes(), before + 1);  // the spike alone
  EXPECT_LE(run->dashGroup->numChildren() - spikes(), blocksBefore);
  until(30000);
  EXPECT_EQ(run->segmentCount, 6);  // no chain block, so no step
}

TEST_F(LevelScriptTest, Level1MakesTwoEqualBlocksAtTheStartAndAtSegmentOne) {
  auto run = bareRun(1);
  startScript(*run);
  advanceFrames(1);
  ASSERT_EQ(run->dashGroup->numChildren(), 1u);
  const auto first = run->dashGroup->children()[0];
  until(3000 + 50);
  ASSERT_EQ(run->dashGroup->numChildren(), 4u);
  const auto second = run->dashGroup->children()[1];
  EXPECT_EQ(first->width(), second->width());
  EXPECT_EQ(first->height(), 100);
  EXPECT_EQ(second->height(), 100);
}

TEST_F(LevelScriptTest, ADelayedPieceOfAnOldRunNeverReachesTheNewOne) {
  auto old = bareRun(1);
  startScript(*old);
  until(18000 + 100);  // segment 6's pieces are pending
  ASSERT_EQ(old->segmentCount, 6);
  // REPLAY: the old scene goes and a new run begins; the old steps stay armed.
  old->dashOver = true;
  runner::removeDashGroup(*old);
  auto fresh = bareRun(1);
  const auto before = fresh->dashGroup->numChildren();
  until(20500 + 100);
  EXPECT_EQ(fresh->dashGroup->numChildren(), before);
  EXPECT_FALSE(old->dashGroup);
}

TEST_F(LevelScriptTest, TenScriptedRunsLeaveTheLiveCountsAndNoBodies) {
  advanceFrames(1);
  const auto before = engine().liveCounts();
  for (int i = 0; i < 10; ++i) {
    auto run = bareRun(1 + i % 3);
    startScript(*run);
    until(9000 + 500 * i);
    EXPECT_GT(physics::world()->bodyCount(), 0u);
    run->scope.close();
    advanceFrames(1);  // the world drops the bodies of removed objects at its next step
    EXPECT_EQ(physics::world()->bodyCount(), 0u);
    physics::stop();
  }
  advanceFrames(1);
  EXPECT_EQ(engine().liveCounts(), before);
}

}  // namespace
