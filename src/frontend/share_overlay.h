// What the window draws over the game for saving and replaying runs: the
// pause panel's save button (share_button.h), the replay bar (replay.h)
// and a short notice once a run is saved. Presentation only.
#pragma once

#include <SDL2/SDL.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "frontend/fonts.h"
#include "frontend/letterbox.h"
#include "frontend/replay.h"

namespace horde::frontend {

struct ShareView {
  const Replay* replay = nullptr;  // the bar, while replaying
  uint64_t frame = 0;
  std::optional<LogicalRect> button;  // the pause panel's save button, while shown
  bool buttonFocused = false;
  bool buttonHeld = false;
  bool keyHints = true;
  int language = 0;
  std::string notice;  // empty: none
};

class ShareOverlay {
 public:
  ShareOverlay(SDL_Renderer* renderer, Fonts& fonts) : r_(renderer), fonts_(fonts) {}
  ~ShareOverlay();
  ShareOverlay(const ShareOverlay&) = delete;
  ShareOverlay& operator=(const ShareOverlay&) = delete;

  // Draws into the current render target.
  void draw(const ShareView& view);

 private:
  void fill(const LogicalRect& r, SDL_Color c);
  // `text` centred in `r` (left-aligned from its left edge with `left`).
  void text(const std::string& text, int size, const LogicalRect& r, bool left = false);
  void drawBar(const Replay& replay, uint64_t frame);
  void drawButton(const ShareView& view);

  SDL_Renderer* r_;
  Fonts& fonts_;
  // Textures of the few texts drawn, kept while used; those not used in a frame go.
  struct Cached {
    TextTexture texture;
    bool used = false;
  };
  std::map<std::pair<std::string, int>, Cached> texts_;
};

}  // namespace horde::frontend
