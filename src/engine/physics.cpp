// The physics world: Box2D's world and step, bodies and colliders registered
// by tag, placements synced before a step and read back after, and contacts
// recorded during the step and delivered after it.
#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/behaviour.h"
#include "engine/physics_internal.h"
#include "engine/world.h"

namespace horde {

using namespace physics_internal;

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
  Pair pair{a->GetUserData().pointer, b->GetUserData().pointer, a->IsSensor() || b->IsSensor()};
  began_.push_back(pair);
  // Whether its stays are heard is found when they are first delivered,
  // with the begin that reads the same colliders (no hook changes before).
  Touch touch{contact, pair, false, hooksEpoch_ - 1};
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
      b->native()->SetTransform({p.x, p.y}, angle);
      proxiesMoved(1);
    }
    for (Collider* col : o->colliders()) {
      if (col->ownsStaticBody_ && col->hostBody_) {
        col->hostBody_->SetTransform({p.x, p.y}, angle);
        proxiesMoved(1);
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

void Physics::withdraw(SceneObject& root) {
  beforeProxiesGo();
  auto inSubtree = [&root](const SceneObject* o) {
    for (; o; o = o->parent())
      if (o == &root) return true;
    return false;
  };
  auto disable = [&](b2Body* body) {
    if (!body->IsEnabled()) return;
    body->SetEnabled(false);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
      withdrawn_.push_back(f->GetUserData().pointer);
  };
  std::vector<SceneObject*>& stack = withdrawStack_;  // nothing below calls out of the walk
  stack.assign(1, &root);
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    for (SceneObject* c : o->children()) stack.push_back(c);
    for (auto& comp : o->components()) {
      uint8_t kind = owner_.componentKind(*comp);
      if (kind & World::kBody) {
        auto* body = static_cast<Body*>(comp.get());
        if (body->body_) disable(body->body_);
      } else if (kind & World::kCollider) {
        auto* col = static_cast<Collider*>(comp.get());
        if (col->ownsStaticBody_ && col->hostBody_) {
          disable(col->hostBody_);
        } else if (col->onAncestorBody_ && col->fixture_) {
          Body* host = col->body();
          if (!host)
            col->detachFixture();
          else if (!inSubtree(&host->object()))
            col->neuterFixture();
        }
      }
    }
  }
}

// A resting body is not tested against shapes that appear or move next to
// it; wake what overlaps a new or moved collider, so a pickup dropped on a
// standing player is still touched.
void Physics::wakeAround(b2Fixture* fixture) {
  // Waking is all it does: with every body awake there is nothing to find.
  if (!anyAsleep_ || !fixture || !fixture->GetBody()->IsEnabled()) return;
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
      m.owner->movingIndex_ = out;
      movingBodies_[out++] = m;
    }
    movingBodies_.resize(out);
    movingHoles_ = 0;
  }
  // A body moved by the physics tells what is below it only down to the
  // next body that is read back after it (readsBackLater).
  bool asleep = false;
  constexpr size_t kAhead = 8;  // the objects do not fit in the cache: asked for ahead
  for (reading_ = 0; reading_ < movingBodies_.size(); ++reading_) {
    if (reading_ + kAhead < movingBodies_.size())
      __builtin_prefetch(movingBodies_[reading_ + kAhead].object, 1);
    const Moving& m = movingBodies_[reading_];
    b2Body* nb = m.body;
    if (!nb->IsAwake()) {
      asleep = true;
      continue;
    }
    if (!nb->IsEnabled()) continue;
    m.object->setPositionFromPhysics(fromB2(nb->GetPosition()), nb->GetAngle() * kRadToDeg,
                                     m.rotate);
  }
  reading_ = SIZE_MAX;
  anyAsleep_ = asleep;
}

bool Physics::readsBackLater(const Body& body) const {
  if (reading_ == SIZE_MAX || body.movingIndex_ <= reading_ ||
      body.movingIndex_ >= movingBodies_.size())
    return false;
  const b2Body* nb = movingBodies_[body.movingIndex_].body;
  return nb && nb->IsAwake() && nb->IsEnabled();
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
  uint8_t hook = pair.trigger ? (begin ? kHookTriggerBegin : kHookTriggerStay)
                              : (begin ? kHookCollisionBegin : kHookCollisionStay);
  return eitherHears(colliderOf(pair.a), colliderOf(pair.b), hook);
}

bool Physics::eitherHears(const Collider* a, const Collider* b, uint8_t hook) {
  for (const Collider* c : {a, b}) {
    if (!c) continue;
    if (c->object().contactHooks() & hook) return true;
    if (c->onAncestorBody_)
      if (const Body* body = c->body(); body && (body->object().contactHooks() & hook)) return true;
  }
  return false;
}

void Physics::deliver(const Pair& pair, bool begin) {
  Collider* a = colliderOf(pair.a);
  Collider* b = colliderOf(pair.b);
  if (!a || !b) return;
  auto send = [&](Collider& self, Collider& other) {
    // An object that an earlier hook of this batch deactivated is out of
    // the scene: nothing reaches it and nothing hears about it. One asked
    // to be destroyed still takes part until the step is over.
    if (!self.native() || !self.object().activeInHierarchy() || !other.object().activeInHierarchy())
      return;
    SceneObject* recipients[2] = {&self.object(), nullptr};
    // A collider with a fixture on a body of an ancestor tells that object
    // too; the usual collider on its own body's object needs no look-up.
    if (self.onAncestorBody_)
      if (Body* body = self.body()) recipients[1] = &body->object();
    for (SceneObject* r : recipients) {
      if (!r) continue;
      // By index: a hook may add a behaviour, which then hears it too.
      const auto& behaviours = r->behaviours();
      for (size_t i = 0; i < behaviours.size(); ++i) {
        Behaviour* beh = behaviours[i];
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

}  // namespace horde
