// References between scene objects and components. A handle never dangles:
// once its target is destroyed it looks up as empty (nullptr).
#pragma once

#include <cstdint>

namespace horde {

class World;
class SceneObject;
class Component;

// Slot index plus generation; a reused slot has a new generation.
struct ObjectId {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool valid() const { return index != UINT32_MAX; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

// A reference to a scene object or a template (designer field kinds Object
// and Template share this type).
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(World* world, ObjectId id) : world_(world), id_(id) {}
  ObjectRef(SceneObject* object);  // NOLINT: a raw pointer turns into a safe handle

  SceneObject* get() const;
  SceneObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool isSet() const { return id_.valid(); }
  ObjectId id() const { return id_; }
  World* world() const { return world_; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }

 private:
  World* world_ = nullptr;
  ObjectId id_;
};

// Untyped reference to a component: its object plus its position among the
// object's components (components are never removed from a living object).
class AnyComponentRef {
 public:
  AnyComponentRef() = default;
  AnyComponentRef(ObjectRef object, uint32_t slot) : object_(object), slot_(slot) {}
  explicit AnyComponentRef(Component* component);

  Component* getAny() const;
  ObjectRef object() const { return object_; }
  uint32_t slot() const { return slot_; }
  bool isSet() const { return object_.isSet(); }

 protected:
  // The typed view's last cast: `component` seen as the type of `castTag`.
  // A live object keeps its components, so while the look-up (generation
  // checked) finds the same component, the cast stands.
  template <class T>
  static constexpr char kCastTag = 0;
  mutable Component* castFrom_ = nullptr;
  mutable const char* castTag_ = nullptr;
  mutable void* castTo_ = nullptr;

 private:
  ObjectRef object_;
  uint32_t slot_ = 0;
};

// Typed view; same layout as AnyComponentRef.
template <class T>
class ComponentRef : public AnyComponentRef {
 public:
  using AnyComponentRef::AnyComponentRef;
  ComponentRef(const AnyComponentRef& any) : AnyComponentRef(any) {}
  T* get() const {
    Component* c = getAny();
    if (!c) return nullptr;
    if (c != castFrom_ || castTag_ != &kCastTag<T>) {
      castFrom_ = c;
      castTag_ = &kCastTag<T>;
      castTo_ = dynamic_cast<T*>(c);
    }
    return static_cast<T*>(castTo_);
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
};

}  // namespace horde
