#include "frontend/pointer_input.h"

#include <algorithm>

#include "frontend/text_editing.h"

namespace horde::frontend {

float sliderValueAt(const Slider& slider, const LogicalRect& rect, float x) {
  float lo = slider.minValue, hi = slider.maxValue;
  float t = rect.w > 0 ? (x - rect.x) / rect.w : 1.0f;
  if (!(t > 0)) return lo;  // the left end, or a rectangle that gives no place
  if (t >= 1) return hi;
  // Weighted ends rather than lo + t * (hi - lo): the difference overflows
  // for a range as wide as the float type, and neither product can. Their
  // sum may still round past an end (or overflow when both ends are huge
  // and alike), so it is held within the range.
  float v = lo * (1 - t) + hi * t;
  return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}

void PointerInput::send(InputEvent::Type type, SceneObject& target, double value) {
  InputEvent e;
  e.type = type;
  e.target = target.path();
  e.targetId = target.id();
  e.value = value;
  emit_(std::move(e));
}

void PointerInput::down(int64_t pointer, const Letterbox::Mapped& at, World& world,
                        const WorldView& view) {
  if (held_.count(pointer)) return;
  if (!world.input().multiTouch() && !held_.empty()) return;  // one finger at a time
  Held held;
  if (at.inside) {
    UiHit hit = pick(uiElements(world, view), at.point);
    held.kind = hit.kind;
    if (hit.object) held.id = hit.object->id();
    if (hit.kind == UiHit::Kind::TextField)
      text_.focus(world, *hit.object, hit.rect);
    else
      text_.blur(world);
    if (hit.kind == UiHit::Kind::Button) {
      if (pointer != kMouse) setHover(pointer, hit.object, world);  // a finger enters as it lands
      send(InputEvent::Type::Press, *hit.object);
    }
    if (hit.kind == UiHit::Kind::Slider) {
      // Starting from the current value means that touching the handle exactly where it stands
      // sends no event.
      held.lastValue = hit.object->get<Slider>()->value;
      slide(held, at.point, world, view);
    }
  }
  // Stored even when nothing was hit: the pointer still counts as held, and a finger may later
  // slide onto a button.
  held_[pointer] = held;
}

void PointerInput::move(int64_t pointer, const Letterbox::Mapped& at, World& world,
                        const WorldView& view) {
  auto it = held_.find(pointer);
  if (it == held_.end()) return;
  Held& held = it->second;
  // This comes before the check for the letterbox bars, so a slider keeps following a pointer that
  // strays into them.
  if (held.kind == UiHit::Kind::Slider) slide(held, at.point, world, view);
  // A finger sliding onto another button lets go of the one it held and
  // presses the new one, as on a game pad drawn on glass; off the buttons it
  // keeps what it holds. The mouse holds what it pressed until released.
  bool free = held.kind == UiHit::Kind::Button || held.kind == UiHit::Kind::None;
  if (pointer == kMouse || !free || !at.inside) return;
  UiHit hit = pick(uiElements(world, view), at.point);
  if (hit.kind != UiHit::Kind::Button || hit.object->id() == held.id) return;
  if (held.kind == UiHit::Kind::Button)
    if (SceneObject* o = world.resolve(held.id)) send(InputEvent::Type::Release, *o);
  held.kind = UiHit::Kind::Button;
  held.id = hit.object->id();
  setHover(pointer, hit.object, world);
  send(InputEvent::Type::Press, *hit.object);
}

void PointerInput::slide(Held& held, Vec2 at, World& world, const WorldView& view) {
  SceneObject* o = world.resolve(held.id);
  Slider* slider = o ? o->get<Slider>() : nullptr;
  if (!slider || !o->activeInHierarchy()) return;
  float value = sliderValueAt(*slider, controlRect(slider->rect, *o, view), at.x);
  if (value == held.lastValue) return;
  held.lastValue = value;
  send(InputEvent::Type::SliderValue, *o, value);
}

void PointerInput::up(int64_t pointer, World& world) {
  auto it = held_.find(pointer);
  if (it == held_.end()) return;
  // Copied before the erase, so the pointer no longer counts as held when the Release goes out.
  Held held = it->second;
  held_.erase(it);
  if (held.kind == UiHit::Kind::Button)
    if (SceneObject* o = world.resolve(held.id)) send(InputEvent::Type::Release, *o);
  if (pointer != kMouse) setHover(pointer, nullptr, world);
}

void PointerInput::hover(const Letterbox::Mapped& at, World& world, const WorldView& view) {
  SceneObject* over = nullptr;
  if (at.inside) {
    UiHit hit = pick(uiElements(world, view), at.point);
    if (hit.kind == UiHit::Kind::Button) over = hit.object;
  }
  setHover(kMouse, over, world);
}

void PointerInput::setHover(int64_t pointer, SceneObject* button, World& world) {
  ObjectId now = button ? button->id() : ObjectId{};
  ObjectId before = hovering_.count(pointer) ? hovering_[pointer] : ObjectId{};
  if (now == before) return;
  // Counts the other pointers over the same button. With two fingers on it, the first to leave
  // sends nothing and the second sends the Hover 0.
  auto others = [&](ObjectId id) {
    int n = 0;
    for (auto& [p, h] : hovering_)
      if (p != pointer && h == id) ++n;
    return n;
  };
  // A button stays hovered while any pointer is over it.
  if (before.valid() && others(before) == 0)
    if (SceneObject* o = world.resolve(before)) send(InputEvent::Type::Hover, *o, 0);
  if (now.valid() && others(now) == 0) send(InputEvent::Type::Hover, *button, 1);
  if (now.valid())
    hovering_[pointer] = now;
  else
    hovering_.erase(pointer);
}

void PointerInput::releaseAll(World& world) {
  // The keys are collected first because up erases from held_, which would break a loop over it.
  std::vector<int64_t> pointers;
  for (auto& [p, h] : held_) pointers.push_back(p);
  for (int64_t p : pointers) up(p, world);
  // Lifting the mouse leaves its hover in place, so a second pass is needed to end it.
  std::vector<int64_t> hovering;
  for (auto& [p, h] : hovering_) hovering.push_back(p);
  for (int64_t p : hovering) setHover(p, nullptr, world);
}

}  // namespace horde::frontend
