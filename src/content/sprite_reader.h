// Pictures as text: a palette of one-character keys and one or more grids of
// them (the frames of the picture's animations). The format is described in
// docs/sprites.md.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/field_types.h"
#include "engine/vec.h"

namespace horde {

// "file:line: what was expected".
class SpriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A run of frames shown one after another at `fps`, looping unless `once`.
struct SpriteAnimation {
  std::string name;
  float fps = 8;
  bool once = false;
  int first = 0;  // index of its first frame
  int count = 0;
};

// What a picture's frames are and how they are drawn: kept from the text
// into the packed texture.
struct SpriteFormat {
  int width = 0;   // of one frame
  int height = 0;  // of one frame
  std::vector<SpriteAnimation> animations;
  // World units one copy covers when a sprite renderer is larger than it
  // (0: the picture is stretched over the renderer instead).
  Vec2 tile;
  // Pixels at each edge kept unstretched on screen controls (0: stretched).
  int border = 0;
  // Drawn rising and falling by `bobHeight` (a share of its own height)
  // every `bobPeriod` seconds (0: still).
  float bobHeight = 0;
  float bobPeriod = 0;
  const SpriteAnimation* animation(const std::string& name) const;
};

struct SpriteImage : SpriteFormat {
  int frames = 0;
  std::vector<Rgba> pixels;  // frame after frame, each row by row, top row first
  Rgba at(int x, int y, int frame = 0) const {
    return pixels[(static_cast<size_t>(frame) * height + y) * width + x];
  }
};

constexpr int kMaxSpriteSide = 512;
constexpr int kMaxSpriteFrames = 64;
// The smallest tile, in world units: a finer one would be drawn as countless copies.
constexpr float kMinTile = 0.01f;

SpriteImage parseSprite(const std::string& text, const std::string& fileName);

}  // namespace horde
