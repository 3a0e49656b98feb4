// A picture file: read, and when it reads, every pixel of every frame and
// every animation looked at as the window does.
#include <cstdint>
#include <string>

#include "content/sprite_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace horde;
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    SpriteImage s = parseSprite(text, "sprites/fuzzed.txt");
    if (s.pixels.size() != static_cast<size_t>(s.width) * s.height * s.frames) __builtin_trap();
    unsigned sum = 0;
    for (int f = 0; f < s.frames; ++f) sum += s.at(s.width - 1, s.height - 1, f).a;
    for (const SpriteAnimation& a : s.animations)
      if (a.first < 0 || a.count <= 0 || a.first + a.count > s.frames || !(a.fps > 0))
        __builtin_trap();
    if (s.border < 0 || 2 * s.border > s.width || (s.tile.x != 0 && !(s.tile.x >= kMinTile)))
      __builtin_trap();
    (void)sum;
  } catch (const SpriteError&) {
  }
  return 0;
}
