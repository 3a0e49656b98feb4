// The window's pictures and dressing, data/sprites/: every picture file and
// dressing.json read and checked together (a look or sky naming a picture
// the folder lacks is an error). The window reads them all before its first
// frame; `horde check` reads them the same way and lists every problem.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "content/dressing.h"
#include "content/sprite_reader.h"

namespace horde {

struct PictureFolder {
  std::vector<std::pair<std::string, SpriteImage>> images;  // by name, sorted
  Dressing dressing;
};

// Reads `folder` (no folder: nothing in it). Without `problems` the first
// problem throws SpriteError or DressingError; with it each problem is added
// there ("sprites/x.txt:5: what was expected") and reading goes on.
PictureFolder readPictureFolder(const std::filesystem::path& folder,
                                std::vector<std::string>* problems = nullptr);

}  // namespace horde
