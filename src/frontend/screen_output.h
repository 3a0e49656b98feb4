// Where a frame is drawn on a renderer's output of any size. An output no
// larger than the logical screen is drawn on directly at its own size, with
// black bars where the logical screen does not reach. A larger one gets the
// logical screen drawn at its own size and copied scaled: one scaled copy
// costs less than blending every sprite at the larger size.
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
