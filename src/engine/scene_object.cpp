/*
 * Maintains the object tree and the values cached from it: world placement, the active chain, the
 * nearest body above and the path. Changes write local values and mark the object stale, and
 * refresh() later recomputes a cached value from the highest stale ancestor down. Both rest on one
 * rule: when an object is stale for a bit, its whole subtree is too. Tag, active and placement
 * changes are also passed to the world. The pools here supply the memory for objects, components
 * and lists.
 */
#include "engine/scene_object.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/block_pool.h"
#include "engine/class_registry.h"
#include "engine/physics.h"
#include "engine/world.h"

namespace horde {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Vec2 rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * kDegToRad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

namespace {
// The pools are allocated once and never deleted, so blocks given back during process exit still
// find them.
SizedPools& componentPool() {
  static SizedPools* p = new SizedPools;
  return *p;
}
SizedPools& objectPool() {
  static SizedPools* p = new SizedPools(alignof(SceneObject));
  return *p;
}
SizedPools& listPool() {
  static SizedPools* p = new SizedPools;
  return *p;
}
}  // namespace

void* takeListBlock(std::size_t bytes) { return listPool().take(bytes); }
void giveListBlock(void* block, std::size_t bytes) noexcept { listPool().give(block, bytes); }

void* Component::operator new(std::size_t size) { return componentPool().take(size); }
// The size must match the one taken. When a derived component is deleted through a base pointer,
// only a virtual destructor makes the language pass the derived size.
void Component::operator delete(void* block, std::size_t size) noexcept {
  componentPool().give(block, size);
}
void* SceneObject::operator new(std::size_t size) { return objectPool().take(size); }
void SceneObject::operator delete(void* block, std::size_t size) noexcept {
  objectPool().give(block, size);
}

const std::string& Component::className() const { return class_->name; }

void SceneObject::setLayer(int layer) {
  layer_ = layer;
  // Query filters read the layer from the object, nothing to resync.
}

void SceneObject::setName(std::string name) {
  name_ = std::move(name);
  invalidate(kStalePath);
}

void SceneObject::setActive(bool active) { world_->setActive(*this, active); }

void SceneObject::setTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::exchange(tag_, std::move(tag));
  // The world gets the old tag as an argument because tag_ already holds the new one.
  if (tagIndexed_) world_->tagChanged(*this, old);
}

SceneObject* SceneObject::child(std::string_view name) const {
  // Looks at direct children only, in child order, passing over freed ones.
  for (SceneObject* c : children_)
    if (c->name_ == name && !c->freed_) return c;
  return nullptr;
}

bool SceneObject::setParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) return true;
  // Refuses a parent that is this object or lies below it; the resulting cycle would leave upward
  // walks like this one without an end.
  for (const SceneObject* up = parent; up; up = up->parent_)
    if (up == this) {
      world_->warn("\"" + path() + "\" cannot be put under \"" + parent->path() + "\": that is " +
                   (parent == this ? "itself" : "inside it"));
      return false;
    }
  SceneObject* oldParent = parent_;
  // Read before the links change, since afterwards these would be computed from the new parent.
  bool wasActive = activeInHierarchy();
  Vec3 worldPos = position();
  float worldRot = rotation();
  Vec3 worldScale = scale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  invalidate(kStaleAll);
  if (keepWorld) {
    // A world scale of 6 under a parent scale of 2 becomes a local 3. A parent axis of 0 gives 0,
    // so that axis does not keep its world value. setPosition() comes last because it reports the
    // finished placement.
    Vec3 ps = parent_ ? parent_->scale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    localRotation_ = worldRot - (parent_ ? parent_->rotation() : 0.0f);
    setPosition(worldPos);
  } else {
    placementChanged();
  }
  world_->activeMaybeChanged(*this, wasActive);
  // Old and new parent are told last, so their components see the final child list and placement.
  for (SceneObject* p : {oldParent, parent_})
    if (p)
      for (auto& c : p->components_)
        if (c->attached_) c->onChildrenChanged();
  return true;
}

void SceneObject::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  placementChanged();
}
void SceneObject::setLocalRotation(float degrees) {
  localRotation_ = degrees;
  placementChanged();
}
void SceneObject::setLocalScale(Vec3 s) {
  localScale_ = s;
  placementChanged();
}

