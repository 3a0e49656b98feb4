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
  explicit ScreenOutput(SDL_Renderer* renderer) : r_(renderer) {}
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
  SDL_Texture* logical_ = nullptr;  // made when first needed
  bool apart_ = false;
  Letterbox out_;
};

}  // namespace horde::frontend
