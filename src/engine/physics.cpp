/*
 * Runs the scene's physics on a Box2D world and keeps it matched with the scene objects in both
 * directions. Placement changes mark an object dirty and syncDirty pushes them into Box2D; after
 * step, readBack copies moving bodies back out. step does not call syncDirty itself, so its caller
 * must do so first. A collider puts its fixture on the body found by bodyAbove or, failing that,
 * on a static body of its own. Fixtures carry integer tags that colliderOf resolves, so recorded
 * contacts survive the removal of a collider until dispatchContacts delivers them to behaviours.
 */
#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/behaviour.h"
#include "engine/world.h"

namespace horde {
namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

// Turns counter-clockwise: (1, 0) by 90 degrees gives about (0, 1). Zero degrees returns the input
// untouched, free of rounding.
Vec2 rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * kDegToRad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

std::string show(Vec2 v) {
  char buf[64];
  // A float printed with %g takes at most 12 characters for a finite value, as in -1.17549e-38, so
  // two with brackets and comma fit well within 64.
  std::snprintf(buf, sizeof buf, "(%g, %g)", static_cast<double>(v.x), static_cast<double>(v.y));
  return buf;
}

// The bounds as the warnings state them.
constexpr const char* kExtentRange = "finite, within -1e6..1e6";
constexpr const char* kRateRange = "finite, within -1e6..1e6";
constexpr const char* kShapeRange = "finite, sizes within 1e6, offsets within 1e3";

bool extentOk(Vec2 v) { return PhysicsLimits::extent(v.x) && PhysicsLimits::extent(v.y); }

// A placement Box2D can take: finite, within the extent bound.
bool placementOk(Vec3 p, float degrees) {
  return extentOk(p.xy()) && std::isfinite(degrees) && std::fabs(degrees) <= 1e9f;
}

uint16_t categoryOf(const SceneObject& o) {
  int layer = o.layer();
  // One bit per layer in Box2D's 16-bit category: layer 3 gives 8. A layer outside 0..15 counts as
  // layer 0, giving 1.
  return static_cast<uint16_t>(1u << (layer >= 0 && layer < 16 ? layer : 0));
}

}  // namespace

// ---------------------------------------------------------------- layers

Layers::Layers()
    : names_{"Default", "TransparentFX", "Ignore Raycast", "Water",
             "UI",      "Ground",        "Player",         "Zombie"} {}

void Layers::set(std::vector<std::string> names) {
  // Box2D's category bits are 16 wide, so names past the sixteenth are dropped.
  if (names.size() > 16) names.resize(16);
  names_ = std::move(names);
}

