// Pictures as text: a palette of one-character keys and a grid of them.
// The format is described in docs/sprites.md.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/vec.h"
#include "frontend/color.h"

namespace horde::frontend {

// "file:line: what was expected".
class SpriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SpriteImage {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;  // row by row, top row first
  // World units one copy covers when a sprite renderer is larger than it
  // (0: the picture is stretched over the renderer instead).
  Vec2 tile;
  // Pixels at each edge kept unstretched on screen controls (0: stretched).
  int border = 0;
  Rgba at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

constexpr int kMaxSpriteSide = 512;

SpriteImage parseSprite(const std::string& text, const std::string& fileName);

}  // namespace horde::frontend
