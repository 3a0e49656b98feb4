/*
 * Keeps one focused button by its object id and turns moves and presses made without a pointer
 * into Press and Release events. The reachable buttons are worked out afresh on each call that
 * needs them, so a focus that was covered or destroyed is dropped when next looked up. What each
 * holder presses is kept apart from the focus, so the focus may move while a button is held down.
 */
#include "frontend/focus_ring.h"

#include <algorithm>

#include "frontend/ui_navigation.h"

namespace horde::frontend {

SceneObject* FocusRing::focused(World& world, const WorldView& view) {
  if (!focus_.valid()) return nullptr;
  for (const UiHit& b : reachableButtons(uiElements(world, view)))
    if (b.object->id() == focus_) return b.object;
  focus_ = {};  // hidden, covered or gone
  return nullptr;
}

void FocusRing::move(Vec2 direction, World& world, const WorldView& view) {
  std::vector<UiHit> buttons = reachableButtons(uiElements(world, view));
  if (SceneObject* next = nextFocus(buttons, focused(world, view), direction)) focus_ = next->id();
}

void FocusRing::step(bool forward, World& world, const WorldView& view) {
  std::vector<UiHit> buttons = readingOrder(reachableButtons(uiElements(world, view)));
  if (buttons.empty()) return;
  SceneObject* from = focused(world, view);
  auto at = std::find_if(buttons.begin(), buttons.end(),
                         [&](const UiHit& b) { return b.object == from; });
  size_t n = buttons.size(), i;
  // With no focus, `from` matches no button, and stepping starts at the first or the last. Going
  // back adds n - 1 because the index is unsigned: of 4 buttons, from 0, (0 + 3) % 4 = 3.
  if (at == buttons.end())
    i = forward ? 0 : n - 1;
  else
    i = (static_cast<size_t>(at - buttons.begin()) + (forward ? 1 : n - 1)) % n;
  focus_ = buttons[i].object->id();
}

void FocusRing::press(int holder, World& world, const WorldView& view) {
  SceneObject* target = focused(world, view);
  if (!target) {  // the first press shows where the focus is
    move({0, 0}, world, view);
    return;
  }
  // held_ has one entry for each holder, so the old button gets its Release before the entry is
  // overwritten.
  release(holder, world);
  held_[holder] = target->id();
  InputEvent e;
  e.type = InputEvent::Type::Press;
  e.target = target->path();
  e.targetId = target->id();
  emit_(std::move(e));
}

void FocusRing::release(int holder, World& world) {
  auto it = held_.find(holder);
  if (it == held_.end()) return;
  // A button destroyed while held gets no Release, but its entry is still erased.
  if (SceneObject* o = world.resolve(it->second)) {
    InputEvent e;
    e.type = InputEvent::Type::Release;
    e.target = o->path();
    e.targetId = o->id();
    emit_(std::move(e));
  }
  held_.erase(it);
}

}  // namespace horde::frontend