int Layers::index(const std::string& name) const {
  auto it = std::find(names_.begin(), names_.end(), name);
  return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

const std::string& Layers::name(int index) const {
  // Static, so the reference returned for an index out of range stays valid after the call.
  static const std::string none;
  return index >= 0 && index < static_cast<int>(names_.size()) ? names_[index] : none;
}

// Names that are not layers add no bit. With the default names, {"Ground", "Player"} are layers 5
// and 6, giving 32 + 64 = 96.
LayerMask Layers::mask(const std::vector<std::string>& names) const {
  LayerMask m;
  for (const std::string& n : names)
    if (int i = index(n); i >= 0) m.bits |= 1u << i;
  return m;
}

LayerMask Layers::defaultQueryMask() const {
  // Starts from all 16 layers and removes one by name, so renaming that layer leaves the mask
  // full. With the default names, bit 2 goes and 0xFFFB remains.
  LayerMask m{0xFFFFu};
  if (int i = index("Ignore Raycast"); i >= 0) m.bits &= ~(1u << i);
  return m;
}

// ---------------------------------------------------------------- body

void Body::onAttach() {
  SceneObject& o = object();
  b2BodyDef def;
  def.type = bodyType == "static"      ? b2_staticBody
             : bodyType == "kinematic" ? b2_kinematicBody
                                       : b2_dynamicBody;
  Vec3 p = o.position();
  float degrees = o.rotation();
  // Checked before CreateBody because Box2D asserts on a position or angle that is not finite. The
  // body is still made, at the origin, so later code finds one; z is kept when finite.
  if (!placementOk(p, degrees)) {
    world().warn(o.path() + ": body position " + show(p.xy()) + " refused by the physics (" +
                 kExtentRange + "); made at the origin instead");
    p = {0, 0, std::isfinite(p.z) ? p.z : 0};
    degrees = 0;
    // The object goes with it, so its colliders are placed from there.
    o.setPosition(p);
    o.setRotation(0);
  }
  def.position = {p.x, p.y};
  def.angle = degrees * kDegToRad;
  def.gravityScale = gravityScale;
  def.linearDamping = linearDrag;
  def.fixedRotation = fixedRotation;
  // A refused start velocity leaves the definition's zero, so the body starts at rest.
  if (acceptRate(startVelocity, "start velocity")) def.linearVelocity = toB2(startVelocity);
  body_ = world().physics().native().CreateBody(&def);
  o.bodyChanged();
  // Both this and registerBody read the native body, so body_ has to be set before them.
  applyMass();
  world().physics().registerBody(this);
}

void Body::onLiveChanged(bool live) {
  if (!body_) return;
  // A withdrawn object stays disabled even if its hierarchy turns live again.
  bool on = live && !object().withdrawn();
  if (on == body_->IsEnabled()) return;
  Physics& physics = world().physics();
  if (on) {
    physics.proxiesMoved(body_->GetFixtureList() ? 1 : 0);
  } else {
    // Disabling a body removes its shapes from the broad phase, so the backlog of moved shapes is
    // worked off first when it is large.
    physics.beforeProxiesGo();
  }
  body_->SetEnabled(on);
}

void Body::onDetach() {
  if (!body_) return;
  Physics& physics = world().physics();
  // Colliders hosted here lose their fixture with the body.
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext())
    if (Collider* c = physics.colliderOf(f->GetUserData().pointer)) {
      // Clearing both pointers makes the collider's later detachFixture return at once instead of
      // touching a fixture that went with the body.
      c->fixture_ = nullptr;
      c->hostBody_ = nullptr;
    }
  // The moving list holds raw Box2D pointers, so the entry must be gone before DestroyBody, or
  // readBack would read a freed body.
  physics.unregisterBody(this);
  physics.beforeProxiesGo();
  physics.native().DestroyBody(body_);
  body_ = nullptr;
  object().bodyChanged();
}

void Body::onPlacementChanged() { world().physics().markDirty(object()); }

// Replaces the mass Box2D derives from the fixtures with the designer's. Box2D recomputes it
// whenever a fixture is made or destroyed, so attachTo and detachFixture call this again after
// each such change.
void Body::applyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  b2MassData md;
  body_->GetMassData(&md);
  // Zero or a negative mass becomes 1.
  float m = mass > 0 ? mass : 1.0f;
  if (md.mass > 0) {
    // Inertia scales with mass, keeping the shape's distribution: a 2 by 1 box at density 1 has
    // mass 2, so a wanted mass of 5 multiplies its inertia by 2.5.
    md.I = md.I * (m / md.mass);
  } else {
    // With no mass from fixtures there is no inertia to scale, so a tenth of the mass stands in:
    // mass 5 gives 0.5.
    md.center = {0, 0};
    md.I = m * 0.1f;
  }
  md.mass = m;
  body_->SetMassData(&md);
}

bool Body::acceptRate(Vec2 v, const char* what) const {
  if (rateOk(v)) return true;
  world().warn(object().path() + ": " + what + " " + show(v) + " refused by the physics (" +
               kRateRange + ")");
  return false;
}

Vec2 Body::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : Vec2{}; }
// A refused value is dropped with a warning and the body keeps its current velocity.
void Body::setVelocity(Vec2 v) {
  if (body_ && acceptRate(v, "velocity")) body_->SetLinearVelocity(toB2(v));
}
Vec2 Body::position() const {
  // Before attach and after detach there is no native body, so the object's own placement answers.
  return body_ ? fromB2(body_->GetPosition()) : object().position().xy();
}
void Body::applyForce(Vec2 force) {
  // Box2D accumulates forces until the next step and clears them after it.
  body_->ApplyForceToCenter(toB2(force), true);
}
void Body::addImpulse(Vec2 impulse) {
  if (body_ && acceptRate(impulse, "impulse"))
    body_->ApplyLinearImpulseToCenter(toB2(impulse), true);
}
float Body::actualMass() const { return body_ ? body_->GetMass() : mass; }

