// Handles: object and component references resolved through the world.
#include "engine/handles.h"

#include "engine/world.h"

namespace horde {

// A null object gives an unset handle: no world and an invalid id, so get() returns nullptr.
ObjectRef::ObjectRef(SceneObject* object)
    : world_(object ? &object->world() : nullptr), id_(object ? object->id() : ObjectId{}) {}

SceneObject* ObjectRef::get() const { return world_ ? world_->resolve(id_) : nullptr; }

AnyComponentRef::AnyComponentRef(Component* component)
    : object_(component ? ObjectRef(&component->object()) : ObjectRef()),
      slot_(component ? component->slot() : 0) {}

Component* AnyComponentRef::getAny() const {
  SceneObject* o = object_.get();
  // The slot is checked against the current list, so a slot beyond it gives nullptr, as a
  // destroyed object does.
  if (!o || slot_ >= o->components().size()) return nullptr;
  return o->components()[slot_].get();
}

}  // namespace horde
