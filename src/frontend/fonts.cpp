#include "frontend/fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace horde::frontend {
namespace {

constexpr Rgba kOutline{12, 14, 20, 215};
constexpr float kOutlinedFrom = 0.2f;  // text at least this light gets a dark outline

// Light text with a dark rim `radius` pixels wide around every letter, so it
// reads over any art behind it: white clouds, a pale sky, falling snow. The
// rim grows the picture by `radius` on each side. Dark text (on the light
// fields) is left as it is.
SDL_Surface* outlined(SDL_Surface* text, int radius) {
  SDL_Surface* src = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!src) return nullptr;
  int w = src->w + 2 * radius, h = src->h + 2 * radius;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) {
    SDL_FreeSurface(src);
    return nullptr;
  }
  // The rim at a pixel is the strongest letter pixel within the disk
  // dx² + dy² <= r² + r around it: on each row dy of the disk, the strongest
  // within a reach(dy) = floor(sqrt(r² + r - dy²)) either side. So each row
  // of letters is widened once for every reach (`wide[k]`: the strongest
  // within k either side, each from the one before), and a pixel's rim is
  // the strongest of 2r + 1 of those.
  auto pixel = [src](int x, int y) {
    return static_cast<const Uint32*>(src->pixels)[y * src->pitch / 4 + x];
  };
  const size_t cells = static_cast<size_t>(w) * h;
  std::vector<std::vector<uint8_t>> wide(static_cast<size_t>(radius) + 1);
  wide[0].assign(cells, 0);
  for (int sy = 0; sy < src->h; ++sy)
    for (int sx = 0; sx < src->w; ++sx)
      wide[0][static_cast<size_t>(sy + radius) * w + sx + radius] =
          static_cast<uint8_t>(pixel(sx, sy) >> 24);
  for (int k = 1; k <= radius; ++k) {
    const std::vector<uint8_t>& from = wide[static_cast<size_t>(k - 1)];
    std::vector<uint8_t>& to = wide[static_cast<size_t>(k)];
    to.assign(cells, 0);
    for (int y = 0; y < h; ++y) {
      const uint8_t* f = &from[static_cast<size_t>(y) * w];
      uint8_t* t = &to[static_cast<size_t>(y) * w];
      for (int x = 0; x < w; ++x) {
        uint8_t m = k == 1 ? f[x] : 0;
        if (x > 0) m = std::max(m, f[x - 1]);
        if (x + 1 < w) m = std::max(m, f[x + 1]);
        t[x] = m;
      }
    }
  }
  std::vector<int> reach(static_cast<size_t>(2 * radius + 1));
  for (int dy = -radius; dy <= radius; ++dy) {
    int k = 0;
    while ((k + 1) * (k + 1) + dy * dy <= radius * radius + radius) ++k;
    reach[static_cast<size_t>(dy + radius)] = k;
  }
  for (int y = 0; y < h; ++y) {
    Uint32* row = static_cast<Uint32*>(out->pixels) + y * out->pitch / 4;
    for (int x = 0; x < w; ++x) {
      int sx = x - radius, sy = y - radius;
      int rim = 0;  // the strongest letter pixel within the radius
      for (int dy = -radius; dy <= radius && rim < 255; ++dy) {
        int ry = y + dy;
        if (ry < 0 || ry >= h) continue;
        rim = std::max<int>(rim, wide[static_cast<size_t>(reach[static_cast<size_t>(dy + radius)])]
                                     [static_cast<size_t>(ry) * w + x]);
      }
      Uint32 p = sx >= 0 && sy >= 0 && sx < src->w && sy < src->h ? pixel(sx, sy) : 0;
      if (rim == 0 && (p >> 24) == 0) {  // far from any letter: clear
        row[x] = 0;
        continue;
      }
      float under = static_cast<float>(rim) / 255.0f * kOutline.a / 255.0f;
      float over = static_cast<float>(p >> 24) / 255.0f;
      float a = over + under * (1 - over);
      auto channel = [&](int shift, uint8_t rimValue) {
        float top = static_cast<float>((p >> shift) & 0xff);
        float v = a > 0 ? (top * over + rimValue * under * (1 - over)) / a : 0;
        return static_cast<Uint32>(std::lround(v)) << shift;
      };
      row[x] = static_cast<Uint32>(std::lround(a * 255)) << 24 | channel(16, kOutline.r) |
               channel(8, kOutline.g) | channel(0, kOutline.b);
    }
  }
  SDL_FreeSurface(src);
  return out;
}

}  // namespace

