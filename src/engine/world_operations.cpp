// Operations of behaviours called by name, and button bindings.
#include "engine/world.h"
#include "engine/world_internal.h"

namespace horde {

using world_internal::withCurrent;

// Turns a class name and an operation name into a call on one object, with a warning and false
// when a name is not found. Show, hide and the like are handled on the object itself, the rest
// through the class information of the component. runBindings feeds a button's or text field's
// bindings through the same path.
bool World::callOperation(SceneObject& target, const std::string& className,
                          const std::string& operation, std::optional<double> argument) {
  if (className == kObjectOperations) {
    // Every object can be shown and hidden by a button, without a behaviour.
    if (isObjectOperation(operation)) {
      // An operation that is none of the three named takes its state from the argument: 0 hides,
      // while another number or no argument shows.
      bool on = operation == "Show"     ? true
                : operation == "Hide"   ? false
                : operation == "Toggle" ? !target.activeSelf()
                                        : argument.value_or(1) != 0;
      setActive(target, on);
      return true;
    }
    warn("SceneObject has no operation \"" + operation + "\"");
    return false;
  }
  Component* c = target.findComponent(className);
  if (!c) {
    warn("no " + className + " on \"" + target.path() + "\" for operation " + operation);
    return false;
  }
  const OperationInfo* op = c->classInfo().operation(operation);
  if (!op) {
    warn(className + " has no operation \"" + operation + "\"");
    return false;
  }
  // Here a missing argument becomes 0, unlike the 1 used for object operations above.
  withCurrent(this, [&] { op->call(*c, argument.value_or(0)); });
  return true;
}

void World::runBindings(const Bindings& bindings) {
  // Works on a copy, since an operation may change the list it was started from.
  Bindings copy = bindings;
  for (const Binding& b : copy) {
    SceneObject* target = b.target.get();
    if (!target) continue;
    callOperation(*target, b.behaviour, b.operation, b.argument);
  }
}

}  // namespace horde
