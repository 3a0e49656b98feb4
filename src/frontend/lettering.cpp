#include "frontend/lettering.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "frontend/color.h"

namespace horde::frontend {
namespace {

constexpr Rgba kHighlight{255, 248, 226, 255};
constexpr Rgba kBone{236, 222, 190, 255};
constexpr Rgba kFeet{186, 160, 128, 255};
constexpr Rgba kRim{26, 6, 10, 255};
constexpr Rgba kShadow{0, 0, 0, 150};
constexpr Rgba kBlood{168, 18, 26, 255};
constexpr Rgba kBloodLight{214, 40, 44, 255};
constexpr int kPad = 2;    // lettering pixels around the letters: the rim and the shadow
constexpr int kDrips = 5;  // the longest drip, in lettering pixels

// The same lengths every time for the same column: the title does not flicker.
int dripLength(int column) {
  uint32_t h = static_cast<uint32_t>(column) * 2654435761u;
  h ^= h >> 13;
  return (h % 7 < 3) ? static_cast<int>(1 + (h >> 5) % kDrips) : 0;
}

}  // namespace

TextTexture renderLettering(SDL_Renderer* renderer, Fonts& fonts, const std::string& text,
                            int size) {
  if (text.empty()) return {};
  int small = std::max(8, size * 3 / (2 * kLetteringPixel));
  TTF_Font* font = fonts.at(small);
  int style = TTF_GetFontStyle(font);
  TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  TTF_SetFontStyle(font, style);
  int baseline = TTF_FontAscent(font);  // the row the letters stand on
  if (!glyphs) return {};
  SDL_Surface* g = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(glyphs);
  if (!g) return {};
  // Which pixels are letter: the font's edge cut at half cover, so the
  // letters have the hard edge of the game's pictures.
  int gw = g->w, gh = g->h;
  std::vector<char> letter(static_cast<size_t>(gw * gh));
  int top = gh, bottom = -1;
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) {
      Uint32 p = static_cast<Uint32*>(g->pixels)[y * g->pitch / 4 + x];
      bool on = (p >> 24) >= 128;
      letter[static_cast<size_t>(y * gw + x)] = on ? 1 : 0;
      if (on) top = std::min(top, y), bottom = std::max(bottom, y);
    }
  SDL_FreeSurface(g);
  if (bottom < 0) return {};
  int w = gw + 2 * kPad, h = gh + 2 * kPad + kDrips;
  auto at = [&](int x, int y) {  // letter in canvas coordinates
    int lx = x - kPad, ly = y - kPad;
    return lx >= 0 && ly >= 0 && lx < gw && ly < gh && letter[static_cast<size_t>(ly * gw + lx)];
  };
  // Drips hang below the letters' feet: from the lowest letter pixel of a column.
  std::vector<char> blood(static_cast<size_t>(w * h));
  for (int x = 0; x < w; ++x) {
    int foot = -1;
    for (int y = h - 1; y >= 0 && foot < 0; --y)
      if (at(x, y)) foot = y;
    if (foot < kPad + std::min(bottom, baseline) - 2) continue;  // from the letters' feet only
    int length = dripLength(x);
    for (int y = foot + 1; y <= foot + length && y < h; ++y)
      blood[static_cast<size_t>(y * w + x)] = 1;
  }
  auto filled = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h &&
           (at(x, y) || blood[static_cast<size_t>(y * w + x)]);
  };
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return {};
  auto put = [&](int x, int y, Rgba c) {
    static_cast<Uint32*>(out->pixels)[y * out->pitch / 4 + x] =
        (Uint32{c.a} << 24) | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
  };
  float span = static_cast<float>(std::max(1, bottom - top));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c{0, 0, 0, 0};
      if (at(x, y)) {
        float t = static_cast<float>(y - kPad - top) / span;  // 0 at the top, 1 at the feet
        c = t < 0.5f ? mix(kHighlight, kBone, t * 2) : mix(kBone, kFeet, (t - 0.5f) * 2);
        if (!at(x, y - 1)) c = kHighlight;  // the light catches the tops
      } else if (blood[static_cast<size_t>(y * w + x)]) {
        c = filled(x - 1, y) ? kBlood : kBloodLight;
      } else {
        bool rim = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) rim = rim || filled(x + dx, y + dy);
        if (rim)
          c = kRim;
        else if (filled(x - 2, y - 2) || filled(x - 1, y - 2) || filled(x - 2, y - 1))
          c = kShadow;
      }
      put(x, y, c);
    }
  TextTexture t;
  t.texture = SDL_CreateTextureFromSurface(renderer, out);
  t.width = w * kLetteringPixel;
  t.height = h * kLetteringPixel;
  SDL_FreeSurface(out);
  if (t.texture) {
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
  }
  return t;
}

TextCache<TextTexture> letteringTextures(SDL_Renderer* renderer, Fonts& fonts) {
  return {[renderer, &fonts](const std::string& text, const TextStyle& style) {
            return renderLettering(renderer, fonts, text, style.size);
          },
          [](TextTexture& t) {
            if (t.texture) SDL_DestroyTexture(t.texture);
            t = {};
          }};
}

}  // namespace horde::frontend
