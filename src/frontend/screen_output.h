// Where a frame is drawn on a renderer's output of any size, for the render
// bench: the logical screen drawn at 1280x720 and copied onto the output,
// scaled to fit, with black bars, as the window does (play_session_frames.cpp,
// whose bars also carry the screen's edges). An output of exactly the logical
// size is drawn on directly. The renderer can draw at any output's size
// (Renderer::draw's letterbox); the window does not yet, since its bars and
// its moments (a defeat fades from the level's last frame) read the logical
// screen as a texture.
#pragma once

#include <SDL2/SDL.h>

#include "frontend/letterbox.h"

namespace horde::frontend {

class ScreenOutput {
 public:
  // `format`: the output's pixel format (the window's), which the logical
  // screen is drawn in too, so the final copy converts nothing.
  ScreenOutput(SDL_Renderer* renderer, Uint32 format) : r_(renderer), format_(format) {}
  ~ScreenOutput();
  ScreenOutput(const ScreenOutput&) = delete;
  ScreenOutput& operator=(const ScreenOutput&) = delete;

  // Before a frame: where to draw the logical screen on the current target.
  Letterbox begin();
  // After it: the logical screen copied onto the output, when it was drawn
  // apart.
  void end();

 private:
  SDL_Renderer* r_;
  Uint32 format_;
  SDL_Texture* logical_ = nullptr;  // made when first needed
  bool apart_ = false;
  Letterbox out_;
};

}  // namespace horde::frontend
