#include "frontend/screen_output.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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
  if (pixels_) {
    SDL_SetRenderTarget(r_, nullptr);
    w_ = pixels_->w;
    h_ = pixels_->h;
    screen_ = Letterbox::fit(w_, h_);
    return screen_;
  }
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
  if (pixels_) {
    SDL_RenderFlush(r_);
    drawBarsOnPixels();
    SDL_Surface* out = window_ ? SDL_GetWindowSurface(window_) : output_;
    if (!show || !out) return;
    SDL_BlitSurface(pixels_, nullptr, out, nullptr);  // the same size: a plain copy
    if (window_) SDL_UpdateWindowSurface(window_);
    return;
  }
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

void ScreenOutput::drawBarsOnPixels() {
  SDL_Rect a = screenArea();
  int right = w_ - a.x - a.w, bottom = h_ - a.y - a.h;
  if (a.x <= 0 && a.y <= 0 && right <= 0 && bottom <= 0) return;
  SDL_Rect bars[4] = {{0, 0, a.x, h_},
                      {a.x + a.w, 0, right, h_},
                      {a.x, 0, a.w, a.y},
                      {a.x, a.y + a.h, a.w, bottom}};
  SDL_SetClipRect(pixels_, nullptr);
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(pixels_, &bar, SDL_MapRGB(pixels_->format, 0, 0, 0));
  bool sides = a.x >= 2, ends = a.y >= 2;
  if (!sides && !ends) return;
  // As the texture frame's bars: each edge averaged over stretches of a
  // 32nd of its length, the stretches' colours run smoothly along the bar,
  // dimmed.
  int along = sides ? a.h : a.w;
  int thick = std::max(1, static_cast<int>(std::lround(kEdge * screen_.scale())));
  int stretches = along >> kSteps;
  if (stretches < 1) return;
  auto edgeColours = [&](bool far) {
    std::vector<std::array<float, 3>> out(static_cast<size_t>(stretches));
    for (int i = 0; i < stretches; ++i) {
      int from = along * i / stretches, to = along * (i + 1) / stretches;
      SDL_Rect r = sides ? SDL_Rect{far ? a.x + a.w - thick : a.x, a.y + from, thick, to - from}
                         : SDL_Rect{a.x + from, far ? a.y + a.h - thick : a.y, to - from, thick};
      double sum[3] = {0, 0, 0};
      for (int y = r.y; y < r.y + r.h; ++y) {
        const auto* row = static_cast<const Uint8*>(pixels_->pixels) + y * pixels_->pitch;
        for (int x = r.x; x < r.x + r.w; ++x) {
          Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
          Uint8 cr, cg, cb;
          SDL_GetRGB(p, pixels_->format, &cr, &cg, &cb);
          sum[0] += cr, sum[1] += cg, sum[2] += cb;
        }
      }
      double n = static_cast<double>(r.w) * r.h;
      out[static_cast<size_t>(i)] = {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n),
                                     static_cast<float>(sum[2] / n)};
    }
    return out;
  };
  for (bool far : {false, true}) {
    std::vector<std::array<float, 3>> c = edgeColours(far);
    const SDL_Rect& bar = sides ? bars[far ? 1 : 0] : bars[far ? 3 : 2];
    if (bar.w <= 0 || bar.h <= 0) continue;
    int length = sides ? bar.h : bar.w;
    for (int i = 0; i < length; ++i) {
      // Between the centres of the stretches either side, as a linear stretch would.
      float at = (static_cast<float>(i) + 0.5f) * static_cast<float>(stretches) / length - 0.5f;
      at = std::clamp(at, 0.0f, static_cast<float>(stretches - 1));
      auto lo = static_cast<size_t>(at);
      size_t hi = std::min(lo + 1, c.size() - 1);
      float f = at - static_cast<float>(lo);
      Uint8 rgb[3];
      for (int k = 0; k < 3; ++k) {
        float v = (c[lo][static_cast<size_t>(k)] * (1 - f) + c[hi][static_cast<size_t>(k)] * f) *
                  kBarShade / 255;
        rgb[k] = static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L));
      }
      SDL_Rect line =
          sides ? SDL_Rect{bar.x, bar.y + i, bar.w, 1} : SDL_Rect{bar.x + i, bar.y, 1, bar.h};
      SDL_FillRect(pixels_, &line, SDL_MapRGB(pixels_->format, rgb[0], rgb[1], rgb[2]));
    }
  }
}

SDL_Surface* ScreenOutput::read() const {
  if (pixels_) {
    SDL_RenderFlush(r_);
    return SDL_ConvertSurfaceFormat(pixels_, SDL_PIXELFORMAT_ARGB8888, 0);
  }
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
