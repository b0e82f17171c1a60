/*
 * Binds display objects to Box2D bodies and keeps the two in step. On every step the objects the
 * game has moved drive their bodies, Box2D advances in fixed steps, the new places are written
 * back to the objects, and only then do collision listeners run. Contacts are therefore recorded
 * while Box2D works and delivered afterwards, and changes that listeners ask for through World
 * wait in a queue until the batch of events is through. Lengths are in object units outside and in
 * metres inside, with scale as the number of units per metre. The last part holds one engine-wide
 * world, stepped by a frame hook and tied to the engine it was started under.
 */
#include "engine/physics/physics.h"

#include <box2d/box2d.h>

#include <cmath>
#include <map>

#include "engine/core/hooks.h"
#include "engine/core/ids.h"
#include "engine/display/shapes.h"

namespace engine::physics {
namespace {

constexpr float kDegPerRad = 57.29577951308232f;
// The least change that counts as a move by the game, in object units for x and y and in degrees
// for rotation.
constexpr float kMoveEpsilon = 1e-4f;

b2BodyType toB2(BodyType t) {
  switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: break;
  }
  return b2_dynamicBody;
}

BodyType fromB2(b2BodyType t) {
  if (t == b2_staticBody) return BodyType::Static;
  if (t == b2_kinematicBody) return BodyType::Kinematic;
  return BodyType::Dynamic;
}

bool finite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Whether a simple polygon turns the same way at every vertex.
bool isConvex(const std::vector<Point>& pts) {
  // The sign of the cross product of two successive edges tells the turn: (0,0), (10,0), (10,10)
  // gives 10*10 - 0*0 = 100, so +1. Vertices on a straight line give about 0 and are skipped, so
  // they do not decide the answer.
  const std::size_t n = pts.size();
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Point& a = pts[i];
    const Point& b = pts[(i + 1) % n];
    const Point& c = pts[(i + 2) % n];
    const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (std::fabs(cross) < 1e-9f) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    else if (s != sign) return false;
  }
  return true;
}

// Whether Box2D can make a proper polygon of these points: no two closer
// than its welding distance, and an area well above zero.
bool hullable(const b2Vec2* v, int n) {
  const float weld = 0.5f * b2_linearSlop;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (b2DistanceSquared(v[i], v[j]) < weld * weld) return false;
  // The sum of the cross products is twice the signed area; fabs makes either winding order
  // acceptable.
  float area = 0;
  for (int i = 0; i < n; ++i) area += b2Cross(v[i], v[(i + 1) % n]);
  return std::fabs(area) / 2 > b2_linearSlop * b2_linearSlop;
}

}  // namespace

// Everything behind World. It is also Box2D's contact listener, so the callbacks below run in the
// middle of Box2D's own work and must not create or destroy bodies.
struct World::Impl : b2ContactListener {
  // Ties one Box2D body to its display object. The object is held weakly: physics does not keep it
  // alive, and a body whose object has gone is destroyed at the next step.
  struct Body {
    b2Body* body = nullptr;
    std::weak_ptr<Object> object;
    // Serves to compare addresses, never to reach the object, which may be gone.
    const Object* raw = nullptr;
    // What showBodies last wrote to the object. A difference at the next step means that the game
    // has moved it.
    float lastX = 0, lastY = 0, lastRotation = 0;
    // Set per axis while the velocity comes from the object's moves, so that it can be taken back
    // to zero once the moves end.
    bool drivenX = false, drivenY = false;
    // The velocity given this frame for the object's moves (metres per
    // second, zero on an axis that did not move).
    b2Vec2 moveVelocity{0, 0};
  };
  struct Listener {
    ListenerId id = 0;
    std::uint64_t body = 0;  // 0: every body
    CollisionListener fn;
    // Cleared on removal, because a delivery under way may still hold this listener in its
    // snapshot.
    bool alive = true;
  };
  struct PendingEvent {
    CollisionPhase phase;
    std::uint64_t a, b;
    std::weak_ptr<Object> objectA, objectB;
    bool sensor;
  };

