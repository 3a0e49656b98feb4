// The window's frame: drawn at the output's own size into a texture of that
// size, the logical screen where the letterbox puts it, the bars beside it
// filled with the screen's edges drawn out (a phone on its side shows the sky
// and the ground running on to its edges), then copied onto the output as it
// is, unscaled. The frame stays after it is shown: the defeat beat fades from
// it, and pictures are read from it. The window and the render bench draw
// through this alike.
//
// With SDL's software renderer the frame is a surface instead, the one the
// renderer was made on: the sprite batch blits onto its pixels directly
// (pixels()), and it is copied onto the window's surface.
#pragma once

#include <SDL2/SDL.h>

#include "frontend/letterbox.h"

namespace horde::frontend {

class ScreenOutput {
 public:
  // `format`: the output's pixel format (the window's), which the frame is
  // drawn in too, so the final copy converts nothing.
  ScreenOutput(SDL_Renderer* renderer, Uint32 format) : r_(renderer), format_(format) {}
  // The software frame: `frame`, the surface `renderer` was made on
  // (SDL_CreateSoftwareRenderer), shown on `window`'s surface, or copied onto
  // `output` (nullptr: kept, not shown).
  ScreenOutput(SDL_Renderer* renderer, SDL_Surface* frame, SDL_Window* window,
               SDL_Surface* output = nullptr)
      : r_(renderer),
        format_(frame->format->format),
        pixels_(frame),
        window_(window),
        output_(output) {}
  ~ScreenOutput();
  ScreenOutput(const ScreenOutput&) = delete;
  ScreenOutput& operator=(const ScreenOutput&) = delete;

  // Before a frame: the frame, at the output's size, made the render target;
  // returns where the logical screen lies on it.
  Letterbox begin();
  // After it: the bars drawn, and the frame copied onto the output when
  // `show` (a frame only to be read, off screen, is not).
  void end(bool show = true);

  // The last frame and where the logical screen lies on it (nullptr before
  // the first, or when no texture of the output's size could be made and the
  // frame was drawn on the output directly).
  SDL_Texture* frame() const { return frame_; }
  // The software frame's surface (nullptr for a texture's).
  SDL_Surface* pixels() const { return pixels_; }
  const Letterbox& screen() const { return screen_; }
  // The logical screen's area on the frame, in whole pixels.
  SDL_Rect screenArea() const;
  int width() const { return w_; }
  int height() const { return h_; }

  // The last frame's pixels as ARGB8888 (caller frees; nullptr on failure):
  // the whole frame as the window shows it, or the logical screen at
  // 1280x720 (scaled down or up from the frame when it is another size).
  SDL_Surface* read() const;
  SDL_Surface* readLogical() const;

 private:
  void drawBars();
  // The same on the software frame's pixels.
  void drawBarsOnPixels();
  // The screen's two edges (its sides, or its top and bottom) averaged down
  // to two lines of pixels; nullptr when the textures cannot be made.
  SDL_Texture* edges(bool sides);

  SDL_Renderer* r_;
  Uint32 format_;
  SDL_Texture* frame_ = nullptr;
  SDL_Surface* pixels_ = nullptr;  // the software frame
  SDL_Window* window_ = nullptr;   // where it is shown
  SDL_Surface* output_ = nullptr;  // or what it is copied onto
  int w_ = 0, h_ = 0;              // the frame's size
  bool apart_ = false;             // drawn into frame_ (else on the output directly)
  Letterbox screen_;
  static constexpr int kSteps = 5;
  struct Edge {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
  };
  Edge edges_[2][kSteps];  // the sides and the ends, halved again and again
};

}  // namespace horde::frontend
