#include "frontend/fonts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace horde::frontend {

Fonts::Fonts() {
  std::vector<std::string> places;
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
  if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
}

Fonts::~Fonts() {
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  TTF_Quit();
}

TTF_Font* Fonts::at(int size) {
  size = std::clamp(size, 4, 400);
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(path_.c_str(), size);
  if (!font) throw std::runtime_error("cannot open font " + path_ + ": " + TTF_GetError());
  fonts_[size] = font;
  return font;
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

TextTexture Fonts::render(SDL_Renderer* renderer, const std::string& text, const TextStyle& style) {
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
  TextTexture out;
  out.texture = SDL_CreateTextureFromSurface(renderer, surface);
  out.width = surface->w;
  out.height = surface->h;
  SDL_FreeSurface(surface);
  if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  return out;
}

TextCache<TextTexture> textTextures(SDL_Renderer* renderer, Fonts& fonts) {
  return {[renderer, &fonts](const std::string& text, const TextStyle& style) {
            return fonts.render(renderer, text, style);
          },
          [](TextTexture& t) {
            if (t.texture) SDL_DestroyTexture(t.texture);
            t = {};
          }};
}

}  // namespace horde::frontend