// ---------------------------------------------------------------- colliders

Body* Collider::body() const {
  // The reference was made from a Body, and a live object's components keep
  // their slots, so whatever it still finds is that Body.
  return static_cast<Body*>(bodyRef_.getAny());
}

void Collider::onAttach() {
  // The tag comes first because buildFixture, called through attachTo, writes it into the fixture.
  tag_ = world().physics().newColliderTag(this);
  attachTo();
}

// A collider that is not live has its fixture removed, not disabled, since the host body may still
// be in use by other colliders.
void Collider::onLiveChanged(bool live) {
  if (live)
    attachTo();
  else
    detachFixture();
}

void Collider::onDetach() {
  // The fixture goes before the tag: forgetCollider frees the tag for reuse, and a fixture still
  // carrying it would resolve to another collider.
  detachFixture();
  world().physics().forgetCollider(tag_);
}

void Collider::onPlacementChanged() {
  // A collider hosted on a Body is carried along by that body; one with its own static body has to
  // be moved by syncDirty.
  if (ownsStaticBody_) world().physics().markDirty(object());
}

void Collider::attachTo() {
  // Attach and live changes can both lead here, so an existing fixture ends the call and no second
  // one is made.
  if (fixture_) return;
  SceneObject& o = object();
  if (o.withdrawn()) return;
  Body* host = o.bodyAbove();
  Vec3 s = o.scale();
  // Absolute values, so a mirrored object with scale -2 still gets a shape of positive size, twice
  // as large.
  Vec2 scale{std::fabs(s.x), std::fabs(s.y)};
  Vec2 scaledOffset{offset.x * scale.x, offset.y * scale.y};
  if (host) {
    SceneObject& bo = host->object();
    Vec3 rel = o.position() - bo.position();
    // The world difference is turned back into the body's own frame. With the collider at (3, 1)
    // and the body at (1, 1) rotated by 90, the difference (2, 0) becomes (0, -2); the offset is
    // added after that turn.
    Vec2 inBody = rotate(rel.xy(), -bo.rotation()) + scaledOffset;
    hostBody_ = host->native();
    ownsStaticBody_ = false;
    // True when the body sits on a different object; deliver then informs that object as well.
    onAncestorBody_ = &bo != &o;
    bodyRef_ = ComponentRef<Body>(host);
    buildFixture(hostBody_, inBody, scale);
    // The new fixture made Box2D recompute the mass from density, so the designer's mass is put
    // back.
    host->applyMass();
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    Vec3 p = o.position();
    float degrees = o.rotation();
    if (!placementOk(p, degrees)) {
      world().warn(o.path() + ": collider position " + show(p.xy()) + " refused by the physics (" +
                   kExtentRange + "); it has no shape");
      // Returning before CreateBody leaves fixture_ and hostBody_ null, so a later detachFixture
      // has nothing to undo.
      return;
    }
    def.position = {p.x, p.y};
    def.angle = degrees * kDegToRad;
    hostBody_ = world().physics().native().CreateBody(&def);
    ownsStaticBody_ = true;
    onAncestorBody_ = false;
    bodyRef_ = {};
    buildFixture(hostBody_, scaledOffset, scale);
  }
  if (!fixture_) {  // its shape was refused: nothing of it stays in the physics
    // For a static body made just above this destroys the empty body; for a shared host it just
    // clears the links, since there is no fixture to remove.
    detachFixture();
    return;
  }
  world().physics().wakeAround(fixture_);
}