// Takes exactly one bit: the branches compare with ==, so a combination would fall through to the
// path case.
void SceneObject::refresh(uint8_t bit) const {
  // From the highest stale ancestor down, each from its parent. A chain is
  // most often one or two objects long: then it needs no heap block.
  constexpr size_t kShort = 16;
  std::array<const SceneObject*, kShort> shortChain;
  std::vector<const SceneObject*> longChain;
  size_t n = 0;
  for (const SceneObject* o = this; o && (o->stale_ & bit); o = o->parent_, ++n) {
    if (n < kShort) {
      shortChain[n] = o;
    } else {
      // On the 17th object the first 16 are copied over, so longChain holds the whole chain.
      if (longChain.empty()) longChain.assign(shortChain.begin(), shortChain.end());
      longChain.push_back(o);
    }
  }
  const SceneObject* const* chain = n <= kShort ? shortChain.data() : longChain.data();
  for (size_t k = n; k-- > 0;) {
    const SceneObject& o = *chain[k];
    const SceneObject* up = o.parent_;
    if (bit == kStalePlacement) {
      Placement& p = o.placement_;
      if (!up) {
        p = {o.localPosition_, o.localRotation_, o.localScale_};
      } else {
        const Placement& pp = up->placement_;
        Vec3 ps = pp.scale;
        // Scale, then rotate, then offset: with the parent at (10, 0), turned 90 degrees and
        // scaled by 2, local (3, 0) becomes (6, 0), then (0, 6), then world (10, 6).
        Vec2 scaled{o.localPosition_.x * ps.x, o.localPosition_.y * ps.y};
        Vec2 r = rotate(scaled, pp.rotation);
        p.position = {pp.position.x + r.x, pp.position.y + r.y,
                      pp.position.z + o.localPosition_.z * ps.z};
        p.rotation = pp.rotation + o.localRotation_;
        p.scale = {ps.x * o.localScale_.x, ps.y * o.localScale_.y, ps.z * o.localScale_.z};
      }
    } else if (bit == kStaleActive) {
      o.activeChain_ = o.activeSelf_ && (!up || up->activeChain_);
    } else if (bit == kStaleBody) {
      // An object's own body counts only while it has a native one; otherwise the parent's answer
      // is inherited.
      o.bodyAbove_ = o.body_ && o.body_->native() ? o.body_ : up ? up->bodyAbove_ : nullptr;
    } else {
      if (up) {
        o.path_.clear();
        o.path_.reserve(up->path_.size() + 1 + o.name_.size());
        o.path_.append(up->path_).append("/").append(o.name_);
      } else {
        o.path_ = o.isTemplate_ ? "#" + o.name_ : o.name_;
      }
    }
    o.stale_ &= static_cast<uint8_t>(~bit);
  }
}

void SceneObject::invalidateSubtree(uint8_t bits) {
  std::vector<std::pair<SceneObject*, uint8_t>> stack{{this, bits}};
  while (!stack.empty()) {
    auto [o, b] = stack.back();
    stack.pop_back();
    // Only bits that are newly stale travel down; where a bit was already set, the subtree below
    // has it as well.
    uint8_t fresh = b & static_cast<uint8_t>(~o->stale_);
    if (!fresh) continue;
    o->stale_ |= fresh;
    for (SceneObject* c : o->children_) stack.push_back({c, fresh});
  }
}

void SceneObject::setPosition(Vec3 world) {
  if (!parent_) {
    localPosition_ = world;
  } else {
    Vec3 pp = parent_->position();
    Vec3 ps = parent_->scale();
    // Undoes refresh() in reverse order: world (10, 6) under that parent at (10, 0) gives offset
    // (0, 6), turned back to (6, 0), divided to local (3, 0).
    Vec2 d = rotate({world.x - pp.x, world.y - pp.y}, -parent_->rotation());
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localPosition_ = {div(d.x, ps.x), div(d.y, ps.y), div(world.z - pp.z, ps.z)};
  }
  placementChanged();
}

void SceneObject::setRotation(float worldDegrees) {
  localRotation_ = worldDegrees - (parent_ ? parent_->rotation() : 0.0f);
  placementChanged();
}

void SceneObject::translateLocal(Vec3 delta) {
  // The delta follows the object's world rotation but not its scale, so its length is in world
  // units.
  Vec2 r = rotate({delta.x, delta.y}, rotation());
  Vec3 p = position();
  setPosition({p.x + r.x, p.y + r.y, p.z + delta.z});
}

// Local z is left alone, and so is the rotation unless `rotate` is set. That parameter hides the
// helper function, hence horde::rotate below.
void SceneObject::setPositionFromPhysics(Vec2 world, float worldDegrees, bool rotate) {
  if (!parent_) {
    localPosition_.x = world.x;
    localPosition_.y = world.y;
    if (rotate) localRotation_ = worldDegrees;
  } else {
    Vec3 pp = parent_->position();
    Vec3 ps = parent_->scale();
    Vec2 d = horde::rotate({world.x - pp.x, world.y - pp.y}, -parent_->rotation());
    localPosition_.x = ps.x == 0 ? 0 : d.x / ps.x;
    localPosition_.y = ps.y == 0 ? 0 : d.y / ps.y;
    if (rotate) localRotation_ = worldDegrees - parent_->rotation();
  }
  invalidatePlacement();
  // Children with colliders of their own static bodies would lag; they are
  // attached to this body instead, so nothing else to move.
  if (!children_.empty() && world_) world_->placementChanged(*this, true);
}

Component* SceneObject::findComponent(std::string_view className) const {
  for (auto& c : components_)
    if (c->className() == className) return c.get();
  return nullptr;
}

const std::string& SceneObject::path() const {
  if (stale_ & kStalePath) refresh(kStalePath);
  return path_;
}

void SceneObject::placementChanged() {
  // Marked stale first, so a placement the world reads during the call is the new one.
  invalidatePlacement();
  if (world_) world_->placementChanged(*this, false);
}

}  // namespace horde
