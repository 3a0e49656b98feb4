/*
 * Works out what can be pressed without a pointer by sending test points through pick, so a
 * covering panel counts just as it does for a finger. reachableButtons reduces the element list to
 * hits, which is the form nextFocus and readingOrder take and backButton searches. inPlay and
 * backButton also read the world itself, for run buttons, the time scale and behaviours that own
 * Escape. Nothing is kept between calls, so a result is only as fresh as the element list it came
 * from.
 */
#include "frontend/ui_navigation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/process_state.h"

namespace horde::frontend {
namespace {

// Names of back buttons, the likeliest first: a panel's own way out before
// the scene's way back to the menu.
constexpr const char* kBackNames[] = {"Back", "Close", "Cancel", "Done", "Menu"};

// Behaviours that answer Escape themselves; where one is live, Escape is theirs.
constexpr const char* kEscapeOwners[] = {"PauseMenu"};

// Keys of the run buttons: a scene that shows one is a level being played.
constexpr const char* kRunKeys[] = {"Left", "Right"};

// How far from `from` along y, in `step`s, a finger still lands on `object`.
float reachAlongY(const std::vector<UiElement>& elements, const SceneObject* object, Vec2 from,
                  float step) {
  // The sign of `step` gives the direction and its size the precision; the count ends the walk
  // after one screen height.
  const int steps = static_cast<int>(kLogicalHeight / std::fabs(step));
  float reached = 0;
  for (int i = 1; i <= steps; ++i) {
    float d = step * static_cast<float>(i);
    // The first miss ends the span, even if the object would be hit again further on; a miss at
    // the first step leaves 0.
    if (pick(elements, {from.x, from.y + d}).object != object) break;
    reached = d;
  }
  return reached;
}

}  // namespace

std::vector<TouchTarget> touchTargets(const std::vector<UiElement>& elements) {
  std::vector<TouchTarget> out;
  for (const UiElement& e : elements) {
    if (e.kind == UiKind::Image || e.kind == UiKind::Label) continue;
    // pick ignores `interactable`, so a disabled button has to be dropped here. The kind test must
    // come first, as it is what makes the cast valid.
    if (e.kind == UiKind::Button && !static_cast<const Button*>(e.component)->interactable)
      continue;
    if (e.kind == UiKind::Slider && isDisplaySlider(*e.object)) continue;
    Vec2 centre = e.rect.centre();
    if (pick(elements, centre).object != e.object) continue;
    constexpr float kStep = 0.5f;  // logical pixels
    // Y grows upwards, so the negative step finds pressBottom and the positive one pressTop, each
    // to within half a logical pixel.
    out.push_back({e.object, e.kind, e.rect,
                   centre.y + reachAlongY(elements, e.object, centre, -kStep),
                   centre.y + reachAlongY(elements, e.object, centre, kStep)});
  }
  return out;
}

std::vector<UiHit> reachableButtons(const std::vector<UiElement>& elements) {
  std::vector<UiHit> out;
  for (const UiElement& e : elements) {
    if (e.kind != UiKind::Button || !static_cast<const Button*>(e.component)->interactable)
      continue;
    UiHit hit = pick(elements, e.rect.centre());
    if (hit.kind == UiHit::Kind::Button && hit.object == e.object) out.push_back(hit);
  }
  return out;
}

SceneObject* nextFocus(const std::vector<UiHit>& buttons, const SceneObject* from, Vec2 direction) {
  Vec2 origin{kLogicalWidth / 2.0f, kLogicalHeight / 2.0f};
  // Stays false when `from` is null or no longer among the buttons; the direction is then ignored
  // and plain distance from the middle decides.
  bool placed = false;
  for (const UiHit& b : buttons)
    if (b.object == from) origin = b.rect.centre(), placed = true;
  SceneObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const UiHit& b : buttons) {
    if (b.object == from) continue;
    Vec2 d{b.rect.centre().x - origin.x, b.rect.centre().y - origin.y};
    // Distance along the direction, then distance to its side, which counts double. From (100,100)
    // going right, a button at (200,100) scores 100 and one at (150,140) scores 50 + 2 * 40 = 130,
    // so the straight one wins though it is farther away.
    float ahead = d.x * direction.x + d.y * direction.y;
    float aside = std::fabs(d.x * direction.y - d.y * direction.x);
    // With nothing focused yet, the button nearest the middle comes first.
    float score = placed ? ahead + 2 * aside : std::hypot(d.x, d.y);
    if (placed && ahead <= 0) continue;
    if (score < bestScore) bestScore = score, best = b.object;
  }
  return best;
}

std::vector<UiHit> readingOrder(std::vector<UiHit> buttons) {
  // Top first (y grows upwards), then rows by their first button's extent.
  std::stable_sort(buttons.begin(), buttons.end(), [](const UiHit& a, const UiHit& b) {
    return a.rect.centre().y > b.rect.centre().y;
  });
  std::vector<UiHit> out;
  for (size_t i = 0; i < buttons.size();) {
    const LogicalRect& first = buttons[i].rect;
    // The list is sorted by centre, so only the first button's lower edge needs testing. With y
    // 100 and height 40, a centre at 105 joins the row and one at 95 starts the next. `first`
    // refers into the list, so this must finish before the row is sorted by x.
    size_t end = i + 1;
    while (end < buttons.size() && buttons[end].rect.centre().y >= first.y) ++end;
    std::stable_sort(buttons.begin() + static_cast<std::ptrdiff_t>(i),
                     buttons.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const UiHit& a, const UiHit& b) { return a.rect.x < b.rect.x; });
    out.insert(out.end(), buttons.begin() + static_cast<std::ptrdiff_t>(i),
               buttons.begin() + static_cast<std::ptrdiff_t>(end));
    i = end;
  }
  return out;
}

bool inPlay(const World& world) {
  if (timeScale() == 0) return false;
  for (SceneObject* o : world.objects()) {
    const Button* b = o->get<Button>();
    if (!b || !b->interactable || !o->activeInHierarchy()) continue;
    for (const char* k : kRunKeys)
      if (std::find(b->keys.begin(), b->keys.end(), k) != b->keys.end()) return true;
  }
  return false;
}

SceneObject* backButton(const World& world, const std::vector<UiElement>& elements) {
  for (SceneObject* o : world.objects())
    for (const char* owner : kEscapeOwners)
      if (o->activeInHierarchy())
        if (auto* b = dynamic_cast<Behaviour*>(o->findComponent(owner)); b && b->isLive())
          return nullptr;
  std::vector<UiHit> buttons = reachableButtons(elements);
  // Names are the outer loop, so "Back" wins over a "Menu" drawn above it; the reverse walk then
  // takes the last drawn of equal names.
  for (const char* name : kBackNames)
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
      if (it->object->name() == name) return it->object;
  return nullptr;
}

}  // namespace horde::frontend
