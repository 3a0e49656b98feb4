// A behaviour: game logic attached to a scene object, driven by the engine.
//
// Lifecycle, in the order the engine calls it:
//   onCreate       once, when the object is first active (scene load or copy)
//   onEnable       right after onCreate, and each time it becomes active again
//   onFirstFrame   once, before its first onFrame or onPhysicsStep
//   onPhysicsStep  every fixed physics step of 0.02 s game time, before the step
//   onTriggerBegin / onTriggerStay / onCollisionBegin / onCollisionStay
//                  after each physics step, with the other collider
//   onFrame        every frame
//   onDisable      when deactivated, destroyed, on scene unload and shutdown
//   onFocus / onPause   application focus and pause notifications
// Do not free anything: ask the world to destroy objects. An object asked
// to be destroyed still takes part in the rest of the physics step it was
// asked in (its contacts), in no later step, and is freed at the end of the
// frame; lookups and queries see it until then.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/vec.h"

namespace horde {

class Collider;
class ObjectRef;

class Behaviour : public Component {
 public:
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onFirstFrame() {}
  virtual void onFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onTriggerBegin(Collider& /*other*/) {}
  virtual void onTriggerStay(Collider& /*other*/) {}
  virtual void onCollisionBegin(Collider& /*other*/) {}
  virtual void onCollisionStay(Collider& /*other*/) {}
  virtual void onDisable() {}
  virtual void onFocus(bool /*hasFocus*/) {}
  virtual void onPause(bool /*paused*/) {}

  // Designer field "enabled": a disabled behaviour gets no hooks but onCreate.
  bool enabled = true;
  void setEnabled(bool on);
  // Enabled, and its object active in the scene: it receives hooks.
  bool isLive() const { return live_; }
  // Its onFirstFrame has run.
  bool firstFrameDone() const { return firstFrameDone_; }

 protected:
  // Starts a routine; its first step runs now. It stops when the object is
  // deactivated or destroyed.
  void startRoutine(Routine routine);
  void stopRoutines();
  // Component of class T on this behaviour's own object.
  template <class T>
  T* find() const;
  // Copy of a template at a world position, identity rotation, no parent.
  SceneObject* copy(const ObjectRef& templateRef, Vec3 position) const;
  // The same at the world position of `point`; nothing while `point` is gone.
  SceneObject* copyAt(const ObjectRef& templateRef, const ObjectRef& point) const;
  void destroyObject(SceneObject& target, float delaySeconds = 0) const;
  void destroySelf(float delaySeconds = 0) const;

 private:
  friend class World;
  bool created_ = false;
  bool live_ = false;
  bool firstFrameDone_ = false;
  bool firstFrameQueued_ = false;
  bool withdrawn_ = false;  // its object is to be destroyed: no more physics steps
  // Its routines as (slot, serial) in the world's table; an entry whose
  // serial no longer matches has ended.
  std::vector<std::pair<uint32_t, uint64_t>> routines_;
};

}  // namespace horde

#include "engine/scene_object.h"

namespace horde {
template <class T>
T* Behaviour::find() const {
  return object().get<T>();
}
}  // namespace horde
