// A digest of what a frame of the world would show: the view, every sprite
// drawn (where, how large, turned, tinted, which frame of its picture, how
// flashed, blinked out before it expires), every control with its state, and whether an effect is
// on the move. Two frames with the same digest draw the same picture, so the window can leave the
// last one on screen (a still menu costs next to nothing).
#include <cstring>

#include "frontend/animator.h"
#include "frontend/renderer.h"

namespace horde::frontend {
namespace {

// FNV-1a, 64 bits.
class Digest {
 public:
  void bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& value) {
    bytes(&value, sizeof value);
  }
  void add(const std::string& s) {
    add(s.size());
    bytes(s.data(), s.size());
  }
  void add(Rgba c) { add(uint32_t{c.r} << 24 | uint32_t{c.g} << 16 | uint32_t{c.b} << 8 | c.a); }
  void add(const LogicalRect& r) {
    add(r.x);
    add(r.y);
    add(r.w);
    add(r.h);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

}  // namespace

uint64_t Renderer::digest(World& world) {
  observe(world);
  Digest d;
  double now = watch_.now();
  const SceneDressing& scene = sprites_.dressing().sceneOf(watch_.sceneName());
  // Particles, flashes, a shake or falling snow: the next frame differs.
  if (effects_.moving(now) || scene.weather == "snow") d.add(now);
  d.add(watch_.sceneName());
  WorldView view = WorldView::of(world);
  d.add(view.centre().x);
  d.add(view.centre().y);
  d.add(view.pixelsPerUnit());
  for (SceneObject* o : world.objects())  // the colour behind a scene without a sky
    if (const Camera* c = o->get<Camera>(); c && o->activeInHierarchy()) {
      d.add(rgbaOf(c->background));
      break;
    }
  for (SceneObject* o : world.objects()) {
    const Watched* w = watch_.find(*o);
    if (!w || !w->sprite || w->sprite->picture.empty() || !o->activeInHierarchy()) continue;
    const Look* look = w->look;
    const std::string& name =
        look && !look->picture.empty() ? look->picture : w->sprite->picture.name;
    const SpriteTexture* tex = sprites_.lookup(name);
    if (!tex) continue;
    d.add(o->id().index);
    d.add(name);
    d.add(o->position());
    d.add(o->rotation());
    d.add(o->scale());
    d.add(w->sprite->size);
    d.add(w->sprite->sortingOrder);
    d.add(w->sprite->flipX);
    d.add(rgbaOf(w->sprite->color));
    d.add(effects_.hitFlash(*w, now));
    d.add(Effects::shownWhileExpiring(*w, now));
    if (tex->tile.x <= 0 || tex->tile.y <= 0) {
      Pose pose = poseOf(*tex, *w, now);
      d.add(pose.frame);
      d.add(pose.mirrored);
      d.add(pose.lift);
    }
  }
  for (const UiElement& e : uiElements(world, view)) {
    d.add(e.kind);
    d.add(e.object->id().index);
    d.add(e.rect);
    switch (e.kind) {
      case UiKind::Image: {
        const auto& i = *static_cast<const Image*>(e.component);
        d.add(i.picture.name);
        d.add(rgbaOf(i.color));
        break;
      }
      case UiKind::Button: {
        const auto& b = *static_cast<const Button*>(e.component);
        d.add(b.picture.name);
        d.add(rgbaOf(b.color));
        d.add(b.interactable);
        d.add(b.pressed());
        d.add(b.hovered());
        break;
      }
      case UiKind::Slider:
        d.add(static_cast<const Slider*>(e.component)->fill());
        break;
      case UiKind::TextField: {
        const auto& f = *static_cast<const TextField*>(e.component);
        d.add(f.text);
        d.add(f.placeholder);
        d.add(f.focused);
        break;
      }
      case UiKind::Label: {
        const auto& l = *static_cast<const Label*>(e.component);
        d.add(l.text);
        d.add(l.fontSize);
        d.add(rgbaOf(l.color));
        d.add(l.align);
        break;
      }
    }
  }
  return d.value();
}

}  // namespace horde::frontend
