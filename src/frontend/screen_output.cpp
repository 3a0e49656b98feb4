#include "frontend/screen_output.h"

#include <algorithm>
#include <cmath>

#include "frontend/logical_scale.h"

namespace horde::frontend {
namespace {

constexpr int kEdge = 8;          // logical pixels of the screen's edge averaged into a bar
constexpr Uint8 kBarShade = 190;  // the bars' dimming, of 255

SDL_Texture* makeTarget(SDL_Renderer* r, Uint32 format, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t && format != SDL_PIXELFORMAT_ARGB8888)  // a format the renderer cannot draw into
    t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (t) {
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);  // opaque: nothing to blend
  }
  return t;
}

}  // namespace

ScreenOutput::~ScreenOutput() {
  if (frame_) SDL_DestroyTexture(frame_);
  for (auto& row : edges_)
    for (Edge& e : row)
      if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Rect ScreenOutput::screenArea() const { return pixelArea(screen_); }

Letterbox ScreenOutput::begin() {
  // The output's size, not a target's (the software renderer answers with
  // the target's while one is set).
  SDL_SetRenderTarget(r_, nullptr);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r_, &w, &h);
  screen_ = Letterbox::fit(w, h);
  if (!frame_ || w != w_ || h != h_) {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = w > 0 && h > 0 ? makeTarget(r_, format_, w, h) : nullptr;
    w_ = w;
    h_ = h;
  }
  apart_ = frame_ != nullptr;
  if (apart_) {
    SDL_SetRenderTarget(r_, frame_);
    return screen_;
  }
  SDL_Rect a = screenArea();
  if (a.x > 0 || a.y > 0 || a.w < w || a.h < h) {
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);  // the bars, drawn on the output directly
    SDL_RenderClear(r_);
  }
  return screen_;
}

void ScreenOutput::end(bool show) {
  if (!apart_) return;
  drawBars();
  SDL_SetRenderTarget(r_, nullptr);
  if (show) SDL_RenderCopy(r_, frame_, nullptr, nullptr);  // the same size: a plain copy
}

SDL_Texture* ScreenOutput::edges(bool sides) {
  // Each edge squeezed into a line of a 32nd of its length by halving five
  // times, so that each pixel is the average of a stretch of the edge: no
  // star or lamp draws a streak.
  SDL_Rect area = screenArea();
  int along = sides ? area.h : area.w;
  int thick = std::max(1, static_cast<int>(std::lround(kEdge * screen_.scale())));
  Edge(&row)[kSteps] = edges_[sides ? 0 : 1];
  for (int i = 0; i < kSteps; ++i) {
    int n = along >> (i + 1);
    if (n < 1) return nullptr;
    Edge& e = row[i];
    int w = sides ? 2 : n, h = sides ? n : 2;
    if (!e.texture || e.w != w || e.h != h) {
      if (e.texture) SDL_DestroyTexture(e.texture);
      e = {makeTarget(r_, SDL_PIXELFORMAT_ARGB8888, w, h), w, h};
      if (!e.texture) return nullptr;
    }
    SDL_SetRenderTarget(r_, e.texture);
    SDL_Texture* from = i == 0 ? frame_ : row[i - 1].texture;
    SDL_Rect a, b;
    if (i == 0) {
      a = sides ? SDL_Rect{area.x, area.y, thick, along} : SDL_Rect{area.x, area.y, along, thick};
      b = sides ? SDL_Rect{area.x + area.w - thick, area.y, thick, along}
                : SDL_Rect{area.x, area.y + area.h - thick, along, thick};
    } else {
      int m = along >> i;
      a = sides ? SDL_Rect{0, 0, 1, m} : SDL_Rect{0, 0, m, 1};
      b = sides ? SDL_Rect{1, 0, 1, m} : SDL_Rect{0, 1, m, 1};
    }
    SDL_Rect da = sides ? SDL_Rect{0, 0, 1, n} : SDL_Rect{0, 0, n, 1};
    SDL_Rect db = sides ? SDL_Rect{1, 0, 1, n} : SDL_Rect{0, 1, n, 1};
    SDL_RenderCopy(r_, from, &a, &da);
    SDL_RenderCopy(r_, from, &b, &db);
  }
  return row[kSteps - 1].texture;
}

void ScreenOutput::drawBars() {
  SDL_Rect a = screenArea();
  int right = w_ - a.x - a.w, bottom = h_ - a.y - a.h;
  if (a.x <= 0 && a.y <= 0 && right <= 0 && bottom <= 0) return;
  // A window wider or taller than the screen (a phone on its side) shows the
  // screen's edges drawn out, averaged and dimmed, in the bars rather than
  // black: the sky and the ground run on to the window's edges.
  bool sides = a.x >= 2, ends = a.y >= 2;
  SDL_Texture* line = sides || ends ? edges(sides) : nullptr;
  SDL_SetRenderTarget(r_, frame_);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_Rect bars[4] = {{0, 0, a.x, h_},
                      {a.x + a.w, 0, right, h_},
                      {a.x, 0, a.w, a.y},
                      {a.x, a.y + a.h, a.w, bottom}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(r_, &bar);
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  if (!line) return;
  int w = 0, h = 0;
  SDL_QueryTexture(line, nullptr, nullptr, &w, &h);
  SDL_SetTextureColorMod(line, kBarShade, kBarShade, kBarShade);
  SDL_Rect first = sides ? SDL_Rect{0, 0, 1, h} : SDL_Rect{0, 0, w, 1};
  SDL_Rect second = sides ? SDL_Rect{1, 0, 1, h} : SDL_Rect{0, 1, w, 1};
  SDL_RenderCopy(r_, line, &first, sides ? &bars[0] : &bars[2]);
  SDL_RenderCopy(r_, line, &second, sides ? &bars[1] : &bars[3]);
}

SDL_Surface* ScreenOutput::read() const {
  if (w_ <= 0 || h_ <= 0) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  SDL_Texture* target = SDL_GetRenderTarget(r_);
  SDL_SetRenderTarget(r_, frame_);
  int rc = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
  SDL_SetRenderTarget(r_, target);
  if (rc != 0) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

SDL_Surface* ScreenOutput::readLogical() const {
  SDL_Surface* whole = read();
  if (!whole || (w_ == kLogicalWidth && h_ == kLogicalHeight)) return whole;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kLogicalWidth, kLogicalHeight, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  SDL_Rect from = screenArea(), to{0, 0, kLogicalWidth, kLogicalHeight};
  if (s && SDL_SoftStretchLinear(whole, &from, s, &to) != 0) {
    SDL_FreeSurface(s);
    s = nullptr;
  }
  SDL_FreeSurface(whole);
  return s;
}

}  // namespace horde::frontend
