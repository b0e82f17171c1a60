// Pictures of the runner for a person to look at: the level select, a jump
// over a spike, fly mode, the finish banner, the loss panel (with a check
// that it lets the frozen scene show through), and an evolution under it.
#include "battle/growth.h"
#include "runner/track_pieces.h"
#include "tests/runner/dash_fixture.h"
#include "tests/support/build_paths.h"

namespace {
using engine::TouchPhase;

class DashScreenshotTest : public runnertest::DashTest {
 protected:
  void shoot(const std::string& name) {
    std::string error;
    ASSERT_TRUE(screenshot(test::screenshotDir("runner") / name, &error)) << error;
  }
};

TEST_F(DashScreenshotTest, TheSelectAJumpOverASpikeAndFlyMode) {
  build();
  openSelect();
  shoot("runner_level_select.png");

  tapCard(2);
  ASSERT_TRUE(view().run);
  auto run = view().run;
  advanceMs(runner::kEntryGlideMs + 500);
  runner::spawnSpike(*run, runner::kFloorFace, 0, 7000);
  // The spike comes at a unit a millisecond; jump as it nears the pet.
  advanceMs(1080);
  tapAt(320, 900);
  advanceMs(100);
  EXPECT_GT(run->pet->x, runner::kFloorFace + 150);  // in the air
  shoot("runner_jump_over_spike.png");

  pet::teardownGameScreen();
  build();
  startLevel(3);
  run = view().run;
  advanceMs(runner::kEntryGlideMs + 500);
  touch(TouchPhase::Began, 320, 900);
  runner::placePiece(*run, runner::makeFlyOnPortal(*run), run->pet->x, run->pet->y);
  advanceMs(300);
  ASSERT_TRUE(run->flyMode);
  auto block = runner::makeFlyBlock(*run, 200, 200);
  runner::placePiece(*run, block, 900, 700);
  advanceMs(300);
  shoot("runner_fly_mode.png");
  touch(TouchPhase::Ended, 320, 900);
}

TEST_F(DashScreenshotTest, TheFinishBanner) {
  build();
  startLevel(2);
  advanceMs(2000);
  view().run->levelFinished = true;
  view().run->finishedLevel = 2;
  view().run->dashOver = true;
  advanceMs(3300);
  shoot("runner_finish_banner.png");
}

TEST_F(DashScreenshotTest, TheLossPanelLetsTheFrozenSceneShowThrough) {
  build();
  startLevel(1);
  advanceMs(2000);
  view().run->dashOver = true;
  ASSERT_TRUE(awaitPanel());
  advanceMs(400);
  shoot("runner_loss_panel.png");
  // Between the bars the panel is black at 0.6 over the scene's gradient,
  // which runs along x: the colour there is 0.4 of the colour above the panel.
  std::string error;
  const auto pic = picture(&error);
  ASSERT_TRUE(error.empty()) << error;
  const auto inside = pic.at(320, 576), above = pic.at(320, 120);
  EXPECT_GT(above.r + above.g + above.b, 0.3f);
  EXPECT_NEAR(inside.r, 0.4f * above.r, 0.05f);
  EXPECT_NEAR(inside.g, 0.4f * above.g, 0.05f);
  EXPECT_NEAR(inside.b, 0.4f * above.b, 0.05f);
}

TEST_F(DashScreenshotTest, AnEvolutionUnderTheLossPanel) {
  build("bublet", 10, 4);
  startLevel(1);
  advanceMs(2000);
  view().run->dashOver = true;
  ASSERT_TRUE(awaitPanel());
  ASSERT_TRUE(battle::isVOXAVOLVING);
  advanceMs(9000);
  shoot("runner_evolution_under_panel.png");
  ASSERT_TRUE(advanceUntil([] { return !runner::dashView().evolving; }, 30 * 40));
  shoot("runner_after_evolution.png");
  // Over the pet screen's picture too: 0.4 of the picture's colour.
  const auto over = picture().at(320, 220);
  view().panel->isVisible = false;
  const auto bare = picture().at(320, 220);
  EXPECT_GT(bare.r + bare.g + bare.b, 0.3f);
  EXPECT_NEAR(over.r, 0.4f * bare.r, 0.05f);
  EXPECT_NEAR(over.g, 0.4f * bare.g, 0.05f);
  EXPECT_NEAR(over.b, 0.4f * bare.b, 0.05f);
}

}  // namespace
