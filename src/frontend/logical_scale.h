// Direct SDL drawing (fills, lines, copies) in logical screen units on an
// output the letterbox maps: while one of these lives, SDL scales, places
// and clips what is drawn as the letterbox says; afterwards the output is in
// its own pixels again (as the sprite batch expects), with the clip it had.
#pragma once

#include <SDL2/SDL.h>

#include "frontend/letterbox.h"

namespace horde::frontend {

// The logical screen's area on the output, in whole output pixels.
SDL_Rect pixelArea(const Letterbox& screen);

class LogicalScale {
 public:
  LogicalScale(SDL_Renderer* renderer, const Letterbox& screen);
  ~LogicalScale() { end(); }
  // The output in its own pixels again, before the scope ends.
  void end();
  LogicalScale(const LogicalScale&) = delete;
  LogicalScale& operator=(const LogicalScale&) = delete;

 private:
  SDL_Renderer* r_;
  bool scaled_;
  bool clipped_ = false;
  SDL_Rect clip_{};
};

// Clips the output to the logical screen while it lives (the bars beside it
// are the window's), when the letterbox does not fill the output.
class ScreenClip {
 public:
  ScreenClip(SDL_Renderer* renderer, const Letterbox& screen);
  ~ScreenClip();
  ScreenClip(const ScreenClip&) = delete;
  ScreenClip& operator=(const ScreenClip&) = delete;

 private:
  SDL_Renderer* r_;
  bool set_ = false;
};

}  // namespace horde::frontend
