// A node of the scene: name, tag, layer, active flag, placement under an
// optional parent, children, and the components the level data gave it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/handles.h"
#include "engine/vec.h"

namespace horde {

class Behaviour;
class Body;
class Collider;
class SceneObject;
namespace world_internal {
void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out);
}

// The short lists every object keeps (its components, behaviours and
// colliders) come from pools of their own, as objects and components do: a
// copy or a destruction of thousands of objects then makes no heap call
// for them, and the lists of objects made together sit together.
void* takeListBlock(std::size_t bytes);
void giveListBlock(void* block, std::size_t bytes) noexcept;
template <class T>
struct ListAllocator {
  using value_type = T;
  ListAllocator() = default;
  template <class U>
  ListAllocator(const ListAllocator<U>&) {}  // NOLINT(google-explicit-constructor): rebinding
  T* allocate(std::size_t n) { return static_cast<T*>(takeListBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { giveListBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const ListAllocator<U>&) const {
    return true;
  }
};
template <class T>
using ObjectList = std::vector<T, ListAllocator<T>>;

class alignas(64) SceneObject {
 public:
  static constexpr const char* kUntagged = "Untagged";
  // From a pool, as components are (component.h); made by the world only.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  int layer() const { return layer_; }
  void setLayer(int layer);

  // Own flag, and the effective one: an inactive ancestor makes it inactive.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return !freed_ && !isTemplate_ && activeChain(); }
  // Enables or disables the behaviours of the subtree at once.
  void setActive(bool active);

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  SceneObject* child(std::string_view name) const;
  // Re-parents; keepWorld keeps the world placement, else the local one.
  // Refused (false, with a warning) when `parent` is this object or inside
  // it: the tree would close into a ring that no walk over it leaves.
  bool setParent(SceneObject* parent, bool keepWorld);

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  float localRotation() const { return localRotation_; }  // degrees about z
  void setLocalRotation(float degrees);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  Vec3 position() const { return placement().position; }  // world
  void setPosition(Vec3 world);
  float rotation() const { return placement().rotation; }  // world, degrees about z
  void setRotation(float worldDegrees);
  Vec3 scale() const { return placement().scale; }  // world (no skew)
  // Moves by `delta` along the object's own axes.
  void translateLocal(Vec3 delta);

  template <class T>
  T* get() const {
    if constexpr (std::is_same_v<T, Body>) return body_;  // asked for every frame
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // First component made as the registered class `className`.
  Component* findComponent(std::string_view className) const;
  const ObjectList<std::unique_ptr<Component>>& components() const { return components_; }
  // The behaviours among the components, in the same order (the engine's
  // hook loops use it instead of testing every component).
  const ObjectList<Behaviour*>& behaviours() const { return behaviours_; }
  // The colliders among the components, in the same order.
  const ObjectList<Collider*>& colliders() const { return colliders_; }

  World& world() const { return *world_; }
  ObjectId id() const { return id_; }
  ObjectRef ref() const { return ObjectRef(world_, id_); }
  bool isTemplate() const { return isTemplate_; }
  bool destroyRequested() const { return destroyRequested_; }
  // Out of the physics steps until it goes (queries still see it): it or an
  // ancestor was asked to be destroyed, and a step has begun since.
  bool withdrawn() const { return withdrawn_; }
  // Internal: its components are being detached because it is freed.
  bool beingFreed() const { return beingFreed_; }
  // Contact hook bits (BehaviourHook) of its behaviours' classes.
  uint8_t contactHooks() const { return contactHooks_; }
  // "Root/Child/Leaf"; templates start with '#'.
  const std::string& path() const;
  uint64_t serial() const { return serial_; }

  // Internal: position written back from the physics body, no resync.
  void setPositionFromPhysics(Vec2 world, float worldDegrees, bool rotate);
  // Internal: its own or its nearest ancestor's Body that is in the physics
  // (the body its colliders go on); bodyChanged() when one comes or goes.
  Body* bodyAbove() const {
    if (stale_ & kStaleBody) refresh(kStaleBody);
    return bodyAbove_;
  }
  void bodyChanged() { invalidate(kStaleBody); }

 private:
  friend class World;
  friend void world_internal::collectSubtree(SceneObject&, std::vector<SceneObject*>&);
  SceneObject() = default;
  void placementChanged();

  // What an object derives from its ancestors, kept until it or an
  // ancestor changes, so reading it from a deep child walks no chain: the
  // world placement, whether every own active flag up to the root is on,
  // and the path. A bit set in `stale_` is set in the whole subtree.
  enum Stale : uint8_t {
    kStalePlacement = 1,
    kStaleActive = 2,
    kStalePath = 4,
    kStaleBody = 8,  // the nearest body (bodyAbove)
    kStaleAll = 15,
  };
  struct Placement {
    Vec3 position;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
  };
  const Placement& placement() const {
    if (stale_ & kStalePlacement) refresh(kStalePlacement);
    return placement_;
  }
  bool activeChain() const {
    if (stale_ & kStaleActive) refresh(kStaleActive);
    return activeChain_;
  }
  void refresh(uint8_t bit) const;
  void invalidate(uint8_t bits) {
    if ((stale_ & bits) == bits) return;
    if (children_.empty())
      stale_ |= bits;
    else
      invalidateSubtree(bits);
  }
  void invalidateSubtree(uint8_t bits);
  void invalidatePlacement() { invalidate(kStalePlacement); }

  // What the physics read-back and the behaviours touch every frame comes
  // first, in the object's first cache line (see alignas above).
  Body* body_ = nullptr;  // its first Body component
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vec3 localPosition_;
  float localRotation_ = 0;
  mutable uint8_t stale_ = kStaleAll;
  mutable bool activeChain_ = true;
  bool activeSelf_ = true;
  bool isTemplate_ = false;
  bool freed_ = false;  // destroyed; memory kept until the end of the batch
  bool withdrawn_ = false;
  uint8_t contactHooks_ = 0;
  bool staged_ = false;  // built but not yet started
  mutable Placement placement_;
  Vec3 localScale_{1, 1, 1};
  World* world_ = nullptr;
  ObjectId id_;
  uint64_t serial_ = 0;
  std::string name_;
  std::string tag_ = kUntagged;
  int layer_ = 0;
  bool destroyRequested_ = false;
  ObjectList<std::unique_ptr<Component>> components_;
  ObjectList<Behaviour*> behaviours_;
  ObjectList<Collider*> colliders_;
  mutable std::string path_;
  mutable Body* bodyAbove_ = nullptr;
  bool tagIndexed_ = false;  // listed in the world's tag index
  bool shrinking_ = false;   // lost children in this destruction batch
  bool hasButton_ = false;
  bool beingFreed_ = false;
  uint64_t startSeq_ = 0;  // place in the world's object order
};

// Sets the referenced object's own active flag; nothing while it is gone.
inline void setActive(const ObjectRef& ref, bool active) {
  if (SceneObject* o = ref.get()) o->setActive(active);
}

}  // namespace horde