  explicit Impl(const WorldDef& def) : world(b2Vec2(def.gravityX, def.gravityY)), scale(def.unitsPerMeter) {
    // Written as a negated test so that NaN fails it too; the fallback is 30 units per metre.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 30;
    world.SetContactListener(this);
  }

  b2World world;
  float scale;
  // Time handed to step() that did not yet fill a fixed step.
  double carryMs = 0;
  std::uint64_t steps = 0;
  std::map<std::uint64_t, Body> bodies;  // ids grow: iteration is creation order
  std::vector<std::shared_ptr<Listener>> listeners;
  std::vector<PendingEvent> events;
  std::vector<std::function<void()>> queued;
  bool deferring = false;

  Body* find(std::uint64_t id) {
    auto it = bodies.find(id);
    return it == bodies.end() ? nullptr : &it->second;
  }
  const Body* find(std::uint64_t id) const {
    auto it = bodies.find(id);
    return it == bodies.end() ? nullptr : &it->second;
  }

  // Runs a change now, or after the events when called from a listener.
  template <class F>
  void change(F&& f) {
    // Queued changes run later, so they must capture values and look their body up again: an
    // earlier change in the queue may have destroyed it. Outside delivery the change is immediate,
    // and events it causes wait for the next step.
    if (deferring) queued.emplace_back(std::forward<F>(f));
    else f();
  }

  // Stores one event per pair of touching fixtures, so a body built from several parts can report
  // several contacts with the same neighbour. A body already taken out of the map leaves its
  // object empty, but its id is still reported.
  void record(b2Contact* contact, CollisionPhase phase) {
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    const std::uint64_t a = ba->GetUserData().pointer;
    const std::uint64_t b = bb->GetUserData().pointer;
    PendingEvent e{phase, a, b, {}, {}, contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()};
    if (auto* r = find(a)) e.objectA = r->object;
    if (auto* r = find(b)) e.objectB = r->object;
    events.push_back(std::move(e));
  }
  void BeginContact(b2Contact* contact) override { record(contact, CollisionPhase::Began); }
  void EndContact(b2Contact* contact) override { record(contact, CollisionPhase::Ended); }

