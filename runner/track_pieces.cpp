/*
 * Makes the pieces that travel along the track and wires what happens when the pet meets them. The
 * make functions build a piece in the run's group, placePiece puts it in position and movePiece
 * slides it toward smaller y and removes it on arrival; the spawn functions do all of this in one
 * call. Contacts merely set flags on the run record (dashOver, levelFinished, flyMode), which the
 * frame loop acts on later. Nothing is built once the scene group is gone.
 */
#include "runner/track_pieces.h"

#include "engine/core/log.h"
#include "engine/display/display.h"
#include "runner/level_plan.h"

namespace runner {

namespace display = engine::display;
namespace physics = engine::physics;
using engine::Fill;

namespace {

std::weak_ptr<RunRecord> weakOf(RunRecord& run) {
  // The record is always made shared (buildRun); tests build it the same way.
  return run.weak_from_this();
}

// The null test matters after the scope has closed: an event without an object would otherwise
// equal a null pet.
bool isPet(const RunRecord& run, const physics::CollisionEvent& e) { return run.pet && e.other == run.pet; }

// A contact listener on the piece's body that runs `onPet` for the pet's events.
void onPetContact(RunRecord& run, physics::BodyId body, std::function<void(RunRecord&)> onPet) {
  auto* world = run.world();
  // addBody returns an empty id when there is no world, and then no listener is attached.
  if (!world || !body) return;
  world->addCollisionListener(body, [weak = weakOf(run), onPet = std::move(onPet)](const physics::CollisionEvent& e) {
    auto self = weak.lock();
    if (self && isPet(*self, e)) onPet(*self);
  });
}

physics::BodyId addBody(RunRecord& run, const engine::ObjectPtr& object, physics::BodyDef def) {
  auto* world = run.world();
  if (!world) return {};
  // Set here for all pieces, whatever the caller's definition says, so that a hit cannot tip them
  // over.
  def.isFixedRotation = true;
  return world->addBody(object, def);
}

engine::ObjectPtr blockShape(RunRecord& run, float width, float height, Fill fill, bool finish) {
  auto rect = display::newRect(run.dashGroup, 0, 0, width, height);
  rect->fill = fill;
  rect->setStrokeColor(0.6f, 0.6f, 0.6f);
  rect->strokeWidth = 2;
  if (finish) rect->alpha = 0;
  return rect;
}

void markFinished(RunRecord& run, int level) {
  run.levelFinished = true;
  run.finishedLevel = level;
}

}  // namespace

void placePiece(RunRecord& run, const engine::ObjectPtr& piece, float x, float y) {
  if (!piece) return;
  piece->x = x;
  piece->y = y;
  // The body is moved along with the object, so that the drawing and the collision shape stay
  // together.
  if (auto* w = run.world()) w->setPosition(w->bodyOf(piece.get()), x, y);
}

void movePiece(RunRecord& run, const engine::ObjectPtr& piece, float distance, double ms, bool holdX) {
  if (!piece) return;
  // The target is relative to the present y, so a piece has to be placed before it is moved.
  engine::transition::Params p{.time = ms, .y = piece->y - distance, .onComplete = [piece] { display::remove(piece); }};
  if (holdX) p.x = piece->x;  // rewritten every frame: the body keeps its height
  run.scope.transitionTo(piece, std::move(p));
}

engine::ObjectPtr makeSpike(RunRecord& run) {
  if (!run.dashGroup) return nullptr;
  auto spike = display::newGroup(run.dashGroup);
  const std::vector<engine::Point> corners{{0, 0}, {kSpikeSide / 2, kSpikeHeight}, {-kSpikeSide / 2, kSpikeHeight}};
  auto outline = display::newLine(spike, {corners[0], corners[1], corners[2], corners[0]});
  outline->setStrokeColor(1, 1, 1);
  outline->strokeWidth = 2;
  // The quarter turn carries local y onto minus x: the tip points away from the floor and the base
  // lies kSpikeHeight below it. The x given to the piece is therefore the height of its tip.
  spike->rotation = 90;
  auto body = addBody(run, spike, {.type = physics::BodyType::Dynamic,
                                   .shapes = {{.polygon = corners, .density = 900, .friction = 10, .bounce = 0}}});
  onPetContact(run, body, [](RunRecord& r) { r.dashOver = true; });
  return spike;
}

void spawnSpike(RunRecord& run, float x, float offset, double baseTime) {
  auto spike = makeSpike(run);
  if (!spike) return;
  placePiece(run, spike, x, kTrackStartY + offset);
  // The distance is taken from the placed y, so the spike ends at kTrackEndY whatever its offset;
  // a larger offset means a faster spike, not a later arrival. With the default factor 2 a
  // baseTime of 4000 takes 2000 ms.
  movePiece(run, spike, spike->y - kTrackEndY, baseTime / run.dashSpeedFactor, false);
}

engine::ObjectPtr makeBlock(RunRecord& run, float width, float height, BodyType type, bool finish) {
  if (!run.dashGroup) return nullptr;
  auto block = blockShape(run, width, height, Fill::gradient({0.8f, 0.8f, 0.9f, 1}, {1, 1, 0, 1}), finish);
  auto body = addBody(run, block, {.type = type,
                                   .shapes = {{.box = physics::Box{.halfWidth = width / 2, .halfHeight = height / 2},
                                               .density = 1000, .friction = 10, .bounce = 0}}});
  if (finish) {
    onPetContact(run, body, [](RunRecord& r) { markFinished(r, r.dashLevel); });
  } else {
    // Outside fly mode the pet may land and run on the block. Being pushed back by it then loses
    // the run through the frame loop's position test, not here.
    onPetContact(run, body, [](RunRecord& r) {
      if (!r.flyMode) return;
      engine::print("fly square gameOVER");
      r.dashOver = true;
    });
  }
  return block;
}

void spawnBlock(RunRecord& run, float width, float height, double travelMs, float x, float offset, bool finish,
                BodyType type, const std::function<void()>& chainStep) {
  // A finished run gets neither the block nor the timer below, which is what ends the chain.
  if (run.dashOver || !run.dashGroup) return;
  auto block = blockShape(run, width, height, Fill::gradient({0, 0, 0.9f, 1}, {0, 0, 1, 1}), finish);
  block->x = x;
  block->y = kTrackStartY + offset;
  // The block already has its position here, so no placePiece is needed.
  auto body = addBody(run, block, {.type = type, .shapes = {{.density = 1000, .friction = 10, .bounce = 0}}});
  if (finish) onPetContact(run, body, [](RunRecord& r) { markFinished(r, 1); });
  // travelMs is used as it comes; unlike in spawnSpike, dashSpeedFactor does not shorten it.
  movePiece(run, block, block->y - kTrackEndY, travelMs, false);
  if (chainStep) run.scope.after(kSegmentMs, chainStep);
}

bool flyBlockOverlaps(const engine::Object* pet, const engine::Object* block) {
  if (!pet || !block) return false;
  const engine::Bounds p = pet->contentBounds(), b = block->contentBounds();
  constexpr float m = 10;
  auto axis = [](float pMin, float pMax, float bMin, float bMax) {
    // Bounds that cross at an edge must overlap by 20 units, 10 from each side. A pet from 0 to
    // 100 hits a block starting at 80 (90 >= 90) but not one starting at 85 (90 < 95).
    return (pMin + m <= bMin + m && pMax - m >= bMin + m) || (pMin + m >= bMin + m && pMin + m <= bMax - m);
  };
  return axis(p.xMin, p.xMax, b.xMin, b.xMax) && axis(p.yMin, p.yMax, b.yMin, b.yMax);
}

engine::ObjectPtr makeFlyBlock(RunRecord& run, float width, float height) {
  if (!run.dashGroup) return nullptr;
  auto block = blockShape(run, width, height, Fill::gradient({0.8f, 0.8f, 0.9f, 1}, {1, 1, 0, 1}), false);
  // The watch is a child scope: its own hit, dashOver or its timer ends it.
  auto watch = run.scope.child();
  // The block has no body, as a pet in fly mode is static and Box2D reports no contact between two
  // static bodies. The bounds are compared each frame instead, and the weak pointer lets a removed
  // block go.
  watch.onEnterFrame([weak = weakOf(run), watch, piece = std::weak_ptr<engine::Object>(block)](const engine::FrameEvent&) {
    auto self = weak.lock();
    auto b = piece.lock();
    if (!self || self->dashOver || !b || b->isRemoved()) {
      watch.close();
      return;
    }
    if (self->flyMode && flyBlockOverlaps(self->pet.get(), b.get())) {
      engine::print("hasCollided = true GAMEOVER!!!!!!!!");
      watch.close();
      self->dashOver = true;
    }
  });
  watch.after(kFlyBlockWatchMs / run.dashSpeedFactor, [watch] { watch.close(); });
  return block;
}

namespace {

engine::ObjectPtr makePortal(RunRecord& run, BodyType type, bool flyOn) {
  if (!run.dashGroup) return nullptr;
  auto portal = display::newImageRect(run.dashGroup, kPortalImage, 48, 100);
  portal->rotation = 90;
  // The sensor in the portal's own frame, made before the scaling.
  auto body = addBody(run, portal, {.type = type,
                                    .shapes = {{.box = physics::Box{.halfWidth = 200, .halfHeight = 10, .x = 0, .y = 25, .angle = 90},
                                                .density = 1000, .friction = 10, .bounce = 0, .isSensor = true}}});
  portal->xScale = portal->yScale = 3;
  onPetContact(run, body, [flyOn, piece = std::weak_ptr<engine::Object>(portal)](RunRecord& r) {
    if (flyOn) engine::print("fly is now on!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    // Takes effect at once: jumps stop or return, and touching a block from makeBlock becomes
    // fatal or harmless.
    r.flyMode = flyOn;
    const float zoom = flyOn ? 0.8f : 1.0f;
    if (r.dashGroup) r.scope.transitionTo(r.dashGroup, {.time = 300, .xScale = zoom, .yScale = zoom});
    // The body type never changes inside the contact itself.
    r.scope.after(1, [weak = weakOf(r), flyOn, piece] {
      auto self = weak.lock();
      if (!self) return;
      display::remove(piece.lock());
      if (auto* w = self->world())
        w->setType(self->petBody, flyOn ? physics::BodyType::Static : physics::BodyType::Dynamic);
    });
  });
  return portal;
}

}  // namespace

engine::ObjectPtr makeFlyOnPortal(RunRecord& run) { return makePortal(run, BodyType::Static, true); }
// Dynamic because the pet is static while it flies, and Box2D needs one dynamic body for a
// contact. The fly-on portal can be static, since it meets a dynamic pet.
engine::ObjectPtr makeFlyOffPortal(RunRecord& run) { return makePortal(run, BodyType::Dynamic, false); }

}  // namespace runner
