#pragma once
// Box physics for display objects, on Box2D. A World steps in fixed steps of
// 1/60 s (so one 30-fps frame is two steps) with fixed iterations, which keeps
// runs deterministic. A body is tied to a display object: after each step the
// object shows where its body is, and an object moved between steps (by a
// transition or an assignment) moves its body along (see World::step).
//
// Collision events have the phases began and ended and are delivered after
// the step; whatever a listener changes about bodies (add, remove, type,
// velocity...) is queued and applied once every event has been delivered,
// so no change ever lands inside Box2D's step.
//
// Bodies are reached by ids from one id space; a stale id does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display/object.h"

namespace engine::physics {

enum class BodyType { Static, Kinematic, Dynamic };

// A box by its half extents, centre and angle (degrees), in the object's own
// frame (relative to its x, y), before scale.
struct Box {
  float halfWidth = 0, halfHeight = 0;
  float x = 0, y = 0;
  float angle = 0;
};

// One shape of a body. Give a polygon (vertices in the object's frame,
// relative to its x, y; concave ones are cut into triangles) or a box; with
// neither, the shape is the rectangle outline of the object as it stands
// when the body is added. Shapes do not follow later scale changes.
struct ShapeDef {
  std::vector<Point> polygon{};
  std::optional<Box> box{};
  float density = 1;
  float friction = 0.3f;
  float bounce = 0.2f;  // restitution
  bool isSensor = false;
};

struct BodyDef {
  BodyType type = BodyType::Dynamic;
  std::vector<ShapeDef> shapes{};  // empty: one rectangle outline with default material
  bool isFixedRotation = false;
  bool isBullet = false;
  // A body that may sleep misses sensors and static bodies that appear
  // where it rests (neither side is awake to meet them).
  bool isSleepingAllowed = true;
  float linearDamping = 0;
  float angularDamping = 0;
  float gravityScale = 1;
};

struct BodyId {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const BodyId&, const BodyId&) = default;
};

enum class CollisionPhase { Began, Ended };

struct CollisionEvent {
  CollisionPhase phase = CollisionPhase::Began;
  ObjectPtr self{}, other{};  // self: the object the listener is on (or body A for world listeners)
  BodyId selfBody{}, otherBody{};
  bool sensor = false;  // one of the two shapes is a sensor
  const char* phaseName() const { return phase == CollisionPhase::Began ? "began" : "ended"; }
};

using CollisionListener = std::function<void(const CollisionEvent&)>;

struct WorldDef {
  float gravityX = 0, gravityY = 9.8f;  // metres per second squared, y down
  float unitsPerMeter = 30;             // content units per metre
};

class World {
 public:
  static constexpr double kStepMs = 1000.0 / 60.0;
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  explicit World(const WorldDef& def = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void setGravity(float gx, float gy);
  Point gravity() const;
  // Only while the world holds no body (shapes are made at this scale).
  bool setScale(float unitsPerMeter);
  float scale() const;

  // The object's x, y is its body's position, in the frame of the object's
  // parent. An object may have one body; adding a second replaces the first.
  BodyId addBody(const ObjectPtr& object, const BodyDef& def);
  bool removeBody(BodyId body);
  BodyId bodyOf(const Object* object) const;
  bool exists(BodyId body) const;
  std::size_t bodyCount() const;

  bool setType(BodyId body, BodyType type);
  std::optional<BodyType> type(BodyId body) const;
  bool setSensor(BodyId body, bool isSensor);          // every shape of the body
  bool setFixedRotation(BodyId body, bool fixed);
  bool setLinearVelocity(BodyId body, float vx, float vy);  // units per second
  Point linearVelocity(BodyId body) const;
  bool applyLinearImpulse(BodyId body, float ix, float iy);  // at the centre
  bool applyForce(BodyId body, float fx, float fy);
  // Puts the body (and its object) at x, y at once, with no velocity of the move.
  bool setPosition(BodyId body, float x, float y);
  bool setAwake(BodyId body, bool awake);

  // Events of one body, or of every body (self is then body A of the contact).
  ListenerId addCollisionListener(BodyId body, CollisionListener fn);
  ListenerId addCollisionListener(CollisionListener fn);
  bool removeListener(ListenerId id);

  // Advances by `ms` in fixed steps (time left over carries to the next call).
  //  1. bodies whose objects were removed are removed;
  //  2. an object moved since the last step moves its body: a static body is
  //     put there; a kinematic or dynamic one gets the velocity that brings it
  //     there within this call, on the axes that moved (a dynamic body still
  //     meets walls on the way), and loses that velocity once the moves stop;
  //     a contact along whose surface such a body moves has no friction, so
  //     what stands on it stays put as it slides under it, while a side that
  //     meets a body pushes it as before; a changed rotation turns the body;
  //  3. the fixed steps run;
  //  4. every object shows its body's position (and rotation, unless fixed);
  //  5. collision events are delivered, then queued body changes applied.
  void step(double ms);
  std::uint64_t stepCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The engine-wide world: start() makes it (if needed) and steps it once a
// frame after the enterFrame listeners; stop() stops the stepping and drops
// it with its bodies. It ends with the engine.
void start(const WorldDef& def = {});
void stop();
bool isStarted();
World* world();  // null when not started

}  // namespace engine::physics
