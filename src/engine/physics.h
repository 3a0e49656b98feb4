// 2D physics on Box2D: bodies, box and circle colliders, forces, queries.
// Contacts are recorded during the step and delivered after it; no world
// call ever runs inside a Box2D callback.
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/field_types.h"
#include "engine/handles.h"
#include "engine/vec.h"

class b2Body;
class b2Contact;
class b2Fixture;
class b2Shape;
class b2World;

namespace horde {

class Body;
class Collider;

// What Box2D is given, from level data and at run time: finite values
// within these bounds. Positions and sizes in world units; velocities,
// forces and impulses in their own. A value outside is refused (by the
// reader with its file and path; at run time with a warning, the old one
// kept).
struct PhysicsLimits {
  // Largest magnitude of a physics value (velocity, size, drag, mass,
  // gravity ...). Box2D computes in float and aborts on an infinite result;
  // within 1e6 a coordinate still resolves 0.06 and products of mass, size
  // and speed stay far from float overflow.
  static constexpr float kMaxExtent = 1e6f;
  static constexpr float kMaxRate = kMaxExtent;
  // Largest collider offset from its body. A body's rotational inertia about
  // its centre is the difference of two terms that grow with the offset
  // squared; a unit collider 1e4 away loses it to rounding and Box2D aborts.
  static constexpr float kMaxOffset = 1e3f;
  // Finite and within the bound (a NaN fails every comparison).
  static bool extent(float v) { return v >= -kMaxExtent && v <= kMaxExtent; }
  static bool rate(float v) { return v >= -kMaxRate && v <= kMaxRate; }
};

// A physics body for the object it sits on. Its colliders are those of the
// object and of descendants that have no body of their own.
class Body : public Component {
  // What every push reads comes first, beside the component's header: the
  // Box2D body, and what a push of 1 adds to its velocity (the inverse
  // mass; 0 for a body that does not move), set whenever its mass is.
  b2Body* body_ = nullptr;
  float pushScale_ = 0;

 public:
  static constexpr const char* kClassLabel = "Body";
  // Designer fields.
  std::string bodyType = "dynamic";  // "dynamic", "kinematic" or "static"
  float mass = 1;
  float gravityScale = 1;
  float linearDrag = 0;
  bool fixedRotation = false;
  Vec2 startVelocity;  // velocity at creation

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  Vec2 position() const;  // world, of the body's origin
  // Continuous force: accumulates until the next physics step, applied over
  // it, then cleared. A push is refused (a warning) only when the speed it
  // gives, the force over the mass for one step or the impulse over the
  // mass, would leave the velocity beyond the rate bound: a heavy body takes
  // a push as large as its mass makes it.
  void addForce(Vec2 force);
  void addImpulse(Vec2 impulse);
  float actualMass() const;
  b2Body* native() const { return body_; }

 protected:
  void onAttach() override;
  void onLiveChanged(bool live) override;
  void onDetach() override;
  void onPlacementChanged() override;

 private:
  friend class Collider;
  friend class Physics;
  void applyMass();
  // True when `v` is within the rate bound, else a warning naming the object.
  bool acceptRate(Vec2 v, const char* what) const;
  // True when `push` is finite and adding `push` x `perMass` over the mass to
  // the velocity leaves it within the rate bound, else a warning naming the
  // object, the push and the speed it would give.
  bool acceptPush(Vec2 push, float perMass, const char* what) const;
  [[gnu::cold, gnu::noinline]] void refusePush(Vec2 push, Vec2 after, const char* what) const;
  static bool rateOk(Vec2 v) { return PhysicsLimits::rate(v.x) && PhysicsLimits::rate(v.y); }
  size_t movingIndex_ = SIZE_MAX;  // place in Physics' moving list
};

class Collider : public Component {
 public:
  static constexpr const char* kClassLabel = "Collider";
  Vec2 offset;
  bool isTrigger = false;
  // Sliding resistance against what it touches; two surfaces combine as the
  // square root of their product, so 0 on either side slides freely. None
  // unless the level data gives some: a behaviour that drives a body at a
  // speed gets exactly that speed on the ground.
  float friction = 0;

