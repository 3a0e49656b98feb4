#include "frontend/lettering.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/text_format.h"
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

// The code points of well-formed UTF-8; bytes that are no character are left out.
std::vector<Uint32> codePoints(const std::string& text) {
  std::vector<Uint32> out;
  for (size_t i = 0; i < text.size();) {
    size_t n = utf8CharLength(text, i);
    if (n == 0) {
      ++i;
      continue;
    }
    auto byte = [&](size_t k) {
      return static_cast<Uint32>(static_cast<unsigned char>(text[i + k]));
    };
    Uint32 c = n == 1 ? byte(0) : byte(0) & (0x7fu >> n);
    for (size_t k = 1; k < n; ++k) c = (c << 6) | (byte(k) & 0x3fu);
    out.push_back(c);
    i += n;
  }
  return out;
}

// Which pixels of the text set small are letter (the font's edge cut at half
// cover, the hard edge of the game's pictures), `w` by `h`. The letters are
// set one by one at the font's own advances and kerning: SDL_ttf built with
// HarfBuzz (the desktop's) places them elsewhere than without it (the
// page's), a pixel here and there at this size and four once blown up, and
// so the title would differ between the two.
std::vector<char> letterPixels(TTF_Font* font, const std::string& text, int& w, int& h) {
  struct Placed {
    SDL_Surface* glyph;
    int x;
  };
  std::vector<Placed> placed;
  int pen = 0, left = 0, right = 0;
  h = 0;
  Uint32 previous = 0;
  for (Uint32 c : codePoints(text)) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, c, &minX, &maxX, &minY, &maxY, &advance) != 0) continue;
    if (previous) pen += TTF_GetFontKerningSizeGlyphs32(font, previous, c);
    previous = c;
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
    SDL_Surface* glyph =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (glyph) {
      int x = pen - std::max(0, -minX);  // the glyph's picture starts left of the pen by this much
      placed.push_back({glyph, x});
      left = std::min(left, x);
      right = std::max(right, x + glyph->w);
      h = std::max(h, glyph->h);
    }
    pen += advance;
  }
  int wide = right - left;
  std::vector<char> all(static_cast<size_t>(wide * h));
  int first = wide, last = -1;  // the columns with ink
  for (const Placed& p : placed) {
    for (int y = 0; y < p.glyph->h; ++y)
      for (int x = 0; x < p.glyph->w; ++x) {
        Uint32 pixel = static_cast<Uint32*>(p.glyph->pixels)[y * p.glyph->pitch / 4 + x];
        if ((pixel >> 24) < 128) continue;
        int column = p.x - left + x;
        all[static_cast<size_t>(y * wide + column)] = 1;
        first = std::min(first, column), last = std::max(last, column);
      }
    SDL_FreeSurface(p.glyph);
  }
  // Cut to the ink: the blank each glyph's picture has beside it is not the
  // same with HarfBuzz and without.
  w = std::max(0, last - first + 1);
  std::vector<char> letter(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      letter[static_cast<size_t>(y * w + x)] = all[static_cast<size_t>(y * wide + first + x)];
  return letter;
}

}  // namespace

TextTexture renderLettering(SDL_Renderer* renderer, Fonts& fonts, const std::string& text,
                            int size) {
  if (text.empty()) return {};
  int small = std::max(8, size * 3 / (2 * kLetteringPixel));
  TTF_Font* font = fonts.at(small);
  int style = TTF_GetFontStyle(font);
  TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  int gw = 0, gh = 0;
  std::vector<char> letter = letterPixels(font, text, gw, gh);
  TTF_SetFontStyle(font, style);
  int baseline = TTF_FontAscent(font);  // the row the letters stand on
  int top = gh, bottom = -1;
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x)
      if (letter[static_cast<size_t>(y * gw + x)])
        top = std::min(top, y), bottom = std::max(bottom, y);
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