  // A body carried by its object's moves slides under what touches it
  // along the move: that contact has no friction, so a body standing on a
  // moved one is not dragged along. A move into the contact (a side that
  // meets a body) keeps the friction and pushes as ever.
  static bool movesAlongSurface(b2Fixture* f, const b2Vec2& normal) {
    // The fixture's user data is the address of the Body record, set in addShape; the b2Body's
    // user data is the id instead.
    const auto* r = reinterpret_cast<const Body*>(f->GetUserData().pointer);
    if (!r || (!r->drivenX && !r->drivenY)) return false;
    const b2Vec2& v = r->moveVelocity;
    // The normal has length 1, so the cross product is the speed along the surface and the dot
    // product the speed into it. With normal (0,1), a velocity of (3,1) gives 3 against 1 and
    // slides, while (1,3) gives 1 against 3 and pushes.
    return std::fabs(b2Cross(normal, v)) > std::fabs(b2Dot(normal, v));
  }
  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    const auto* ra = reinterpret_cast<const Body*>(a->GetUserData().pointer);
    const auto* rb = reinterpret_cast<const Body*>(b->GetUserData().pointer);
    const bool driven = (ra && (ra->drivenX || ra->drivenY)) || (rb && (rb->drivenX || rb->drivenY));
    if (!driven) {
      // A friction set on a contact stays until it is reset, so a contact that was frictionless
      // during a move must get its own value back here.
      contact->ResetFriction();
      return;
    }
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    if (movesAlongSurface(a, m.normal) || movesAlongSurface(b, m.normal)) contact->SetFriction(0);
    else contact->ResetFriction();
  }

  // Adds the fixtures for one shape. Unusable shapes are passed over in silence, so a body can end
  // up with no fixture at all.
  void addShape(b2Body* body, const ShapeDef& s, const Object& object, const Body& record) {
    b2FixtureDef fd;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&record);
    fd.density = s.density;
    fd.friction = s.friction;
    fd.restitution = s.bounce;
    fd.isSensor = s.isSensor;
    const float inv = 1.0f / scale;
    if (!s.polygon.empty()) {
      for (const auto& p : s.polygon)
        if (!finite(p)) return;
      if (s.polygon.size() < 3) return;
      std::vector<std::vector<Point>> parts;
      // Box2D takes convex polygons with a limited number of vertices. Others are cut into
      // triangles, given as index triples into the same points, and each triangle becomes a
      // fixture of its own.
      if (s.polygon.size() <= static_cast<std::size_t>(b2_maxPolygonVertices) && isConvex(s.polygon)) {
        parts.push_back(s.polygon);
      } else {
        const auto tri = triangulate(s.polygon);
        for (std::size_t i = 0; i + 2 < tri.size(); i += 3)
          parts.push_back({s.polygon[tri[i]], s.polygon[tri[i + 1]], s.polygon[tri[i + 2]]});
      }
      for (const auto& part : parts) {
        b2Vec2 v[b2_maxPolygonVertices];
        for (std::size_t i = 0; i < part.size(); ++i) v[i].Set(part[i].x * inv, part[i].y * inv);
        // Box2D turns a polygon it cannot hull into a 1-metre box: refuse
        // slivers and welded points before it sees them.
        if (!hullable(v, static_cast<int>(part.size()))) continue;
        b2PolygonShape shape;
        shape.Set(v, static_cast<int>(part.size()));
        fd.shape = &shape;
        body->CreateFixture(&fd);
      }
      return;
    }
    Box box;
    if (s.box) {
      box = *s.box;
    } else {
      // Without a box the shape follows the object's scaled size, with an offset because the body
      // sits at the anchor. Width 100, xScale 2 and anchorX 0 give w = 200, half width 100 and a
      // centre 100 units right of the anchor.
      const float w = object.width() * std::fabs(object.xScale);
      const float h = object.height() * std::fabs(object.yScale);
      box = {w / 2, h / 2, (0.5f - object.anchorX) * w, (0.5f - object.anchorY) * h, 0};
    }
    // The negated comparison turns away NaN as well as boxes too thin for Box2D's tolerance.
    if (!(box.halfWidth * inv > b2_linearSlop) || !(box.halfHeight * inv > b2_linearSlop)) return;
    if (!std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.angle)) return;
    b2PolygonShape shape;
    shape.SetAsBox(box.halfWidth * inv, box.halfHeight * inv, b2Vec2(box.x * inv, box.y * inv), box.angle / kDegPerRad);
    fd.shape = &shape;
    body->CreateFixture(&fd);
  }

  void create(std::uint64_t id, const ObjectPtr& object, const BodyDef& def) {
    // Checked again here because a queued create may run after the object was removed; the id
    // handed out by addBody then never gets a body.
    if (!object || object->isRemoved()) return;
    // One body per object.
    for (auto it = bodies.begin(); it != bodies.end(); ++it) {
      if (it->second.raw == object.get()) {
        // Destroying the old body drops its listeners too, and invalidates the iterator, hence the
        // break.
        destroy(it->first);
        break;
      }
    }
    b2BodyDef bd;
    bd.type = toB2(def.type);
    bd.position.Set(object->x / scale, object->y / scale);
    bd.angle = object->rotation / kDegPerRad;
    bd.fixedRotation = def.isFixedRotation;
    bd.bullet = def.isBullet;
    bd.allowSleep = def.isSleepingAllowed;
    bd.linearDamping = def.linearDamping;
    bd.angularDamping = def.angularDamping;
    bd.gravityScale = def.gravityScale;
    bd.userData.pointer = static_cast<uintptr_t>(id);
    b2Body* body = world.CreateBody(&bd);
    // The record's place in the map is stable: the fixtures point at it.
    Body& record = bodies[id] = Body{body, object, object.get(), object->x, object->y, object->rotation};
    if (def.shapes.empty()) addShape(body, ShapeDef{}, *object, record);
    for (const auto& s : def.shapes) addShape(body, s, *object, record);
  }

  void destroy(std::uint64_t id) {
    auto it = bodies.find(id);
    if (it == bodies.end()) return;
    b2Body* body = it->second.body;
    // The record goes first, so "ended" events from DestroyBody find no object for this body, and
    // its neighbours hear of it by id alone.
    bodies.erase(it);
    world.DestroyBody(body);  // may record "ended" for its contacts
    for (auto& l : listeners)
      if (l->body == id) l->alive = false;
    std::erase_if(listeners, [](const auto& l) { return !l->alive; });
  }

  // Turns what the game did to the objects since the last step into body motion. It must run
  // before the fixed steps, and showBodies after them, or the moves would be overwritten unseen.
  void moveBodiesOfMovedObjects(int fixedSteps) {
    std::vector<std::uint64_t> gone;
    const float seconds = static_cast<float>(fixedSteps * kStepMs / 1000.0);
    for (auto& [id, r] : bodies) {
      auto object = r.object.lock();
      if (!object || object->isRemoved()) {
        // Destroying here would erase from the map being walked, so the ids are collected and
        // handled after the loop.
        gone.push_back(id);
        continue;
      }
      b2Body* body = r.body;
      const bool movedX = std::fabs(object->x - r.lastX) > kMoveEpsilon;
      const bool movedY = std::fabs(object->y - r.lastY) > kMoveEpsilon;
      const bool turned = std::fabs(object->rotation - r.lastRotation) > kMoveEpsilon;
      // A turn is applied at once, not as a spin. It comes before the placing below, which reads
      // the body's angle and so keeps the new one.
      if (turned) {
        body->SetTransform(body->GetPosition(), object->rotation / kDegPerRad);
        body->SetAngularVelocity(0);
      }
      // With no fixed step this frame there is no time to spread a move over, so the body is
      // simply placed.
      if (body->GetType() == b2_staticBody || fixedSteps == 0) {
        if (movedX || movedY) body->SetTransform(b2Vec2(object->x / scale, object->y / scale), body->GetAngle());
        if (body->GetType() == b2_staticBody) r.drivenX = r.drivenY = false;  // put there: it has no velocity
        continue;
      }
      b2Vec2 v = body->GetLinearVelocity();
      // The velocity that covers the distance in this frame's steps, so the body pushes what it
      // meets instead of jumping past it. At 30 units per metre, a move of 6 units over 0.1 s
      // gives 6 / 30 / 0.1 = 2 m/s. The first frame without a move sets the axis to 0, or the body
      // would drift on.
      if (movedX) v.x = (object->x - r.lastX) / scale / seconds;
      else if (r.drivenX) v.x = 0;
      if (movedY) v.y = (object->y - r.lastY) / scale / seconds;
      else if (r.drivenY) v.y = 0;
      r.drivenX = movedX;
      r.drivenY = movedY;
      r.moveVelocity = b2Vec2(movedX ? v.x : 0, movedY ? v.y : 0);
      if (movedX || movedY || v != body->GetLinearVelocity()) {
        body->SetLinearVelocity(v);
        body->SetAwake(true);
      }
    }
    for (auto id : gone) destroy(id);
  }

  void showBodies() {
    for (auto& [id, r] : bodies) {
      auto object = r.object.lock();
      if (!object) continue;
      const b2Vec2 p = r.body->GetPosition();
      object->x = p.x * scale;
      object->y = p.y * scale;
      // With fixed rotation the object keeps the angle the game gave it.
      if (!r.body->IsFixedRotation()) object->rotation = r.body->GetAngle() * kDegPerRad;
      // Read back from the object, so that rounding in the conversion is not taken for a move at
      // the next step.
      r.lastX = object->x;
      r.lastY = object->y;
      r.lastRotation = object->rotation;
    }
  }

  void deliver(const PendingEvent& e) {
    // A copy, since listeners may add or remove listeners. One added during an event first hears
    // the next event; one removed is skipped through its alive flag.
    const auto snapshot = listeners;
    for (const auto& l : snapshot) {
      if (!l->alive) continue;
      const bool all = l->body == 0;
      // A listener bound to a body gets the event from that body's side, so self is its own body
      // whether Box2D named it first or second.
      for (int side = 0; side < 2; ++side) {
        const std::uint64_t self = side == 0 ? e.a : e.b;
        const std::uint64_t other = side == 0 ? e.b : e.a;
        if (!all && l->body != self) continue;
        if (all && side == 1) break;  // world listeners hear each contact once
        if (!all && !find(self)) continue;
        CollisionEvent ev;
        ev.phase = e.phase;
        ev.self = (side == 0 ? e.objectA : e.objectB).lock();
        ev.other = (side == 0 ? e.objectB : e.objectA).lock();
        ev.selfBody = {self};
        ev.otherBody = {other};
        ev.sensor = e.sensor;
        if (!l->alive) break;
        l->fn(ev);
      }
    }
  }

  // If a listener removes a body that is touching another, round one delivers the contact and then
  // destroys the body, and round two delivers the "ended" this caused. The limit of 8 stops
  // listeners that keep causing events; what the last round records is dropped, but its changes
  // have been applied.
  void deliverAndApply() {
    deferring = true;
    // Changes applied below may end contacts; those events go out too.
    for (int round = 0; round < 8 && (!events.empty() || !queued.empty()); ++round) {
      auto batch = std::move(events);
      events.clear();
      for (const auto& e : batch) deliver(e);
      auto changes = std::move(queued);
      queued.clear();
      // Lifted while the changes run, so that they act on the world directly; no listener is
      // called in this stretch.
      deferring = false;
      for (auto& c : changes) c();
      deferring = true;
    }
    deferring = false;
    events.clear();
  }
};

