#pragma once
// The track pieces of a run: spikes, blocks (the level-1 kind and the other),
// fly blocks and the two fly portals, with their looks, bodies and what their
// contact with the pet does. A contact only sets values of the run; the run's
// frame loop acts on them. Every maker returns nothing once the run's scene
// is gone. Positions are in the track frame of run_scene.h.
#include <functional>

#include "engine/display/object.h"
#include "engine/physics/physics.h"
#include "runner/run_scene.h"

namespace runner {

inline constexpr const char* kPortalImage = "MISCimages/portal.png";
inline constexpr float kSpikeSide = 80;
inline constexpr float kSpikeHeight = 69.28f;
inline constexpr float kTrackStartY = 1500;
inline constexpr float kTrackEndY = -2000;
inline constexpr double kFlyBlockWatchMs = 11000;

using engine::physics::BodyType;

// A spike at (0, 0), turned, its apex pointing away from the floor.
engine::ObjectPtr makeSpike(RunRecord& run);
// A spike with its apex at (x, 1500 + offset), moved to y -2000 over
// baseTime / dashSpeedFactor and removed there; made even after the run ended.
void spawnSpike(RunRecord& run, float x, float offset, double baseTime);

// A block centred at (0, 0); the finish variant is invisible and marks the
// level as finished when the pet touches it.
engine::ObjectPtr makeBlock(RunRecord& run, float width, float height, BodyType type, bool finish);
// A level-1 block at (x, 1500 + offset) travelling to y -2000 over
// travelMs; nothing once dashOver is set. When it was made and carries the
// chain, `chainStep` runs 3000 ms later.
void spawnBlock(RunRecord& run, float width, float height, double travelMs, float x, float offset, bool finish,
                BodyType type, const std::function<void()>& chainStep);

// A fly block at (0, 0): no body; an overlap with the pet in fly mode ends the run.
engine::ObjectPtr makeFlyBlock(RunRecord& run, float width, float height);
// The overlap test on screen bounds with its margin of 10.
bool flyBlockOverlaps(const engine::Object* pet, const engine::Object* block);

engine::ObjectPtr makeFlyOnPortal(RunRecord& run);
engine::ObjectPtr makeFlyOffPortal(RunRecord& run);

// Puts a made piece at (x, y), its body with it (with no velocity of the move).
void placePiece(RunRecord& run, const engine::ObjectPtr& piece, float x, float y);

// Moves a piece by `distance` toward smaller y over `ms` and removes it at
// the end; with `holdX` its x stays where it was placed.
void movePiece(RunRecord& run, const engine::ObjectPtr& piece, float distance, double ms, bool holdX);

}  // namespace runner
