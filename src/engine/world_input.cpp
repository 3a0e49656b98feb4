// Input dispatch: keys, axes, buttons, text fields, sliders and calls.
#include <algorithm>
#include <cstdio>

#include "engine/class_registry.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "engine/world_internal.h"

namespace horde {

using world_internal::withCurrent;

// Drains the queued input and carries out each event with this world as the current one. Key,
// axis, focus, pause and quit events act on the world directly; the rest are resolved to a target
// object and then to the component that handles them. A key event feeds back into the same path as
// a press or release on the buttons that declare the key. A missing target, Button, TextField or
// Slider gives a warning and nothing else.
SceneObject* World::eventTarget(const InputEvent& e) {
  if (e.targetId.valid()) return resolve(e.targetId);
  SceneObject* o = findByPath(e.target);
  // A finger lifted from a button hidden while it was held still releases it.
  if (!o && e.type == InputEvent::Type::Release) o = findByPath(e.target, false);
  return o;
}

void World::applyInput() {
  // The loop walks a local list, so events that a binding queues meanwhile cannot disturb it.
  std::vector<InputEvent> events = input_.takeQueued();
  withCurrent(this, [&] {
    for (const InputEvent& e : events) applyEvent(e);
  });
}

void World::applyEvent(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
    case T::KeyUp: {
      bool down = e.type == T::KeyDown;
      // A KeyUp for a key that is not held is dropped here as well, so no button gets a release
      // from it.
      if (down == input_.keyHeld(e.name)) return;  // repeats are not new presses
      if (down)
        input_.pressKey(e.name);
      else
        input_.releaseKey(e.name);
      // Buttons that declare this key are pressed and released by it.
      for (SceneObject* o : std::vector<SceneObject*>(buttonObjects_)) {
        Button* button = o->get<Button>();
        if (!button || !o->activeInHierarchy() ||
            std::find(button->keys.begin(), button->keys.end(), e.name) == button->keys.end())
          continue;
        // Addressed by id, so eventTarget skips the path lookup and two buttons with the same path
        // each get their own press.
        InputEvent press;
        press.type = down ? T::Press : T::Release;
        press.targetId = o->id();
        applyEvent(press);
      }
      return;
    }
    case T::Axis:
      input_.setAxis(e.name, static_cast<float>(e.value));
      return;
    case T::Focus:
      notifyFocus(e.value != 0);
      return;
    case T::Pause:
      notifyPause(e.value != 0);
      return;
    case T::Quit:
      quit();
      return;
    default:
      break;
  }
  SceneObject* target = eventTarget(e);
  if (!target) {
    warn("input: no active object \"" + e.target + "\"");
    return;
  }
  switch (e.type) {
    case T::Press:
    case T::Release:
    case T::Hover: {
      Button* b = target->get<Button>();
      if (!b) {
        warn("input: \"" + target->path() + "\" has no Button");
        return;
      }
      if (!b->interactable) return;
      if (e.type == T::Press) {
        // holders_ counts presses not yet released, so a key and a finger can hold one button
        // together: two presses make 2, and each release takes one off and runs onRelease.
        ++b->holders_;
        runBindings(b->onPress);
      } else if (e.type == T::Release) {
        // A release with no press before it runs nothing and keeps the count from dropping below
        // zero.
        if (b->holders_ == 0) return;
        --b->holders_;
        runBindings(b->onRelease);
      } else {
        // onHover runs once per entry: further entering events do nothing until a leaving one
        // (value 0) clears the flag, and leaving runs no binding.
        bool entering = e.value != 0;
        if (entering && !b->hovered_) {
          b->hovered_ = true;
          runBindings(b->onHover);
        } else if (!entering) {
          b->hovered_ = false;
        }
      }
      return;
    }
    case T::Call: {
      // Split at the last dot, so "A.B.Run" means operation "Run" of class "A.B".
      size_t dot = e.name.rfind('.');
      if (dot == std::string::npos) {
        warn("input: call \"" + e.name + "\" is not Behaviour.Operation");
        return;
      }
      const std::string cls = e.name.substr(0, dot), operation = e.name.substr(dot + 1);
      // A script's argument is read as a float; whether the operation takes it is known now.
      if (e.argument)
        if (const Component* c = target->findComponent(cls))
          if (const OperationInfo* op = c->classInfo().operation(operation);
              op && op->arg != ArgKind::None)
            if (std::string problem = operationArgumentProblem(op->arg, *e.argument);
                !problem.empty()) {
              char got[32];
              std::snprintf(got, sizeof got, "%.9g", *e.argument);
              warn("input: call " + e.name + " on \"" + target->path() + "\": " + problem +
                   ", got " + got + "; not called");
              return;
            }
      // Also reached when the component or operation was not found above, or takes no argument;
      // those cases are left to callOperation.
      callOperation(*target, cls, operation, e.argument);
      return;
    }
    case T::Type:
    case T::Backspace:
    case T::Submit:
    case T::SetText: {
      TextField* f = target->get<TextField>();
      if (!f) {
        warn("input: \"" + target->path() + "\" has no TextField");
        return;
      }
      if (e.type == T::Type) f->insert(e.text);
      if (e.type == T::SetText) f->setText(e.text);
      if (e.type == T::Backspace) f->backspace();
      if (e.type == T::Submit) runBindings(f->onSubmit);
      return;
    }
    case T::SliderValue: {
      Slider* s = target->get<Slider>();
      if (!s) {
        warn("input: \"" + target->path() + "\" has no Slider");
        return;
      }
      s->setValue(static_cast<float>(e.value));
      return;
    }
    default:
      return;
  }
}

}  // namespace horde