World::World(const WorldDef& def) : impl_(std::make_unique<Impl>(def)) {}
World::~World() = default;

// In metres per second squared: scale is not applied, unlike in the velocity calls.
void World::setGravity(float gx, float gy) {
  if (!std::isfinite(gx) || !std::isfinite(gy)) return;
  impl_->change([this, gx, gy] { impl_->world.SetGravity(b2Vec2(gx, gy)); });
}

Point World::gravity() const {
  const b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}

bool World::setScale(float unitsPerMeter) {
  // Existing bodies have their places and shapes already converted with the old scale, so it can
  // change only while there are none.
  if (!impl_->bodies.empty() || !(unitsPerMeter > 0) || !std::isfinite(unitsPerMeter)) return false;
  impl_->scale = unitsPerMeter;
  return true;
}

float World::scale() const { return impl_->scale; }

BodyId World::addBody(const ObjectPtr& object, const BodyDef& def) {
  if (!object || object->isRemoved()) return {};
  // The id is given out at once even if the body is made later. Until a queued create has run,
  // exists() and the setters return false for it.
  const std::uint64_t id = internal::nextId();
  impl_->change([this, id, object, def] { impl_->create(id, object, def); });
  return {id};
}

bool World::removeBody(BodyId body) {
  if (!impl_->find(body.id)) return false;
  impl_->change([this, body] { impl_->destroy(body.id); });
  return true;
}