void Collider::detachFixture() {
  // hostBody_ is null whenever nothing is attached, which makes repeated calls harmless.
  if (!hostBody_) return;
  world().physics().beforeProxiesGo();
  b2World& w = world().physics().native();
  if (ownsStaticBody_) {
    // Destroying the static body takes its fixture along, so the fixture is not destroyed
    // separately.
    w.DestroyBody(hostBody_);
  } else if (fixture_) {
    hostBody_->DestroyFixture(fixture_);
    // The host may already be gone, hence the checked look-up; if it lives, its mass is restored
    // after Box2D recomputed it without this fixture.
    if (Body* b = bodyRef_.get()) b->applyMass();
  }
  fixture_ = nullptr;
  hostBody_ = nullptr;
  ownsStaticBody_ = false;
}

bool Collider::shapeAccepted(Vec2 at, Vec2 extent) {
  auto offsetOk = [](float v) {
    // Written as two comparisons that must hold, so NaN fails both and is refused.
    return v >= -PhysicsLimits::kMaxOffset && v <= PhysicsLimits::kMaxOffset;
  };
  if (offsetOk(at.x) && offsetOk(at.y) && extentOk(extent)) return true;
  world().warn(object().path() + ": collider of size " + show(extent) + " at " + show(at) +
               " refused by the physics (" + kShapeRange + "); it has no shape");
  return false;
}

namespace {
b2FixtureDef fixtureDef(const Collider& c, const b2Shape* shape, uintptr_t tag) {
  b2FixtureDef def;
  def.shape = shape;
  def.isSensor = c.isTrigger;
  // Density shapes how mass and inertia spread among fixtures; applyMass then sets the total on a
  // dynamic body.
  def.density = 1;
  def.friction = c.friction;
  def.userData.pointer = tag;
  def.filter.categoryBits = categoryOf(c.object());
  // Every category bit is accepted, so layers do not filter collisions here; they matter for the
  // masks of queries.
  def.filter.maskBits = 0xFFFF;
  return def;
}

// The smallest half-size of a shape `at` from its body's origin. Box2D finds
// a body's inertia about its centre by taking the offset's share off the
// inertia about the origin; for a sliver far out only rounding is left, and
// Box2D aborts on an inertia of zero. 1/250 of the distance keeps it sound.
float minHalfSize(Vec2 at) { return std::max(0.005f, 0.004f * std::hypot(at.x, at.y)); }
}  // namespace

void BoxCollider::buildFixture(b2Body* body, Vec2 at, Vec2 scale) {
  b2PolygonShape shape;
  float least = minHalfSize(at);
  // Half sizes, as SetAsBox expects. At (3, 4), 5 from the origin, the minimum is 0.004 * 5 =
  // 0.02, so a box of size 0 becomes 0.04 wide; within 1.25 of the origin the minimum is 0.005.
  float hx = std::max(size.x * scale.x * 0.5f, least);
  float hy = std::max(size.y * scale.y * 0.5f, least);
  // Leaving fixture_ null is how a refusal is reported; attachTo tests it afterwards.
  if (!shapeAccepted(at, {hx * 2, hy * 2})) return;
  shape.SetAsBox(hx, hy, toB2(at), 0);
  b2FixtureDef def = fixtureDef(*this, &shape, tag_);
  fixture_ = body->CreateFixture(&def);
  world().physics().proxiesMoved(1);
}

void CircleCollider::buildFixture(b2Body* body, Vec2 at, Vec2 scale) {
  b2CircleShape shape;
  shape.m_p = toB2(at);
  // The larger scale axis decides: radius 0.5 under scale (2, 3) gives 1.5, and the same minimum
  // applies as for boxes.
  shape.m_radius = std::max(radius * std::max(scale.x, scale.y), minHalfSize(at));
  if (!shapeAccepted(at, {shape.m_radius * 2, shape.m_radius * 2})) return;
  b2FixtureDef def = fixtureDef(*this, &shape, tag_);
  fixture_ = body->CreateFixture(&def);
  world().physics().proxiesMoved(1);
}

// ---------------------------------------------------------------- physics

// Records contacts only, as ids, and keeps the touching set; Box2D also
// calls it inside DestroyBody, DestroyFixture and SetEnabled.
struct Physics::ContactListener : b2ContactListener {
  Physics* physics = nullptr;
  void BeginContact(b2Contact* contact) override { physics->contactBegan(contact); }
  void EndContact(b2Contact* contact) override { physics->contactEnded(contact); }
};

