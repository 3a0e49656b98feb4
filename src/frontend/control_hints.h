// Drawn over the controls after the frame: a green frame and tick on the
// button of each setting's choice in force, the game pad's focus ring around
// the focused button and, on the desktop, each button's key (the first it
// declares, as "Space", "J", "Enter") in its top-right corner, so the keys
// are learnt from the buttons. Only buttons that a finger could press at
// their centre get a hint: none shows through a panel.
#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "frontend/fonts.h"
#include "frontend/text_cache.h"
#include "frontend/ui_elements.h"

namespace horde::frontend {

// Whether Escape presses the button: it is `back` (what Escape backs out
// through, ui_navigation's backButton) or it pauses or resumes a level; it
// shows "Esc" as its key when it declares none.
bool takesEscape(const Button& button, const SceneObject* back);

// Whether the button stands for the choice in force of a setting it sets
// (the language in use, the background chosen), which is drawn marked.
bool isChosen(const Button& button);

// The short name of a key shown on a button; empty for no keys.
std::string keyHint(const std::vector<std::string>& keys);

class ControlHints {
 public:
  ControlHints(SDL_Renderer* renderer, Fonts& fonts);

  // Draws into the current render target.
  void draw(World& world, const WorldView& view, const SceneObject* focus, bool keyHints);

 private:
  SDL_Renderer* r_;
  TextCache<TextTexture> text_;
};

}  // namespace horde::frontend
