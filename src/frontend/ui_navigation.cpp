#include "frontend/ui_navigation.h"

#include <cmath>
#include <iterator>
#include <limits>

namespace horde::frontend {
namespace {

// Names of back buttons, the likeliest first: a panel's own way out before
// the scene's way back to the menu.
constexpr const char* kBackNames[] = {"Back", "Close", "Cancel", "Done", "Menu"};

// Behaviours that answer Escape themselves; where one is live, Escape is theirs.
constexpr const char* kEscapeOwners[] = {"PauseMenu"};

}  // namespace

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
  bool placed = false;
  for (const UiHit& b : buttons)
    if (b.object == from) origin = b.rect.centre(), placed = true;
  SceneObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const UiHit& b : buttons) {
    if (b.object == from) continue;
    Vec2 d{b.rect.centre().x - origin.x, b.rect.centre().y - origin.y};
    float ahead = d.x * direction.x + d.y * direction.y;
    float aside = std::fabs(d.x * direction.y - d.y * direction.x);
    // With nothing focused yet, the button nearest the middle comes first.
    float score = placed ? ahead + 2 * aside : std::hypot(d.x, d.y);
    if (placed && ahead <= 0) continue;
    if (score < bestScore) bestScore = score, best = b.object;
  }
  return best;
}

SceneObject* backButton(const World& world, const std::vector<UiElement>& elements) {
  for (SceneObject* o : world.objects())
    for (const char* owner : kEscapeOwners)
      if (o->activeInHierarchy())
        if (auto* b = dynamic_cast<Behaviour*>(o->findComponent(owner)); b && b->isLive())
          return nullptr;
  std::vector<UiHit> buttons = reachableButtons(elements);
  for (const char* name : kBackNames)
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
      if (it->object->name() == name) return it->object;
  return nullptr;
}

}  // namespace horde::frontend