void Physics::contactBegan(b2Contact* contact) {
  b2Fixture* a = contact->GetFixtureA();
  b2Fixture* b = contact->GetFixtureB();
  // One sensor is enough to make the pair a trigger contact, even if the other side is solid.
  Pair pair{a->GetUserData().pointer, b->GetUserData().pointer, a->IsSensor() || b->IsSensor()};
  began_.push_back(pair);
  // Whether anyone wants the stay hook is worked out once and kept with hooksEpoch_, so steady
  // contacts avoid a look-up in each step.
  Touch touch{contact, pair, listens(pair, false), hooksEpoch_};
  auto [it, fresh] = touchIndex_.try_emplace(contact, touching_.size());
  if (fresh)
    touching_.push_back(touch);
  else
    touching_[it->second] = touch;
}

void Physics::contactEnded(b2Contact* contact) {
  auto it = touchIndex_.find(contact);
  if (it == touchIndex_.end()) return;
  // The entry becomes a hole, not an erased element, because touchIndex_ stores positions and
  // erasing would shift those behind it.
  touching_[it->second].contact = nullptr;
  touchIndex_.erase(it);
  ++touchHoles_;
}

// Drops the holes of ended contacts, keeping the order of the rest.
void Physics::compactTouching() {
  // The write position never overtakes the read position, so the list is packed in place: [A,
  // hole, B] becomes [A, B] and B's index changes from 2 to 1.
  size_t out = 0;
  for (const Touch& t : touching_) {
    if (!t.contact) continue;
    touchIndex_[t.contact] = out;
    touching_[out++] = t;
  }
  touching_.resize(out);
  touchHoles_ = 0;
}

Physics::Physics(World& world)
    : owner_(world),
      world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      listener_(std::make_unique<ContactListener>()) {
  listener_->physics = this;
  world_->SetContactListener(listener_.get());
}

Physics::~Physics() {
  // The listener is unhooked first so that nothing in the world's teardown calls back into this
  // object.
  world_->SetContactListener(nullptr);
  world_.reset();
}

void Physics::setGravity(Vec2 g) { world_->SetGravity(toB2(g)); }
Vec2 Physics::gravity() const { return fromB2(world_->GetGravity()); }

void Physics::registerBody(Body* body) {
  // The simulation does not move static bodies, so they need no reading back and get no index.
  if (body->native()->GetType() == b2_staticBody) return;
  body->movingIndex_ = movingBodies_.size();
  movingBodies_.push_back({body->native(), &body->object(), body, !body->fixedRotation});
}

// Leaves a hole that readBack closes, so the list keeps its order and
// removing many bodies in one frame stays linear.
void Physics::unregisterBody(Body* body) {
  // Covers static bodies, which were not listed: the index must be in range and the entry must
  // name this very body.
  if (body->movingIndex_ >= movingBodies_.size() || movingBodies_[body->movingIndex_].owner != body)
    return;
  movingBodies_[body->movingIndex_] = {};
  body->movingIndex_ = SIZE_MAX;
  ++movingHoles_;
}

uintptr_t Physics::newColliderTag(Collider* collider) {
  // Tags are the index plus one, leaving 0 to mean none: the first collider sits at index 0 with
  // tag 1. The tag freed last is reused first.
  if (!freeTags_.empty()) {
    uintptr_t tag = freeTags_.back();
    freeTags_.pop_back();
    colliders_[tag - 1] = collider;
    return tag;
  }
  colliders_.push_back(collider);
  return colliders_.size();
}

void Physics::forgetCollider(uintptr_t tag) {
  if (tag == 0 || tag > colliders_.size()) return;
  // The entry is emptied at once, so contacts recorded under this tag resolve to nullptr until the
  // tag is reused.
  colliders_[tag - 1] = nullptr;
  freeTags_.push_back(tag);
}

Collider* Physics::colliderOf(uintptr_t tag) const {
  if (tag == 0 || tag > colliders_.size()) return nullptr;
  return colliders_[tag - 1];
}