Fonts::Fonts() {
  std::vector<std::string> places;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("HORDE_FONT"); env && *env) places.push_back(env);
  places.insert(places.end(),
                {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                 "/usr/share/fonts/TTF/DejaVuSans.ttf", "/usr/share/fonts/dejavu/DejaVuSans.ttf",
                 "/usr/local/share/fonts/DejaVuSans.ttf", "/Library/Fonts/DejaVuSans.ttf"});
  std::error_code ec;
  for (const std::string& p : places)
    if (std::filesystem::is_regular_file(p, ec)) {
      path_ = p;
      break;
    }
  if (path_.empty()) {
    std::string looked;
    for (const std::string& p : places) looked += "\n  " + p;
    throw std::runtime_error(
        "the DejaVu Sans font was not found (install fonts-dejavu-core, or set HORDE_FONT to a "
        ".ttf file); looked in:" +
        looked);
  }
  // This comes last because a throwing constructor runs no destructor, so a missing font leaves no
  // library to shut down.
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
}

Fonts::~Fonts() {
  if (font_) TTF_CloseFont(font_);
  TTF_Quit();
}

TTF_Font* Fonts::at(int size) {
  size = std::clamp(size, 4, 400);
  if (!font_) {
    font_ = TTF_OpenFont(path_.c_str(), size);
    if (!font_) throw std::runtime_error("cannot open font " + path_ + ": " + TTF_GetError());
  } else if (size != size_ && TTF_SetFontSize(font_, size) != 0) {
    throw std::runtime_error("cannot set font " + path_ + " to size " + std::to_string(size) +
                             ": " + TTF_GetError());
  }
  size_ = size;
  return font_;
}

int Fonts::fittingSize(const std::string& text, int size, float width, int smallest) {
  auto wide = [&](int s) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(at(s), text.c_str(), &w, &h) == 0 && static_cast<float>(w) > width;
  };
  if (size <= smallest || !wide(size)) return size;
  // Letters widen about in step with the size: start from that guess and step down.
  int w = 0, h = 0;
  TTF_SizeUTF8(at(size), text.c_str(), &w, &h);
  int s = std::clamp(static_cast<int>(static_cast<float>(size) * width / static_cast<float>(w)),
                     smallest, size - 1);
  while (s > smallest && wide(s)) --s;
  return s;
}

TextTexture Fonts::render(SDL_Renderer* renderer, const std::string& text, const TextStyle& style,
                          bool keepPixels) {
  if (text.empty()) return {};
  TTF_Font* font = at(style.size);
  SDL_Color c{style.color.r, style.color.g, style.color.b, style.color.a};
  SDL_Surface* surface;
  if (style.wrapWidth > 0) {
    TTF_SetFontWrappedAlign(font, style.align);
    surface =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c, static_cast<Uint32>(style.wrapWidth));
  } else {
    surface = TTF_RenderUTF8_Blended(font, text.c_str(), c);
  }
  if (!surface) return {};
  if (luminance(style.color) >= kOutlinedFrom) {
    int radius = std::max(2, static_cast<int>(std::lround(style.size / 12.0f)));
    if (SDL_Surface* rimmed = outlined(surface, radius)) {
      SDL_FreeSurface(surface);
      surface = rimmed;
    }
  }
  TextTexture out;
  out.texture = SDL_CreateTextureFromSurface(renderer, surface);
  out.width = surface->w;
  out.height = surface->h;
  if (keepPixels && out.texture)
    out.pixels = surface;
  else
    SDL_FreeSurface(surface);
  if (out.texture) {
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    // Text drawn scaled (over a window of another size) is smoothed, not blocky.
    SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
  }
  return out;
}

TextCache<TextTexture> textTextures(SDL_Renderer* renderer, Fonts& fonts) {
  // The cache keeps the renderer pointer and a reference to `fonts`, so both must outlive it.
  return {[renderer, &fonts](const std::string& text, const TextStyle& style) {
            return fonts.render(renderer, text, style);
          },
          [](TextTexture& t) {
            if (t.texture) SDL_DestroyTexture(t.texture);
            t = {};
          }};
}

}  // namespace horde::frontend
