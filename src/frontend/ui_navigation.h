// Reaching on-screen buttons without a pointer: the buttons a finger could
// press now, moving a focus between them by direction (a game pad's d-pad),
// and the back button of what is shown (Escape, the pad's B).
#pragma once

#include <vector>

#include "frontend/ui_elements.h"

namespace horde::frontend {

// Interactable buttons that a finger at their centre would press (not
// hidden under a panel), in drawing order.
std::vector<UiHit> reachableButtons(const std::vector<UiElement>& elements);

// A control a finger can work now (an interactable button, a slider that is
// not a health bar, a text field) that a finger at its centre reaches, with
// the span of logical y (bottom, top) through its centre that reaches it: a
// finger's target as pressed, to hold beside the rectangle drawn.
struct TouchTarget {
  SceneObject* object = nullptr;
  UiKind kind = UiKind::Button;
  LogicalRect rect;
  float pressBottom = 0, pressTop = 0;
};
std::vector<TouchTarget> touchTargets(const std::vector<UiElement>& elements);

// From the button `from` (none: the middle of the screen) the nearest one
// in `direction` (x right, y up), favouring those straight ahead; nullptr
// when there is none that way.
SceneObject* nextFocus(const std::vector<UiHit>& buttons, const SceneObject* from, Vec2 direction);

// The buttons in reading order: rows from the top of the screen, each row
// from the left; a button whose centre lies within the first of a row's
// height belongs to that row.
std::vector<UiHit> readingOrder(std::vector<UiHit> buttons);

// Whether the world is played: it shows its run buttons (those that declare
// "Left" or "Right") and is not paused. There the pad and the keys drive the
// game; elsewhere (menus, pause) they move the focus between the buttons.
bool inPlay(const World& world);

// The button that goes back from what is shown: among the reachable buttons
// named "Back", "Close", "Cancel", "Done" or "Menu", the first name of that
// list, topmost when several share it. nullptr where the scene's own pause
// menu takes Escape (a level), or no such button is shown.
SceneObject* backButton(const World& world, const std::vector<UiElement>& elements);

}  // namespace horde::frontend