// Keeps the id and not the pointer, since the object may be destroyed before the next sync; an
// object moved twice is listed twice and simply set twice.
void Physics::markDirty(SceneObject& object) { dirty_.push_back(object.id()); }

void Physics::syncDirty() {
  if (dirty_.empty()) return;
  // The list is taken out before the loop, so an object marked while it runs lands in the fresh
  // list for the next sync.
  std::vector<ObjectId> dirty = std::exchange(dirty_, {});
  for (ObjectId id : dirty) {
    SceneObject* o = owner_.resolve(id);
    if (!o) continue;
    Vec3 p = o->position();
    float degrees = o->rotation();
    if (!placementOk(p, degrees)) {
      owner_.warn(o->path() + ": position " + show(p.xy()) + " refused by the physics (" +
                  kExtentRange + "); its body stays where it was");
      continue;
    }
    float angle = degrees * kDegToRad;
    if (Body* b = o->get<Body>(); b && b->native()) {
      // Sets the transform directly, with no sweep along the way; the body's velocity is
      // unchanged.
      b->native()->SetTransform({p.x, p.y}, angle);
      proxiesMoved(1);
    }
    for (auto& c : o->components()) {
      auto* col = dynamic_cast<Collider*>(c.get());
      if (col && col->ownsStaticBody_ && col->hostBody_) {
        col->hostBody_->SetTransform({p.x, p.y}, angle);
        proxiesMoved(1);
        // After SetTransform, so the overlap query uses the shape's new bounds.
        wakeAround(col->fixture_);
      }
    }
  }
}

void Physics::beforeProxiesGo() {
  if (pendingMoves_ < kFlushMoves) return;
  // Box2D looks up each removed shape in its buffer of shapes moved since
  // the last step, one by one; after a storm of new shapes that is
  // quadratic. Pairing them up now (what the next step would do first)
  // empties the buffer. Scenes never come near this many in one frame.
  const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
  pendingMoves_ = 0;
}

// Takes a subtree out of the simulation while its components still exist. Bodies and own static
// bodies are disabled, which stops all their fixtures together. A collider whose body lies outside
// the subtree needs its fixture detached, because that body must go on working.
void Physics::withdraw(SceneObject& root) {
  beforeProxiesGo();
  // Walks up the parents, counting the root itself as inside.
  auto inSubtree = [&root](const SceneObject* o) {
    for (; o; o = o->parent())
      if (o == &root) return true;
    return false;
  };
  std::vector<SceneObject*> stack{&root};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (SceneObject* c : o->children()) stack.push_back(c);
    for (auto& comp : o->components()) {
      if (auto* body = dynamic_cast<Body*>(comp.get())) {
        if (body->body_) body->body_->SetEnabled(false);
      } else if (auto* col = dynamic_cast<Collider*>(comp.get())) {
        if (col->ownsStaticBody_ && col->hostBody_)
          col->hostBody_->SetEnabled(false);
        else if (col->onAncestorBody_ && col->fixture_)
          if (Body* host = col->body(); !host || !inSubtree(&host->object())) col->detachFixture();
      }
    }
  }
}

// A resting body is not tested against shapes that appear or move next to
// it; wake what overlaps a new or moved collider, so a pickup dropped on a
// standing player is still touched.
void Physics::wakeAround(b2Fixture* fixture) {
  // A disabled body's fixtures have no broad-phase entries, so there would be no bounds to query.
  if (!fixture || !fixture->GetBody()->IsEnabled()) return;
  struct Wake : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
      return true;
    }
  } wake;
  if (fixture->GetBody()->GetType() != b2_staticBody) fixture->GetBody()->SetAwake(true);
  for (int32 i = 0; i < fixture->GetShape()->GetChildCount(); ++i)
    world_->QueryAABB(&wake, fixture->GetAABB(i));
}

void Physics::step() {
  // 8 velocity and 3 position iterations per fixed step.
  world_->Step(kStep, 8, 3);
  // The step has paired up all moved shapes, so the backlog count starts again from zero.
  pendingMoves_ = 0;
}

