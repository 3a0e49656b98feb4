// PNG files through libpng: a frame written, compressed at a fast level (a
// screenshot is taken once and read by people, so speed beats the last few
// bytes), and a picture read (the window's icon).
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace horde::frontend {

// `surface` in SDL_PIXELFORMAT_ARGB8888. False with `error` set on failure.
bool writePng(SDL_Surface* surface, const std::string& path, std::string& error);

// The picture in `path` as an SDL_PIXELFORMAT_ARGB8888 surface (the caller
// frees it); nullptr with `error` set when it cannot be read.
SDL_Surface* readPng(const std::string& path, std::string& error);

}  // namespace horde::frontend
