// Painted lettering for a title: the text set small in the game's font and
// blown up to the chunky pixels of the game's pictures, pale letters shaded
// toward their feet with a dark rim and a drop shadow, and blood dripping
// from some of their feet.
#pragma once

#include <SDL2/SDL.h>

#include <string>

#include "frontend/fonts.h"

namespace horde::frontend {

// Logical pixels per lettering pixel.
constexpr int kLetteringPixel = 4;

// The lettering of `text` for a label of font size `size`: a texture
// `kLetteringPixel` times smaller than it is drawn (width and height are its
// drawn size). Empty for empty text.
TextTexture renderLettering(SDL_Renderer* renderer, Fonts& fonts, const std::string& text,
                            int size);

// A cache of lettering textures (the style's size is the label's font size).
TextCache<TextTexture> letteringTextures(SDL_Renderer* renderer, Fonts& fonts);

}  // namespace horde::frontend
