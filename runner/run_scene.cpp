/*
 * Builds the scene of one run and drives it to its end. buildRun starts the physics, gives the pet
 * a body and registers touch, collision, frame and glide callbacks that reach the shared record
 * through weak pointers. From then on frameStep reads the flags those callbacks and the track
 * pieces set, moves the camera and reports the result once through onEnd. The physics has to be
 * started before a body is added.
 */
#include "runner/run_scene.h"

#include <algorithm>

#include "engine/anim/transition.h"
#include "engine/core/log.h"

namespace runner {

using engine::Color;
using engine::Fill;
using engine::GradientDirection;
namespace display = engine::display;
namespace physics = engine::physics;

physics::World* RunRecord::world() const { return physics::world(); }

std::vector<engine::Point> petOutline(float halfWidth, float halfHeight, bool lateStage) {
  // At the smallest catalogue sizes half the width less 30 is about 26; the
  // floors keep every size a proper polygon for Box2D.
  const float w = std::max(5.0f, halfWidth - 30);
  const float h = std::max(5.0f, halfHeight);
  float inset = lateStage ? 20.0f : 50.0f;
  // Keeps at least 5 units between the two y edges. With halfHeight 40 and an inset of 50 the
  // limit is 75, so the edges lie at 10 and 40; with halfHeight 5 the limit is 5, and they lie at
  // 0 and 5.
  inset = std::clamp(inset, 0.0f, 2 * h - 5);
  return {{-w, -h + inset}, {w, -h + inset}, {w, h}, {-w, h}};
}

namespace {

std::pair<Color, Color> backgroundColours(int level) {
  if (level == 2) return {{0, 1, 0, 1}, {0.6f, 0.9f, 0.6f, 1}};
  if (level == 3) return {{0, 0, 1, 1}, {0, 1, 0, 1}};
  return {{0, 0, 1, 1}, {1, 0, 0, 1}};
}

engine::GroupPtr makeTowerDecor() {
  auto tower = display::newGroup();
  auto column = display::newRect(tower, 50, 400, 100, 1100);
  column->fill = Fill::gradient({0, 0, 0.2f, 1}, {0, 0, 1, 1}, GradientDirection::Right);
  // The centres are 220 apart and the squares 200 high, which leaves gaps of 20 before the tower
  // is stretched.
  for (float y : {-50.0f, 170.0f, 390.0f, 610.0f, 830.0f}) {
    auto square = display::newRect(tower, -10, y, 200, 200);
    square->fill = Fill::gradient({0.3f, 0.3f, 0.3f, 1}, {0, 0, 1, 1}, GradientDirection::Right);
    square->setStrokeColor(0, 0, 0);
    square->strokeWidth = 1;
  }
  return tower;
}

// Camera, fly control and the end test, once a frame from the entry glide on.
void frameStep(const RunPtr& run, const RunSetup& setup) {
  auto& r = *run;
  if (r.ended || !r.dashGroup) return;
  auto& pet = *r.pet;
  // In fly mode the pet climbs or sinks by 20 each frame and cannot hover. From x 500 without a
  // touch it reaches 100 after 20 frames, still inside the band, and the next frame loses the run.
  // The dashOver set here is seen by the end test below in the same frame.
  if (r.dashLevel == 3 && r.flyMode && !r.dashOver) {
    pet.x += r.flyPressed ? kFlyStep : -kFlyStep;
    if (pet.x > kFlyBandHigh || pet.x < kFlyBandLow) {
      engine::print("fly gameOver");
      r.dashOver = true;
    }
  }
  const float target = pet.x > 700 ? 600.0f : 400.0f;
  // The group closes a tenth of the remaining gap per frame. With the pet at x 200 and the group
  // at 0 the goal is 200, so the first step is 20.
  r.dashGroup->x += ((target - pet.x) - r.dashGroup->x) * 0.1f;

  // Once the setup is done dashStartY stays fixed, so a pet pushed back below it ends the run.
  // levelFinished is tested first inside: touching a finish piece ends nothing by itself, but
  // turns whatever ends the run afterwards into a win.
  if ((r.dashSetupDone && pet.y < r.dashStartY) || r.dashOver) {
    r.ended = true;
    if (r.levelFinished) {
      engine::print("beat The level!!! ");
      physics::stop();
      r.petBody = {};
      if (setup.onEnd) setup.onEnd(run, RunEnd::Finished);
    } else {
      engine::print("didn't beat level! ");
      // Also needed when the pet was merely pushed back: jumps, the hold control, new chain blocks
      // and the fly block watches all stop on this flag.
      r.dashOver = true;
      // The body has to go while the world is still there, so before the stop.
      if (auto* w = r.world()) w->removeBody(r.petBody);
      r.petBody = {};
      physics::stop();
      // The pause is not limited to the run's scope. onEnd comes after it, so transitions started
      // there are not caught by it.
      engine::transition::pauseAll();
      if (setup.onEnd) setup.onEnd(run, RunEnd::Lost);
    }
    return;
  }
  // Follows the pet through the glide and the setup time, so those movements cannot count as being
  // pushed back.
  if (!r.dashSetupDone) r.dashStartY = pet.y;
}

}  // namespace

void dashJump(RunRecord& run) {
  // The pet is null once the run's scope has closed. In fly mode height belongs to the hold
  // control, so taps do not jump.
  if (run.dashOver || run.flyMode || run.jumpCount >= kMaxJumps || !run.pet) return;
  // The count rises when the move ends, so a tap during a jump is checked
  // against the count before that jump.
  run.scope.transitionTo(run.pet, {.time = kJumpMs, .x = run.pet->x + kJumpRise,
                                   .onComplete = [weak = run.weak_from_this()] {
                                     if (auto self = weak.lock()) ++self->jumpCount;
                                   }});
}

void removeDashGround(RunRecord& run) {
  display::remove(run.dashGround);
  display::remove(run.dashBackground);
  run.dashGround = nullptr;
  run.dashBackground = nullptr;
}

void removeDashGroup(RunRecord& run) {
  display::remove(run.dashGroup);
  run.dashGroup = nullptr;
}

RunPtr buildRun(const engine::Scope& parent, RunSetup setup) {
  auto run = std::make_shared<RunRecord>();
  auto& r = *run;
  r.scope = parent.child();
  r.dashLevel = setup.level;
  r.pet = setup.pet;
  // A record kept after its run (the mode's view holds the last one) keeps
  // none of its objects alive.
  r.scope.onClose([weak = std::weak_ptr<RunRecord>(run)] {
    // This callback is stored in the record's own scope; a strong pointer would make a cycle that
    // keeps the record alive until the scope closes.
    if (auto live = weak.lock()) {
      removeDashGroup(*live);
      live->pet = nullptr;
      live->dashTouchArea = live->dashBackground = live->dashGround = live->dashTower = nullptr;
    }
  });

  r.dashGroup = display::newGroup();
  auto touchArea = display::newRect(r.dashGroup, 320, 576, 3000, 3000);
  touchArea->alpha = 0;
  r.dashTouchArea = touchArea;
  r.dashStartY = r.pet->y;
  const auto [c1, c2] = backgroundColours(r.dashLevel);
  auto background = display::newRect(r.dashGroup, 0, 0, 5000, 5000);
  background->fill = Fill::gradient(c1, c2, GradientDirection::Right);
  background->alpha = 0;
  r.dashBackground = background;
  r.scope.transitionTo(background, {.time = 500, .alpha = 1});

  physics::start({.gravityX = kGravityX, .gravityY = 0, .unitsPerMeter = kUnitsPerMeter});
  auto* world = r.world();

  r.dashHomeY = r.pet->y;
  r.dashGroup->insert(r.pet);
  r.petBody = world->addBody(r.pet, {.type = physics::BodyType::Dynamic,
                                     .shapes = {{.polygon = petOutline(setup.halfWidth, setup.halfHeight, setup.lateStage),
                                                 .density = 0.1f, .friction = 0.8f, .bounce = 0.3f}},
                                     .isFixedRotation = true,
                                     .isSleepingAllowed = false});
  // The centre at x -100 plus half of 400 puts the upper face at x 100, which is kFloorFace.
  // Gravity pulls toward smaller x, so the pet lands on it although it is not drawn.
  auto ground = display::newRect(r.dashGroup, -100, -100, 400, 8000);
  ground->alpha = 0;
  r.dashGround = ground;
  world->addBody(ground, {.type = physics::BodyType::Static,
                          .shapes = {{.density = 10.1f, .friction = 0.1f, .bounce = 0}},
                          .isFixedRotation = true});
  auto tower = makeTowerDecor();
  tower->yScale = 1.3f;
  r.dashGroup->insert(tower);
  r.dashTower = tower;

  // Callbacks hold the record weakly: the pet screen's scope keeps the run's
  // scope, the record keeps nothing of its callers.
  const std::weak_ptr<RunRecord> weak = run;
  world->addCollisionListener(r.petBody, [weak](const physics::CollisionEvent&) {
    if (auto self = weak.lock()) self->jumpCount = 0;
  });
  touchArea->alpha = 1;
  // Behind the backdrop, the now opaque rectangle does not show once the backdrop has faded in.
  touchArea->toBack();
  // One listener: the hold control of level 3 (while the run lasts), then
  // the jump, so the control's taking of the touch never hides the jump.
  r.scope.onTouch(touchArea, [weak](const engine::TouchEvent& e) {
    auto self = weak.lock();
    if (!self) return true;
    using engine::TouchPhase;
    if (self->dashLevel == 3 && !self->dashOver) {
      if (e.phase == TouchPhase::Began || e.phase == TouchPhase::Moved) self->flyPressed = true;
      if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) self->flyPressed = false;
    }
    if (e.phase == TouchPhase::Began) dashJump(*self);
    return true;
  });

  r.dashSetupDone = false;
  // setup is copied into the callback because the parameter is gone when buildRun returns.
  r.scope.onEnterFrame([weak, setup](const engine::FrameEvent&) {
    if (auto self = weak.lock()) frameStep(self, setup);
  });
  // The end test by position starts about 4500 ms after the build: 1500 for the glide, then 3000
  // of setup. A set dashOver can end the run earlier.
  r.scope.transitionTo(r.pet, {.time = kEntryGlideMs, .y = kRunPetY, .onComplete = [weak, setup] {
    auto self = weak.lock();
    if (!self) return;
    if (setup.onGlideEnd) setup.onGlideEnd(self);
    self->scope.after(kSetupMs, [weak] {
      if (auto live = weak.lock()) {
        live->dashSetupDone = true;
        engine::print("setup done");
      }
    });
  }});
  return run;
}

}  // namespace runner