void Physics::readBack() {
  if (movingHoles_ > 0) {
    size_t out = 0;
    for (const Moving& m : movingBodies_) {
      if (!m.body) continue;
      // Each body's index is updated as its entry moves, because unregisterBody relies on it.
      m.owner->movingIndex_ = out;
      movingBodies_[out++] = m;
    }
    movingBodies_.resize(out);
    movingHoles_ = 0;
  }
  for (const Moving& m : movingBodies_) {
    b2Body* nb = m.body;
    // Sleeping and disabled bodies are passed over and their objects keep their last placement.
    if (!nb->IsAwake() || !nb->IsEnabled()) continue;
    m.object->setPositionFromPhysics(fromB2(nb->GetPosition()), nb->GetAngle() * kRadToDeg,
                                     m.rotate);
  }
}

void Physics::dispatchContacts() {
  // Both lists are taken before any hook runs: a hook that changes the
  // world (fixtures made or removed) affects the next step's contacts only.
  // The buffers keep their capacity from step to step.
  beganNow_.swap(began_);
  began_.clear();
  // Compacting waits until over half the entries are holes, 6 of 10 for instance, which spreads
  // its cost over many ended contacts.
  if (touchHoles_ > touching_.size() / 2) compactTouching();
  staysNow_.clear();
  for (Touch& t : touching_) {
    if (!t.contact) continue;
    // The set of hooks has changed since this answer was stored, so it is worked out again.
    if (t.hooksEpoch != hooksEpoch_) {
      t.staysHeard = listens(t.pair, false);
      t.hooksEpoch = hooksEpoch_;
    }
    if (t.staysHeard && t.contact->IsEnabled()) staysNow_.push_back(t.pair);
  }
  // All begins go out before any stay. A contact that began in this step and still touches is in
  // both lists, so it gets its begin hook first and a stay hook in the same dispatch.
  for (size_t i = 0; i < beganNow_.size(); ++i) deliver(beganNow_[i], true);
  for (size_t i = 0; i < staysNow_.size(); ++i) deliver(staysNow_[i], false);
  beganNow_.clear();
}

// Whether a behaviour on either side has the hook for this contact.
bool Physics::listens(const Pair& pair, bool begin) const {
  // Picks one of four hook bits; contactHooks() is a bit set that is tested against it.
  uint8_t hook = pair.trigger ? (begin ? kHookTriggerBegin : kHookTriggerStay)
                              : (begin ? kHookCollisionBegin : kHookCollisionStay);
  for (uintptr_t tag : {pair.a, pair.b}) {
    Collider* c = colliderOf(tag);
    if (!c) return false;
    if (c->object().contactHooks() & hook) return true;
    if (c->onAncestorBody_)
      if (Body* body = c->body(); body && (body->object().contactHooks() & hook)) return true;
  }
  return false;
}

void Physics::deliver(const Pair& pair, bool begin) {
  // Looked up at delivery because an earlier hook may have destroyed either collider since the
  // pair was recorded.
  Collider* a = colliderOf(pair.a);
  Collider* b = colliderOf(pair.b);
  if (!a || !b) return;
  // An object asked to be destroyed earlier in this step meets nothing more.
  if (a->object().withdrawn() || b->object().withdrawn()) return;
  auto send = [&](Collider& self, Collider& other) {
    // Tested for each side separately: the hooks of the first side may have changed the second
    // before its turn.
    if (!self.native()) return;
    SceneObject* recipients[2] = {&self.object(), nullptr};
    // A collider with a fixture on a body of an ancestor tells that object
    // too; the usual collider on its own body's object needs no look-up.
    if (self.onAncestorBody_)
      if (Body* body = self.body()) recipients[1] = &body->object();
    for (SceneObject* r : recipients) {
      if (!r) continue;
      // By index: a hook may add a behaviour, which then hears it too.
      const std::vector<Behaviour*>& behaviours = r->behaviours();
      for (size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* beh = behaviours[i];
        // Tested just before each call, so a behaviour switched off by an earlier hook is passed
        // over.
        if (!beh->isLive()) continue;
        if (pair.trigger)
          begin ? beh->onTriggerBegin(other) : beh->onTriggerStay(other);
        else
          begin ? beh->onCollisionBegin(other) : beh->onCollisionStay(other);
      }
    }
  };
  send(*a, *b);
  send(*b, *a);
}

