// A frame written as a PNG file, compressed at a fast level: a screenshot
// is taken once and read by people, so speed beats the last few bytes.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace horde::frontend {

// `surface` in SDL_PIXELFORMAT_ARGB8888. False with `error` set on failure.
bool writePng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace horde::frontend
