#pragma once
// One run of the runner: its record and its scene. The scene is a group in
// the track frame (x is the height above the floor, whose face lies at x 100;
// y runs along the track, the pieces come toward smaller y), with the physics
// world, the floor, the tower decor, the touch area for the jumps and the
// frame loop that follows the pet with the camera and sees the end.
//
// Everything a run starts goes through its own scope (run.scope): a step of
// an old run can never reach a new run's objects, since closing the old
// run's scope cancels it, and a delayed step that still runs finds its own
// record (dashOver set, dashGroup gone).
#include <functional>
#include <memory>

#include "battle/growth_stage.h"
#include "engine/display/display.h"
#include "engine/physics/physics.h"
#include "engine/scene/scope.h"

namespace runner {

inline constexpr float kFloorFace = 100;
inline constexpr float kGravityX = -15.8f;
inline constexpr float kUnitsPerMeter = 160;
inline constexpr float kJumpRise = 220;
inline constexpr double kJumpMs = 80;
inline constexpr int kMaxJumps = 3;
inline constexpr float kRunPetY = 200;
inline constexpr double kEntryGlideMs = 1500;
inline constexpr double kSetupMs = 3000;
// The fly band of level 3: out of it the run is lost.
inline constexpr float kFlyBandLow = 100, kFlyBandHigh = 1000;
inline constexpr float kFlyStep = 20;

enum class RunEnd { Finished, Lost };

struct RunRecord : std::enable_shared_from_this<RunRecord> {
  int dashLevel = 1;
  battle::Stage dashTier = battle::Stage::Sprigo;
  int finishedLevel = 1;
  bool levelFinished = false;
  bool flyMode = false;
  double dashSpeedFactor = 2;
  bool dashOver = false;
  float dashStartY = 0;
  bool dashSetupDone = false;
  int jumpCount = 0;
  bool flyPressed = false;
  float dashHomeY = 0;
  int segmentCount = 0;
  // Set once, when the frame loop sees the end.
  bool ended = false;

  engine::Scope scope{};        // the run's own: every timer, transition and listener
  engine::GroupPtr dashGroup{};  // null once the scene is removed
  engine::ObjectPtr pet{};
  engine::physics::BodyId petBody{};
  engine::ObjectPtr dashTouchArea{}, dashBackground{}, dashGround{}, dashTower{};

  // The physics world of the run while it is started.
  engine::physics::World* world() const;
};

using RunPtr = std::shared_ptr<RunRecord>;

struct RunSetup {
  int level = 1;
  engine::ObjectPtr pet{};  // placed where the run starts it, scaled as it runs
  // The pet's half extents on screen, measured before its turn.
  float halfWidth = 0, halfHeight = 0;
  // The pet's stage is one of the last three (its body is trimmed less).
  bool lateStage = false;
  // Called once by the frame loop when the run ends.
  std::function<void(const RunPtr&, RunEnd)> onEnd{};
  // Called when the entry glide ends (the level script starts there).
  std::function<void(const RunPtr&)> onGlideEnd{};
};

// The pet's body outline: half width less 30 (at least 5), the far side
// trimmed by 20 or 50, never so far that the outline turns over.
std::vector<engine::Point> petOutline(float halfWidth, float halfHeight, bool lateStage);

// Builds the scene in a child scope of `parent`, starts the physics world,
// gives the pet its body, attaches the controls and the frame loop, and
// glides the pet to y 200. The record is the run's.
RunPtr buildRun(const engine::Scope& parent, RunSetup setup);

// The jump: three between two collision events of the pet.
void dashJump(RunRecord& run);

// Removes the floor and the backdrop.
void removeDashGround(RunRecord& run);
// Removes the scene group with everything in it; dashGroup becomes null.
void removeDashGroup(RunRecord& run);

}  // namespace runner
