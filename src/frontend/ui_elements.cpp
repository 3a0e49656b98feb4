/*
 * Lists the active controls of a world in drawing order and finds what a point hits by walking
 * that list backwards. The order made by uiElements() and collect() is therefore also the hit
 * priority in pick(). Entries hold plain pointers and computed rectangles, so a list serves only
 * while its objects live and stay put.
 */
#include "frontend/ui_elements.h"

namespace horde::frontend {
namespace {

// Called once per pass for each object; `screenSpace` selects which of its controls join this
// pass.
void collect(SceneObject& o, const WorldView& view, bool screenSpace, std::vector<UiElement>& out) {
  auto add = [&](Component* c, UiKind kind, const ScreenRect& rect) {
    if (c && rect.screenSpace == screenSpace)
      out.push_back({&o, c, kind, controlRect(rect, o, view)});
  };
  if (auto* c = o.get<Image>()) add(c, UiKind::Image, c->rect);
  if (auto* c = o.get<Button>()) add(c, UiKind::Button, c->rect);
  if (auto* c = o.get<Slider>()) add(c, UiKind::Slider, c->rect);
  if (auto* c = o.get<TextField>()) add(c, UiKind::TextField, c->rect);
  if (auto* c = o.get<Label>()) add(c, UiKind::Label, c->rect);
}

// The control that handles a hit on `o`: its own or the nearest ancestor's.
UiHit handlerOf(SceneObject* o, const std::vector<UiElement>& elements) {
  // Whether a button is interactable isn't looked at, so a disabled one still takes the hit.
  for (; o; o = o->parent()) {
    UiHit hit;
    if (o->get<Button>())
      hit.kind = UiHit::Kind::Button;
    else if (o->get<Slider>())
      hit.kind = UiHit::Kind::Slider;
    else if (o->get<TextField>())
      hit.kind = UiHit::Kind::TextField;
    else
      continue;
    hit.object = o;
    // The rectangle is the control's own, even when its icon or caption was hit.
    for (const UiElement& e : elements)
      if (e.object == o && e.kind != UiKind::Image && e.kind != UiKind::Label) hit.rect = e.rect;
    return hit;
  }
  return {};
}

}  // namespace

std::vector<UiElement> uiElements(const World& world, const WorldView& view) {
  std::vector<UiElement> out;
  std::vector<SceneObject*> objects = world.objects();
  for (bool screenSpace : {false, true})
    for (SceneObject* o : objects)
      if (o->activeInHierarchy()) collect(*o, view, screenSpace, out);
  return out;
}

UiHit pick(const std::vector<UiElement>& elements, Vec2 logical) {
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->rect.contains(logical)) continue;
    UiHit hit = handlerOf(it->object, elements);
    if (hit.kind != UiHit::Kind::None) return hit;
    // With a label and a picture on one object and no control above, the label is passed over and
    // the picture then blocks.
    if (it->kind == UiKind::Image) return {UiHit::Kind::Blocked, it->object, it->rect};
  }
  return {};
}

}  // namespace horde::frontend
