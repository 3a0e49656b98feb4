// Colliders: the fixtures of a body, built from a collider's size, offset
// and the object's scale, checked against what Box2D can take.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/behaviour.h"
#include "engine/physics.h"
#include "engine/physics_internal.h"
#include "engine/world.h"

namespace horde {

using namespace physics_internal;

// ---------------------------------------------------------------- colliders

Body* Collider::body() const {
  // The reference was made from a Body, and a live object's components keep
  // their slots, so whatever it still finds is that Body.
  return static_cast<Body*>(bodyRef_.getAny());
}

void Collider::onAttach() {
  tag_ = world().physics().newColliderTag(this);
  attachTo();
}

void Collider::onLiveChanged(bool live) {
  if (live)
    attachTo();
  else
    detachFixture();
}

void Collider::onDetach() {
  detachFixture();
  world().physics().forgetCollider(tag_);
}

void Collider::onPlacementChanged() {
  if (ownsStaticBody_) world().physics().markDirty(object());
}

void Collider::attachTo() {
  if (fixture_) return;
  SceneObject& o = object();
  if (o.withdrawn()) return;
  Body* host = o.bodyAbove();
  Vec3 s = o.scale();
  Vec2 scale{std::fabs(s.x), std::fabs(s.y)};
  Vec2 scaledOffset{offset.x * scale.x, offset.y * scale.y};
  if (host) {
    SceneObject& bo = host->object();
    Vec3 rel = o.position() - bo.position();
    Vec2 inBody = rotate(rel.xy(), -bo.rotation()) + scaledOffset;
    hostBody_ = host->native();
    ownsStaticBody_ = false;
    onAncestorBody_ = &bo != &o;
    bodyRef_ = ComponentRef<Body>(host);
    buildFixture(hostBody_, inBody, scale);
    host->applyMass();
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    Vec3 p = o.position();
    float degrees = o.rotation();
    if (!placementOk(p, degrees)) {
      world().warn(o.path() + ": collider position " + show(p.xy()) + " refused by the physics (" +
                   kExtentRange + "); it has no shape");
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
    detachFixture();
    return;
  }
  world().physics().wakeAround(fixture_);
}

void Collider::detachFixture() {
  if (!hostBody_) return;
  // Freed together with the body it is on (its own object's): the body
  // takes the fixture with it, its mass no longer matters.
  if (fixture_ && !ownsStaticBody_ && !onAncestorBody_ && object().beingFreed()) {
    fixture_ = nullptr;
    hostBody_ = nullptr;
    return;
  }
  world().physics().beforeProxiesGo();
  b2World& w = world().physics().native();
  if (ownsStaticBody_) {
    w.DestroyBody(hostBody_);
  } else if (fixture_) {
    hostBody_->DestroyFixture(fixture_);
    if (Body* b = bodyRef_.get()) b->applyMass();
  }
  fixture_ = nullptr;
  hostBody_ = nullptr;
  ownsStaticBody_ = false;
}

void Collider::neuterFixture() {
  if (!fixture_) return;
  b2Filter none;
  none.categoryBits = 0;
  none.maskBits = 0;
  fixture_->SetFilterData(none);
  fixture_->SetDensity(0);
  hostBody_->ResetMassData();
  if (Body* b = bodyRef_.get()) b->applyMass();
}

bool Collider::shapeAccepted(Vec2 at, Vec2 extent) {
  auto offsetOk = [](float v) {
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
  def.density = 1;
  def.friction = c.friction;
  def.userData.pointer = tag;
  def.filter.categoryBits = categoryOf(c.object());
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
  float hx = std::max(size.x * scale.x * 0.5f, least);
  float hy = std::max(size.y * scale.y * 0.5f, least);
  if (!shapeAccepted(at, {hx * 2, hy * 2})) return;
  shape.SetAsBox(hx, hy, toB2(at), 0);
  b2FixtureDef def = fixtureDef(*this, &shape, tag_);
  fixture_ = body->CreateFixture(&def);
  world().physics().proxiesMoved(1);
}

void CircleCollider::buildFixture(b2Body* body, Vec2 at, Vec2 scale) {
  b2CircleShape shape;
  shape.m_p = toB2(at);
  shape.m_radius = std::max(radius * std::max(scale.x, scale.y), minHalfSize(at));
  if (!shapeAccepted(at, {shape.m_radius * 2, shape.m_radius * 2})) return;
  b2FixtureDef def = fixtureDef(*this, &shape, tag_);
  fixture_ = body->CreateFixture(&def);
  world().physics().proxiesMoved(1);
}

}  // namespace horde
