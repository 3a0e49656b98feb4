// Base of everything attached to a scene object: behaviours and the built-in
// components (physics body, colliders, UI controls, audio source, camera).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace horde {

class SceneObject;
class World;
struct ClassInfo;

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *object_; }
  // Kept beside the object: behaviours ask for it far more often than for
  // anything else of their object.
  World& world() const { return *world_; }
  // The registered class this component was made as (one C++ class may serve
  // several registered names, e.g. a family of rows).
  const ClassInfo& classInfo() const { return *class_; }
  const std::string& className() const;
  uint32_t slot() const { return slot_; }

  // Components come from pools by size (block_pool.h): a scene's thousands
  // of them sit side by side in the order they were made.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

 protected:
  // Built-in components hook the engine here; behaviours use the lifecycle.
  // Runs once, when the object is first active in the scene.
  virtual void onAttach() {}
  // Runs when the object's active-in-hierarchy state changes after attach.
  virtual void onLiveChanged(bool /*live*/) {}
  // Runs when the object is destroyed (after behaviours were disabled).
  virtual void onDetach() {}
  // Runs after the object (or an ancestor) was moved by placement setters.
  virtual void onPlacementChanged() {}
  // Runs after a child was placed under the object, or taken from it, by
  // SceneObject::setParent (layouts re-arrange here).
  virtual void onChildrenChanged() {}

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  World* world_ = nullptr;
  const ClassInfo* class_ = nullptr;
  uint32_t slot_ = 0;
  bool attached_ = false;
};

}  // namespace horde
