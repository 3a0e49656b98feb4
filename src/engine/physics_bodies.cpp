// Layers and bodies: a scene object's Box2D body, its mass and the forces
// and velocities behaviours set.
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

// ---------------------------------------------------------------- layers

Layers::Layers()
    : names_{"Default", "TransparentFX", "Ignore Raycast", "Water",
             "UI",      "Ground",        "Player",         "Zombie"} {}

void Layers::set(std::vector<std::string> names) {
  // Names past the sixteenth are dropped without a warning, so index() gives -1 for them and
  // mask() passes over them.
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

LayerMask Layers::mask(const std::vector<std::string>& names) const {
  LayerMask m;
  // Unknown names add no bit. With the constructor's names, {"Water", "Player"} sets bits 3 and 6,
  // giving 0x48.
  for (const std::string& n : names)
    if (int i = index(n); i >= 0) m.bits |= 1u << i;
  return m;
}

LayerMask Layers::defaultQueryMask() const {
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
  if (!placementOk(p, degrees)) {
    world().warn(o.path() + ": body position " + show(p.xy()) + " refused by the physics (" +
                 kExtentRange + "); made at the origin instead");
    // The depth is no concern of the 2D body, so a finite z survives the reset.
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
  // When refused, the body keeps the definition's default velocity of zero.
  if (acceptRate(startVelocity, "start velocity")) def.linearVelocity = toB2(startVelocity);
  body_ = world().physics().native().CreateBody(&def);
  o.bodyChanged();
  applyMass();
  world().physics().registerBody(this);
}

void Body::onLiveChanged(bool live) {
  if (!body_) return;
  // A withdrawn object's body stays disabled even if the object is reported live again.
  bool on = live && !object().withdrawn();
  if (on == body_->IsEnabled()) return;
  Physics& physics = world().physics();
  if (on) {
    physics.proxiesMoved(body_->GetFixtureList() ? 1 : 0);
  } else {
    // Must come before SetEnabled(false), which takes the body's shapes out of the broad phase.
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
      c->fixture_ = nullptr;
      c->hostBody_ = nullptr;
    }
  physics.unregisterBody(this);
  physics.beforeProxiesGo();
  physics.native().DestroyBody(body_);
  body_ = nullptr;
  pushScale_ = 0;
  object().bodyChanged();
}

void Body::onPlacementChanged() { world().physics().markDirty(object()); }

// Every change of a body's shapes is followed by this, so pushScale_
// always agrees with the body's mass.
void Body::applyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) {
    pushScale_ = 0;
    return;
  }
  Physics::setMass(*body_, mass > 0 ? mass : 1.0f);
  pushScale_ = body_->GetMass() > 0 ? 1.0f / body_->GetMass() : 0.0f;
}

void Physics::setMass(b2Body& body, float m) {
  b2MassData md;
  body.GetMassData(&md);
  if (md.mass > 0) {
    md.I = md.I * (m / md.mass);
  } else {
    md.center = {0, 0};
    md.I = m * 0.1f;
  }
  md.mass = m;
  body.SetMassData(&md);
}

bool Body::acceptRate(Vec2 v, const char* what) const {
  if (rateOk(v)) return true;
  world().warn(object().path() + ": " + what + " " + show(v) + " refused by the physics (" +
               kRateRange + ")");
  return false;
}

Vec2 Body::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : Vec2{}; }
void Body::setVelocity(Vec2 v) {
  if (body_ && acceptRate(v, "velocity")) body_->SetLinearVelocity(toB2(v));
}
Vec2 Body::position() const {
  return body_ ? fromB2(body_->GetPosition()) : object().position().xy();
}
bool Body::acceptPush(Vec2 push, float perMass, const char* what) const {
  // Single precision, as Box2D adds it. A body that is not dynamic ignores
  // pushes (its inverse mass is 0), so only a push that is not finite is
  // refused there.
  const float k = pushScale_ * perMass;
  const Vec2 v = velocity();
  const Vec2 after{v.x + push.x * k, v.y + push.y * k};
  if (std::isfinite(push.x) && std::isfinite(push.y) && rateOk(after)) return true;
  refusePush(push, after, what);
  return false;
}

// Apart from acceptPush, so the check every push makes stays small.
void Body::refusePush(Vec2 push, Vec2 after, const char* what) const {
  world().warn(object().path() + ": " + what + " " + show(push) +
               " refused by the physics: it would give the velocity " + show(after) + " (" +
               kRateRange + ")");
}

void Body::addForce(Vec2 force) {
  // Box2D accumulates forces until the next step and clears them after it.
  if (body_ && acceptPush(force, Physics::kStep, "force"))
    body_->ApplyForceToCenter(toB2(force), true);
}
void Body::addImpulse(Vec2 impulse) {
  if (body_ && acceptPush(impulse, 1, "impulse"))
    body_->ApplyLinearImpulseToCenter(toB2(impulse), true);
}
float Body::actualMass() const { return body_ ? body_->GetMass() : mass; }

}  // namespace horde
