// Queries: circle overlaps and rays against the colliders of chosen layers.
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

Collider* Physics::overlapCircle(Vec2 centre, float radius, LayerMask mask) {
  syncDirty();
  struct Query : b2QueryCallback {
    b2CircleShape circle;
    LayerMask mask;
    Physics* physics;
    Collider* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      Collider* c = physics->colliderOf(f->GetUserData().pointer);
      if (!c || !mask.contains(c->object().layer()) || physics->hidden(*c)) return true;
      if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, b2Transform(b2Vec2(0, 0), b2Rot(0)),
                         f->GetBody()->GetTransform()))
        return true;
      found = c;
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
  return q.found ? q.found : withdrawnOverlap(q.circle, mask);
}

RayHit Physics::raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
  syncDirty();
  RayHit hit;
  float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (len == 0 || distance <= 0) return hit;
  Vec2 dir{direction.x / len, direction.y / len};
  // A collider that contains the origin is hit at distance 0.
  struct Inside : b2QueryCallback {
    b2Vec2 point;
    LayerMask mask;
    Physics* physics;
    Collider* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      Collider* c = physics->colliderOf(f->GetUserData().pointer);
      if (!c || !mask.contains(c->object().layer()) || physics->hidden(*c) || !f->TestPoint(point))
        return true;
      found = c;
      return false;
    }
  } inside;
  inside.point = toB2(origin);
  inside.mask = mask;
  inside.physics = this;
  b2AABB box;
  box.lowerBound = {origin.x - 0.0001f, origin.y - 0.0001f};
  box.upperBound = {origin.x + 0.0001f, origin.y + 0.0001f};
  world_->QueryAABB(&inside, box);
  if (!inside.found) inside.found = withdrawnContaining(origin, mask);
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
      if (!c || !mask.contains(c->object().layer()) || physics->hidden(*c)) return -1;
      found = c;
      point = p;
      fraction = frac;
      return frac;
    }
  } ray;
  ray.mask = mask;
  ray.physics = this;
  b2Vec2 p1 = toB2(origin);
  b2Vec2 p2 = {origin.x + dir.x * distance, origin.y + dir.y * distance};
  // A ray of no length (a distance of 0, one lost in rounding, or not a number) hits nothing;
  // Box2D would abort on it.
  if (!((p2 - p1).LengthSquared() > 0)) return hit;
  world_->RayCast(&ray, p1, p2);
  if (Collider* c = withdrawnRayHit(origin, fromB2(p2), mask, ray.fraction)) {
    ray.found = c;
    ray.point = (1.0f - ray.fraction) * p1 + ray.fraction * p2;
  }
  if (ray.found) {
    hit.collider = ray.found;
    hit.point = fromB2(ray.point);
    hit.distance = ray.fraction * distance;
  }
  return hit;
}

// Colliders of objects asked to be destroyed are out of Box2D's broadphase
// from the step after the request until they are freed at the end of the
// frame; queries outside a step still see them, tested one by one here.
namespace {
template <class Fn>
Collider* firstWithdrawn(const std::vector<uintptr_t>& tags, const Physics& physics, LayerMask mask,
                         Fn&& hit) {
  for (uintptr_t tag : tags) {
    Collider* c = physics.colliderOf(tag);
    // A tag given again to a new collider since is not the withdrawn one.
    if (!c || !c->native() || !c->object().withdrawn() || !c->object().activeInHierarchy() ||
        !mask.contains(c->object().layer()))
      continue;
    if (hit(*c->native(), *c)) return c;
  }
  return nullptr;
}
}  // namespace

bool Physics::hidden(const Collider& c) const { return stepping_ && c.object().withdrawn(); }

Collider* Physics::withdrawnOverlap(const b2Shape& shape, LayerMask mask) const {
  if (stepping_) return nullptr;
  return firstWithdrawn(withdrawn_, *this, mask, [&](const b2Fixture& f, Collider&) {
    return b2TestOverlap(&shape, 0, f.GetShape(), 0, b2Transform(b2Vec2(0, 0), b2Rot(0)),
                         f.GetBody()->GetTransform());
  });
}

Collider* Physics::withdrawnContaining(Vec2 point, LayerMask mask) const {
  if (stepping_) return nullptr;
  return firstWithdrawn(withdrawn_, *this, mask,
                        [&](const b2Fixture& f, Collider&) { return f.TestPoint(toB2(point)); });
}

// The nearest withdrawn collider along the ray that is nearer than
// `fraction` (of the way from `from` to `to`), which it then holds.
Collider* Physics::withdrawnRayHit(Vec2 from, Vec2 to, LayerMask mask, float& fraction) const {
  if (stepping_) return nullptr;
  Collider* nearest = nullptr;
  b2RayCastInput input;
  input.p1 = toB2(from);
  input.p2 = toB2(to);
  input.maxFraction = 1;
  firstWithdrawn(withdrawn_, *this, mask, [&](const b2Fixture& f, Collider& c) {
    b2RayCastOutput out;
    if (f.RayCast(&out, input, 0) && out.fraction < fraction) {
      fraction = out.fraction;
      nearest = &c;
    }
    return false;  // every one is looked at
  });
  return nearest;
}

}  // namespace horde