  // The body these shapes belong to (own, ancestor's, or a static one).
  Body* body() const;
  b2Fixture* native() const { return fixture_; }

 protected:
  void onAttach() override;
  void onLiveChanged(bool live) override;
  void onDetach() override;
  void onPlacementChanged() override;
  virtual void buildFixture(b2Body* body, Vec2 offsetInBody, Vec2 scale) = 0;
  // Whether a shape is within Box2D's bounds (a warning when not).
  bool shapeAccepted(Vec2 offsetInBody, Vec2 extent);

  b2Fixture* fixture_ = nullptr;
  uintptr_t tag_ = 0;  // fixture user data: index of this collider in Physics

 private:
  friend class Physics;
  friend class Body;
  void attachTo();
  void detachFixture();
  // Its fixture stays on the body it shares with objects that stay, for
  // queries, but touches nothing and adds nothing to the body's inertia.
  void neuterFixture();
  b2Body* hostBody_ = nullptr;   // body the fixture is on
  bool ownsStaticBody_ = false;  // collider with no body: it keeps its own static one
  bool onAncestorBody_ = false;  // its fixture is on the body of an ancestor
  ComponentRef<Body> bodyRef_;
};

class BoxCollider : public Collider {
 public:
  Vec2 size{1, 1};

 protected:
  void buildFixture(b2Body* body, Vec2 offsetInBody, Vec2 scale) override;
};

class CircleCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  void buildFixture(b2Body* body, Vec2 offsetInBody, Vec2 scale) override;
};

struct RayHit {
  Collider* collider = nullptr;  // none when nothing was hit
  Vec2 point;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

// Named collision layers (at most 16, Box2D's category bits).
class Layers {
 public:
  Layers();
  void set(std::vector<std::string> names);
  int index(const std::string& name) const;  // -1 when unknown
  const std::string& name(int index) const;
  const std::vector<std::string>& names() const { return names_; }
  LayerMask mask(const std::vector<std::string>& names) const;
  // Every layer but "Ignore Raycast": what queries test when given no mask.
  LayerMask defaultQueryMask() const;

 private:
  std::vector<std::string> names_;
};

// The physics world of one World. Owned by World; behaviours use it through
// world().physics().
class Physics {
 public:
  static constexpr float kStep = 0.02f;
  // The bounds of PhysicsLimits, as level data's ranges take them.
  static constexpr double kValueLimit = PhysicsLimits::kMaxExtent;
  static constexpr double kOffsetLimit = PhysicsLimits::kMaxOffset;

  explicit Physics(World& world);
  ~Physics();

  void setGravity(Vec2 g);
  Vec2 gravity() const;

  // First collider overlapping the circle whose object is on a layer of `mask`.
  Collider* overlapCircle(Vec2 centre, float radius, LayerMask mask);
  // Nearest hit along the ray (a collider containing the origin is hit at 0).
  RayHit raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask);

  b2World& native() { return *world_; }
  // Gives a dynamic body the mass `mass` whatever its shapes weigh, keeping
  // the shapes' centre and the inertia's proportion (a body with no shape
  // turns about its origin). What every Body does after its shapes change;
  // the raw Box2D baselines of the benchmarks do the same.
  static void setMass(b2Body& body, float mass);

  // Engine internals.
  void step();
  void dispatchContacts();
  void markDirty(SceneObject& object);
  // Takes the object's subtree out of the physics steps: its bodies
  // disabled, its fixtures on bodies outside it made to touch nothing. For
  // an object asked to be destroyed, before the next step; queries still
  // see its colliders until forgetWithdrawn (it is freed).
  void withdraw(SceneObject& object);
  void forgetWithdrawn() { withdrawn_.clear(); }
  // While one lives, a physics step is running (its step hooks, the Box2D
  // step, its contacts): queries then leave out what was withdrawn, as the
  // step itself does.
  class Stepping {
   public:
    explicit Stepping(Physics& physics) : physics_(physics) { physics_.stepping_ = true; }
    ~Stepping() { physics_.stepping_ = false; }
    Stepping(const Stepping&) = delete;
    Stepping& operator=(const Stepping&) = delete;