// Returns the first match Box2D reports, which need not be the nearest, or nullptr. Moves made
// earlier in the frame are synced first so that they count.
Collider* Physics::overlapCircle(Vec2 centre, float radius, LayerMask mask) {
  syncDirty();
  struct Query : b2QueryCallback {
    b2CircleShape circle;
    LayerMask mask;
    Physics* physics;
    Collider* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      Collider* c = physics->colliderOf(f->GetUserData().pointer);
      if (!c || !mask.contains(c->object().layer())) return true;
      // The query box finds candidates by their bounds; this exact test rejects those that touch
      // the box's corners but not the circle.
      if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, b2Transform(b2Vec2(0, 0), b2Rot(0)),
                         f->GetBody()->GetTransform()))
        return true;
      found = c;
      // Returning false ends the query at the first match; true goes on to the next candidate.
      return false;
    }
  } q;
  q.circle.m_p = toB2(centre);
  q.circle.m_radius = radius;
  q.mask = mask;
  q.physics = this;
  b2AABB box;
  box.lowerBound = {centre.x - radius, centre.y - radius};
  box.upperBound = {centre.x + radius, centre.y + radius};
  world_->QueryAABB(&q, box);
  return q.found;
}

RayHit Physics::raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
  syncDirty();
  RayHit hit;
  float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (len == 0 || distance <= 0) return hit;
  // Scaling to length 1 makes `distance` a world length whatever the direction's size: (3, 4)
  // becomes (0.6, 0.8), and distance 10 ends the ray 6 right and 8 up.
  Vec2 dir{direction.x / len, direction.y / len};
  // A collider that contains the origin is hit at distance 0.
  struct Inside : b2QueryCallback {
    b2Vec2 point;
    LayerMask mask;
    Physics* physics;
    Collider* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      Collider* c = physics->colliderOf(f->GetUserData().pointer);
      if (!c || !mask.contains(c->object().layer()) || !f->TestPoint(point)) return true;
      found = c;
      return false;
    }
  } inside;
  inside.point = toB2(origin);
  inside.mask = mask;
  inside.physics = this;
  b2AABB box;
  // A tiny box around the point is enough to gather candidates; TestPoint then decides exactly.
  box.lowerBound = {origin.x - 0.0001f, origin.y - 0.0001f};
  box.upperBound = {origin.x + 0.0001f, origin.y + 0.0001f};
  world_->QueryAABB(&inside, box);
  // Done apart from the ray because Box2D's ray cast does not report a shape that the ray starts
  // inside.
  if (inside.found) {
    hit.collider = inside.found;
    hit.point = origin;
    return hit;
  }
  struct Ray : b2RayCastCallback {
    LayerMask mask;
    Physics* physics;
    Collider* found = nullptr;
    b2Vec2 point;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2&, float frac) override {
      Collider* c = physics->colliderOf(f->GetUserData().pointer);
      // -1 tells Box2D to ignore this fixture and carry on with the ray at its current length.
      if (!c || !mask.contains(c->object().layer())) return -1;
      found = c;
      point = p;
      fraction = frac;
      // Cuts the ray to this hit, so later reports can only be as near or nearer. Fixtures arrive
      // in no set order, yet the last one stored is the nearest.
      return frac;
    }
  } ray;
  ray.mask = mask;
  ray.physics = this;
  b2Vec2 p1 = toB2(origin);
  b2Vec2 p2 = {origin.x + dir.x * distance, origin.y + dir.y * distance};
  world_->RayCast(&ray, p1, p2);
  if (ray.found) {
    hit.collider = ray.found;
    hit.point = fromB2(ray.point);
    // The fraction is a share of the full ray: 0.25 of distance 8 is 2.
    hit.distance = ray.fraction * distance;
  }
  return hit;
}

}  // namespace horde
