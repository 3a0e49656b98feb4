#include "frontend/ui_elements.h"

#include <algorithm>
#include <utility>

#include "engine/class_registry.h"
#include "game/combat/health_bars.h"
#include "game/navigation/pause_menu.h"

namespace horde::frontend {
namespace {

constexpr int kKinds = 5;
constexpr int kPauseMenu = kKinds;  // not a control: a pause menu, whose panel lies on top

// The control kind a registered class makes, kPauseMenu, or -1. A class always makes the
// same C++ type, so its kind is found once per class and each component costs
// a table look-up instead of a cast per kind.
class KindOfClass {
 public:
  int operator()(const Component& c) {
    const ClassInfo* info = &c.classInfo();
    for (const auto& [known, kind] : known_)
      if (known == info) return kind;
    int kind = dynamic_cast<const Image*>(&c)       ? static_cast<int>(UiKind::Image)
               : dynamic_cast<const Button*>(&c)    ? static_cast<int>(UiKind::Button)
               : dynamic_cast<const Slider*>(&c)    ? static_cast<int>(UiKind::Slider)
               : dynamic_cast<const TextField*>(&c) ? static_cast<int>(UiKind::TextField)
               : dynamic_cast<const Label*>(&c)     ? static_cast<int>(UiKind::Label)
               : dynamic_cast<const PauseMenu*>(&c) ? kPauseMenu
                                                    : -1;
    known_.emplace_back(info, kind);
    return kind;
  }

 private:
  std::vector<std::pair<const ClassInfo*, int>> known_;
};

const ScreenRect& rectOf(const Component& c, UiKind kind) {
  switch (kind) {
    case UiKind::Image:
      return static_cast<const Image&>(c).rect;
    case UiKind::Button:
      return static_cast<const Button&>(c).rect;
    case UiKind::Slider:
      return static_cast<const Slider&>(c).rect;
    case UiKind::TextField:
      return static_cast<const TextField&>(c).rect;
    case UiKind::Label:
      break;
  }
  return static_cast<const Label&>(c).rect;
}

// The first control of each kind on `o`, in drawing order, each into the
// world-space or the screen-space list; the panel of a pause menu on `o`
// into `panels`.
void collect(SceneObject& o, const WorldView& view, KindOfClass& kindOf,
             std::vector<UiElement>& world, std::vector<UiElement>& screen,
             std::vector<const SceneObject*>& panels) {
  Component* first[kKinds] = {};
  bool any = false;
  for (const auto& c : o.components())
    if (int kind = kindOf(*c); kind == kPauseMenu) {
      if (const SceneObject* panel = static_cast<const PauseMenu&>(*c).pauseMenu.get())
        panels.push_back(panel);
    } else if (kind >= 0 && !first[kind]) {
      first[kind] = c.get();
      any = true;
    }
  if (!any) return;
  for (int k = 0; k < kKinds; ++k) {
    if (!first[k]) continue;
    auto kind = static_cast<UiKind>(k);
    const ScreenRect& rect = rectOf(*first[k], kind);
    (rect.screenSpace ? screen : world).push_back({&o, first[k], kind, controlRect(rect, o, view)});
  }
}

// The control that handles a hit on `o`: its own or the nearest ancestor's.
UiHit handlerOf(SceneObject* o, const std::vector<UiElement>& elements) {
  for (; o; o = o->parent()) {
    UiHit hit;
    if (o->get<Button>())
      hit.kind = UiHit::Kind::Button;
    else if (o->get<Slider>() && !isDisplaySlider(*o))
      hit.kind = UiHit::Kind::Slider;
    else if (o->get<TextField>())
      hit.kind = UiHit::Kind::TextField;
    else
      continue;
    hit.object = o;
    for (const UiElement& e : elements)
      if (e.object == o && e.kind != UiKind::Image && e.kind != UiKind::Label) hit.rect = e.rect;
    return hit;
  }
  return {};
}

}  // namespace

bool isDisplaySlider(const SceneObject& o) {
  for (const auto& c : o.components())
    if (dynamic_cast<const HealthBar*>(c.get())) return true;
  return false;
}

std::vector<UiElement> uiElements(const World& world, const WorldView& view) {
  std::vector<UiElement> out, screen;
  std::vector<const SceneObject*> panels;
  KindOfClass kindOf;
  for (SceneObject* o : world.objects())
    if (o->activeInHierarchy()) collect(*o, view, kindOf, out, screen, panels);
  // A pause menu's panel, while it shows, lies over the rest of the scene:
  // a scene's own texts come after the panel its shared template brings.
  if (!panels.empty())
    std::stable_partition(screen.begin(), screen.end(), [&](const UiElement& e) {
      for (const SceneObject* o = e.object; o; o = o->parent())
        if (std::find(panels.begin(), panels.end(), o) != panels.end()) return false;
      return true;
    });
  out.insert(out.end(), screen.begin(), screen.end());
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