   private:
    Physics& physics_;
  };
  // A behaviour with contact hooks was added: who listens is asked again.
  void hooksChanged() { ++hooksEpoch_; }
  // Shapes made, moved or enabled since the last step, and the hook called
  // before shapes are removed or disabled: past kFlushMoves of them, the new
  // ones are paired up first (see beforeProxiesGo).
  static constexpr size_t kFlushMoves = 1024;
  void proxiesMoved(size_t n) { pendingMoves_ += n; }
  void beforeProxiesGo();
  void wakeAround(b2Fixture* fixture);
  void syncDirty();
  void readBack();
  // Whether the read-back under way reaches this body after the current one.
  bool readsBackLater(const Body& body) const;
  void registerBody(Body* body);
  void unregisterBody(Body* body);
  void forgetCollider(uintptr_t tag);
  uintptr_t newColliderTag(Collider* collider);
  Collider* colliderOf(uintptr_t tag) const;
  // Whether a behaviour on either side of a contact has `hook` (a ClassHooks
  // bit), on the collider's object or on the body's object it is part of. A
  // side whose collider is gone (nullptr) hears nothing; the other may.
  static bool eitherHears(const Collider* a, const Collider* b, uint8_t hook);

 private:
  struct ContactListener;
  struct Pair {
    uintptr_t a, b;
    bool trigger;
  };
  // A touching contact, in the order contacts began.
  struct Touch {
    b2Contact* contact;  // nullptr: ended (a hole until the next compaction)
    Pair pair;
    bool staysHeard;  // listens(pair, false) as of hooksEpoch
    uint32_t hooksEpoch;
  };
  void contactBegan(b2Contact* contact);
  void contactEnded(b2Contact* contact);
  void compactTouching();
  bool listens(const Pair& pair, bool begin) const;
  void deliver(const Pair& pair, bool begin);
  // The withdrawn collider that a query finds, as Box2D's queries would:
  // out of the broadphase, so tested one by one (few, and only this frame).
  // A withdrawn collider still in the broadphase (on a body it shares),
  // during a step.
  bool hidden(const Collider& c) const;
  Collider* withdrawnOverlap(const b2Shape& shape, LayerMask mask) const;
  Collider* withdrawnContaining(Vec2 point, LayerMask mask) const;
  Collider* withdrawnRayHit(Vec2 from, Vec2 to, LayerMask mask, float& fraction) const;

  World& owner_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactListener> listener_;
  // What read-back needs of each moving body, side by side. `rotate` is
  // taken when the body is made (fixed rotation is a designer field).
  struct Moving {
    b2Body* body;  // nullptr: removed, compacted by readBack
    SceneObject* object;
    Body* owner;
    bool rotate;
  };
  std::vector<Moving> movingBodies_;
  // Whether a moving body was asleep at the last read-back. Bodies fall
  // asleep only in a step and are made awake, so while it is false no body
  // sleeps and a wake query would find nothing to wake.
  bool anyAsleep_ = false;
  size_t reading_ = SIZE_MAX;  // index of the body being read back
  size_t movingHoles_ = 0;
  std::vector<ObjectId> dirty_;
  std::vector<SceneObject*> withdrawStack_;  // withdraw's, capacity kept
  std::vector<Pair> began_;                  // recorded during the step
  std::vector<Pair> beganNow_;               // being delivered
  std::vector<Pair> staysNow_;               // being delivered
  std::vector<Touch> touching_;
  // Its nodes from a pool of their own: contacts begin and end by the
  // hundred every step.
  std::pmr::unsynchronized_pool_resource touchNodes_;
  std::pmr::unordered_map<b2Contact*, size_t> touchIndex_{&touchNodes_};
  size_t touchHoles_ = 0;
  uint32_t hooksEpoch_ = 0;
  size_t pendingMoves_ = 0;
  // Colliders by tag (fixture user data). A collider forgets its tag when it
  // is detached, before it is freed, so a tag of a destroyed collider
  // resolves to nothing.
  std::vector<Collider*> colliders_;
  std::vector<uintptr_t> freeTags_;
  // Tags of colliders left on bodies that withdraw disabled, until freed.
  std::vector<uintptr_t> withdrawn_;
  bool stepping_ = false;
};

}  // namespace horde