BodyId World::bodyOf(const Object* object) const {
  if (!object) return {};
  for (const auto& [id, r] : impl_->bodies)
    if (r.raw == object) return {id};
  return {};
}

bool World::exists(BodyId body) const { return impl_->find(body.id) != nullptr; }
std::size_t World::bodyCount() const { return impl_->bodies.size(); }

bool World::setType(BodyId body, BodyType type) {
  auto* r = impl_->find(body.id);
  if (!r) return false;
  impl_->change([this, id = body.id, type] {
    if (auto* r = impl_->find(id)) {
      r->body->SetType(toB2(type));
      r->body->SetAwake(true);
    }
  });
  return true;
}

std::optional<BodyType> World::type(BodyId body) const {
  const auto* r = impl_->find(body.id);
  if (!r) return std::nullopt;
  return fromB2(r->body->GetType());
}

bool World::setSensor(BodyId body, bool isSensor) {
  if (!impl_->find(body.id)) return false;
  impl_->change([this, id = body.id, isSensor] {
    if (auto* r = impl_->find(id))
      for (b2Fixture* f = r->body->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(isSensor);
  });
  return true;
}

bool World::setFixedRotation(BodyId body, bool fixed) {
  if (!impl_->find(body.id)) return false;
  impl_->change([this, id = body.id, fixed] {
    if (auto* r = impl_->find(id)) r->body->SetFixedRotation(fixed);
  });
  return true;
}

bool World::setLinearVelocity(BodyId body, float vx, float vy) {
  if (!impl_->find(body.id) || !std::isfinite(vx) || !std::isfinite(vy)) return false;
  impl_->change([this, id = body.id, vx, vy] {
    if (auto* r = impl_->find(id)) {
      r->body->SetLinearVelocity(b2Vec2(vx / impl_->scale, vy / impl_->scale));
      // Otherwise the next step would take this velocity for the rest of an object's move and set
      // it to zero.
      r->drivenX = r->drivenY = false;
    }
  });
  return true;
}

Point World::linearVelocity(BodyId body) const {
  const auto* r = impl_->find(body.id);
  if (!r) return {};
  const b2Vec2 v = r->body->GetLinearVelocity();
  return {v.x * impl_->scale, v.y * impl_->scale};
}

bool World::applyLinearImpulse(BodyId body, float ix, float iy) {
  if (!impl_->find(body.id) || !std::isfinite(ix) || !std::isfinite(iy)) return false;
  impl_->change([this, id = body.id, ix, iy] {
    // Impulses, and forces below, go to Box2D in its own units, without scale. The true wakes a
    // sleeping body.
    if (auto* r = impl_->find(id)) r->body->ApplyLinearImpulseToCenter(b2Vec2(ix, iy), true);
  });
  return true;
}

bool World::applyForce(BodyId body, float fx, float fy) {
  if (!impl_->find(body.id) || !std::isfinite(fx) || !std::isfinite(fy)) return false;
  impl_->change([this, id = body.id, fx, fy] {
    // Box2D clears forces at the end of a step, so one call acts during a single fixed step; a
    // lasting push must be applied again.
    if (auto* r = impl_->find(id)) r->body->ApplyForceToCenter(b2Vec2(fx, fy), true);
  });
  return true;
}

bool World::setPosition(BodyId body, float x, float y) {
  if (!impl_->find(body.id) || !std::isfinite(x) || !std::isfinite(y)) return false;
  impl_->change([this, id = body.id, x, y] {
    if (auto* r = impl_->find(id)) {
      r->body->SetTransform(b2Vec2(x / impl_->scale, y / impl_->scale), r->body->GetAngle());
      r->body->SetAwake(true);
      // Object and last place are set together with the body, so the next step sees no move and
      // gives no velocity for the jump.
      if (auto o = r->object.lock()) {
        o->x = x;
        o->y = y;
      }
      r->lastX = x;
      r->lastY = y;
      r->drivenX = r->drivenY = false;
    }
  });
  return true;
}

bool World::setAwake(BodyId body, bool awake) {
  if (!impl_->find(body.id)) return false;
  impl_->change([this, id = body.id, awake] {
    if (auto* r = impl_->find(id)) r->body->SetAwake(awake);
  });
  return true;
}

ListenerId World::addCollisionListener(BodyId body, CollisionListener fn) {
  // The body is not looked up, so a listener can be put on an id whose body is still queued.
  if (!fn || !body) return 0;
  const ListenerId id = internal::nextId();
  impl_->listeners.push_back(std::make_shared<Impl::Listener>(Impl::Listener{id, body.id, std::move(fn), true}));
  return id;
}

ListenerId World::addCollisionListener(CollisionListener fn) {
  if (!fn) return 0;
  const ListenerId id = internal::nextId();
  impl_->listeners.push_back(std::make_shared<Impl::Listener>(Impl::Listener{id, 0, std::move(fn), true}));
  return id;
}

bool World::removeListener(ListenerId id) {
  for (auto it = impl_->listeners.begin(); it != impl_->listeners.end(); ++it) {
    if ((*it)->id == id) {
      (*it)->alive = false;
      impl_->listeners.erase(it);
      return true;
    }
  }
  return false;
}

// Time that does not fill a fixed step is carried over. Even with no step due, moved objects are
// placed and waiting events delivered.
void World::step(double ms) {
  if (!(ms > 0) || !std::isfinite(ms)) return;
  auto& I = *impl_;
  I.carryMs += ms;
  int n = 0;
  // The small tolerance keeps rounding from holding back a step that is due. It can leave the
  // carry just below zero, which is put right after the loop.
  while (I.carryMs >= kStepMs - 1e-6) {
    I.carryMs -= kStepMs;
    ++n;
  }
  if (I.carryMs < 0) I.carryMs = 0;
  I.moveBodiesOfMovedObjects(n);
  for (int i = 0; i < n; ++i) {
    I.world.Step(static_cast<float>(kStepMs / 1000.0), kVelocityIterations, kPositionIterations);
    ++I.steps;
  }
  I.showBodies();
  I.deliverAndApply();
}

std::uint64_t World::stepCount() const { return impl_->steps; }

// --- the engine-wide world ---

namespace {
// The shared world, with the serial of the engine it was made under, so that a world left from an
// earlier engine can be told apart.
struct Global {
  std::unique_ptr<World> world;
  std::uint64_t serial = 0;
  ListenerId hook = 0;
};
Global& global() {
  static Global g;
  return g;
}
void dropGlobal() {
  auto& g = global();
  if (g.hook) hooks::removeFrameHook(g.hook);
  g.hook = 0;
  g.world.reset();
}
}  // namespace

// Calling it again under the same engine keeps the existing world and ignores def; stop() must
// come first for new settings to count.
void start(const WorldDef& def) {
  auto& g = global();
  if (g.world && g.serial != hooks::contextSerial()) {
    g.hook = 0;  // that engine is gone, and its hook with it
    g.world.reset();
  }
  if (!g.world) {
    g.world = std::make_unique<World>(def);
    g.serial = hooks::contextSerial();
    // The serial is captured so that the teardown of one engine cannot drop a world started under
    // another.
    hooks::addTeardownHook([serial = g.serial] {
      if (global().serial == serial) dropGlobal();
    });
  }
  if (!g.hook) g.hook = hooks::addFrameHook([](const FrameEvent& e) {
    // Looks the world up on each frame instead of capturing it, as it may have been dropped since.
    if (auto* w = global().world.get()) w->step(e.deltaMs);
  });
}

void stop() { dropGlobal(); }

bool isStarted() {
  auto& g = global();
  return g.world && g.hook && g.serial == hooks::contextSerial();
}

World* world() {
  auto& g = global();
  // A world from an earlier engine is hidden here, not destroyed; start() replaces it.
  if (g.serial != hooks::contextSerial()) return nullptr;
  return g.world.get();
}

}  // namespace engine::physics
