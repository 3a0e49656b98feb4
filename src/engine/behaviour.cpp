// A behaviour's requests to the world it lives in.
#include "engine/behaviour.h"

#include "engine/world.h"

namespace horde {

void Behaviour::setEnabled(bool on) {
  // Setting the current value again does nothing, so the world hears only of real changes.
  if (enabled == on) return;
  // Stored before the world is told, so it finds the new value on the behaviour.
  enabled = on;
  world().behaviourEnabledChanged(*this);
}
void Behaviour::startRoutine(Routine routine) { world().startRoutine(*this, std::move(routine)); }
void Behaviour::stopRoutines() { world().stopRoutines(*this); }
SceneObject* Behaviour::copy(const ObjectRef& templateRef, Vec3 position) const {
  return world().copy(templateRef, position);
}
SceneObject* Behaviour::copyAt(const ObjectRef& templateRef, const ObjectRef& point) const {
  SceneObject* at = point.get();
  // Only the point is checked here; its position is read at the moment of the call.
  return at ? world().copy(templateRef, at->position()) : nullptr;
}
void Behaviour::destroyObject(SceneObject& target, float delaySeconds) const {
  world().destroy(target, delaySeconds);
}
void Behaviour::destroySelf(float delaySeconds) const { world().destroy(object(), delaySeconds); }

}  // namespace horde
