#include "frontend/screen_output.h"

namespace horde::frontend {

ScreenOutput::~ScreenOutput() {
  if (logical_) SDL_DestroyTexture(logical_);
}

Letterbox ScreenOutput::begin() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r_, &w, &h);
  out_ = Letterbox::fit(w, h);
  apart_ = w != kLogicalWidth || h != kLogicalHeight;
  if (apart_ && !logical_) {
    logical_ =
        SDL_CreateTexture(r_, format_, SDL_TEXTUREACCESS_TARGET, kLogicalWidth, kLogicalHeight);
    if (!logical_)  // a format the renderer cannot draw into
      logical_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   kLogicalWidth, kLogicalHeight);
    if (logical_) {
      SDL_SetTextureScaleMode(logical_, SDL_ScaleModeLinear);
      SDL_SetTextureBlendMode(logical_, SDL_BLENDMODE_NONE);  // opaque: nothing to blend
    }
  }
  apart_ = apart_ && logical_;  // without the texture, drawn at the output's size all the same
  if (apart_) {
    SDL_SetRenderTarget(r_, logical_);
    return {};
  }
  if (out_.left() > 0 || out_.top() > 0 || out_.width() < static_cast<float>(w) ||
      out_.height() < static_cast<float>(h)) {
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);  // the bars
    SDL_RenderClear(r_);
  }
  return out_;
}

void ScreenOutput::end() {
  if (!apart_) return;
  SDL_SetRenderTarget(r_, nullptr);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
  SDL_FRect dst{out_.left(), out_.top(), out_.width(), out_.height()};
  SDL_RenderCopyF(r_, logical_, nullptr, &dst);
}

}  // namespace horde::frontend
