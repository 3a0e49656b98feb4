// The game's font (DejaVu Sans: Latin, Cyrillic and Ukrainian letters) at
// the sizes asked for, and text turned into textures. The font is opened
// once and set to each size as it is asked for: a font opened per size holds
// its own copy of the font's tables (some 150 KiB a size), and text is
// rendered once and kept as a texture.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <string>

#include "frontend/text_cache.h"

namespace horde::frontend {

struct TextTexture {
  SDL_Texture* texture = nullptr;  // none for empty text
  int width = 0, height = 0;
  SDL_Surface* pixels = nullptr;  // its pixels, kept only when asked for
};

class Fonts {
 public:
  // Finds the font file ($HORDE_FONT, then the usual system places); throws
  // std::runtime_error naming where it looked.
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // The font at `size`, until the next call asks for another.
  TTF_Font* at(int size);
  // The largest size from `size` down to `smallest` at which `text` is at
  // most `width` wide on one line (`smallest` when even that is wider).
  int fittingSize(const std::string& text, int size, float width, int smallest);
  // Renders `text` (UTF-8) in `style`, wrapped at style.wrapWidth when set;
  // with `keepPixels`, the pixels stay beside the texture (the caller frees
  // both).
  TextTexture render(SDL_Renderer* renderer, const std::string& text, const TextStyle& style,
                     bool keepPixels = false);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  TTF_Font* font_ = nullptr;
  int size_ = 0;
};

// A cache of text textures that `fonts` renders with `renderer`; each
// texture is destroyed when its entry is re-made or dropped.
TextCache<TextTexture> textTextures(SDL_Renderer* renderer, Fonts& fonts);

}  // namespace horde::frontend
