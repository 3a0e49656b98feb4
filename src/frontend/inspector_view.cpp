// The inspector on screen: which object is drawn at a point, where an object
// was drawn, the selection outlined and the panel of what it holds, and the
// problems of files that no longer read (--watch).
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics.h"
#include "frontend/renderer.h"

namespace horde::frontend {

std::optional<LogicalRect> Renderer::spriteRect(const SceneObject& o) {
  const Watched* w = watch_.find(o);
  if (!w || !w->sprite || w->sprite->picture.empty() || !o.activeInHierarchy()) return {};
  // As drawSprite places it, unturned.
  float ppu = view_.pixelsPerUnit();
  Vec3 scale = o.scale();
  float pw = std::fabs(w->sprite->size.x * scale.x) * ppu;
  float ph = std::fabs(w->sprite->size.y * scale.y) * ppu;
  Vec2 c = drawnCentre(o);
  return LogicalRect{c.x - pw / 2, c.y - ph / 2, pw, ph};
}

std::optional<LogicalRect> Renderer::colliderRect(const SceneObject& o) {
  Physics& physics = o.world().physics();
  std::optional<LogicalRect> out;
  for (b2Body* b = physics.native().GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      Collider* c = physics.colliderOf(f->GetUserData().pointer);
      if (!c || &c->object() != &o) continue;
      const b2AABB& box = f->GetAABB(0);
      Vec2 lo = view_.toLogical({box.lowerBound.x, box.lowerBound.y});
      Vec2 hi = view_.toLogical({box.upperBound.x, box.upperBound.y});
      LogicalRect r{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
      if (out) {
        float x1 = std::max(out->x + out->w, r.x + r.w), y1 = std::max(out->y + out->h, r.y + r.h);
        r.x = std::min(out->x, r.x);
        r.y = std::min(out->y, r.y);
        r.w = x1 - r.x;
        r.h = y1 - r.y;
      }
      out = r;
    }
  return out;
}

std::optional<LogicalRect> Renderer::drawnRect(World& world, const SceneObject& o) {
  for (const UiElement& e : uiElements(world, view_))
    if (e.object == &o) return e.rect;
  if (auto r = spriteRect(o)) return r;
  return colliderRect(o);
}

SceneObject* Renderer::objectAt(World& world, Vec2 logical) {
  std::vector<UiElement> controls = uiElements(world, view_);
  for (auto it = controls.rbegin(); it != controls.rend(); ++it)
    if (it->object->activeInHierarchy() && it->rect.contains(logical)) return it->object;
  SceneObject* best = nullptr;
  int bestOrder = 0;
  for (SceneObject* o : world.objects()) {
    std::optional<LogicalRect> r = spriteRect(*o);
    if (!r || !r->contains(logical)) continue;
    int order = watch_.find(*o)->sprite->sortingOrder;
    if (!best || order >= bestOrder) best = o, bestOrder = order;  // later ones are drawn over
  }
  if (best) return best;
  Vec2 at = view_.toWorld(logical);
  Physics& physics = world.physics();
  for (b2Body* b = physics.native().GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      if (f->TestPoint({at.x, at.y}))
        if (Collider* c = physics.colliderOf(f->GetUserData().pointer)) return &c->object();
  return nullptr;
}

int Renderer::drawInspector(World& world, const SceneObject* selected,
                            const std::vector<std::string>& lines, int scroll, float screenScale) {
  batch_.flush();
  std::optional<LogicalRect> at = selected ? drawnRect(world, *selected) : std::nullopt;
  if (at) {
    outline(*at, {0, 0, 0, 255}, 4);
    outline(*at, {255, 240, 64, 255}, 2);
  }
  // Down the right edge, or the left (under the numbers) when the selection
  // is on the right: the keys line always, then the selection's lines from `scroll`.
  constexpr float kWidth = 560;
  bool leftSide = at && at->centre().x > kLogicalWidth / 2.0f;
  float left = leftSide ? 6 : kLogicalWidth - kWidth - 6;
  float top = leftSide ? debugBottom_ - 6 : kLogicalHeight - 6;
  int size = overlayTextSize(15, screenScale);
  std::vector<std::string> shown;
  if (!lines.empty()) shown.push_back(lines.front());
  int first = std::clamp(scroll + 1, 1, std::max(1, static_cast<int>(lines.size()) - 1));
  if (first > 1) shown.push_back("... " + std::to_string(first - 1) + " lines above (PgUp)");
  auto from =
      static_cast<std::ptrdiff_t>(std::min<size_t>(static_cast<size_t>(first), lines.size()));
  shown.insert(shown.end(), lines.begin() + from, lines.end());
  // Room kept at the bottom for the line that says more follow (a line of text is some 1.4 sizes).
  float reserve = static_cast<float>(size) * 1.6f + 6;
  int drawn = drawTextLines(shown, left, top, reserve, kWidth, size, {255, 255, 255, 255},
                            {10, 14, 30, 215}, true);
  if (drawn < static_cast<int>(shown.size())) {
    std::vector<std::string> more{"... " + std::to_string(shown.size() - drawn) +
                                  " lines below (PgDn)"};
    drawTextLines(more, left, reserve - 2, 0, kWidth, size, {255, 240, 64, 255}, {10, 14, 30, 215},
                  true);
  }
  batch_.flush();
  return drawn;
}

void Renderer::drawProblems(const std::vector<std::string>& lines, float screenScale) {
  if (lines.empty()) return;
  std::vector<std::string> shown{"A file no longer reads: the last version that did plays on."};
  shown.insert(shown.end(), lines.begin(), lines.end());
  int size = overlayTextSize(18, screenScale);
  // Measured first, so the strips stand at the bottom of the screen.
  float k = textScale();
  TextStyle style;
  style.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * k)));
  style.wrapWidth = static_cast<int>((kLogicalWidth - 40) * k);
  float height = 0;
  for (const std::string& line : shown) {
    TextTexture t = fonts_.render(r_, line, style);
    height += static_cast<float>(t.height) / k + 2;
    if (t.texture) SDL_DestroyTexture(t.texture);
  }
  float top = std::min(static_cast<float>(kLogicalHeight), height + 12);
  drawTextLines(shown, 12, top, 0, kLogicalWidth - 24, size, {255, 236, 236, 255},
                {120, 16, 24, 230}, true);
  batch_.flush();
}

}  // namespace horde::frontend
