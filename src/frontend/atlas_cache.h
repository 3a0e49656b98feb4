// The packed sprite atlas kept between starts: a file under the user's cache
// directory holding the atlas pages and where each picture's frames lie on
// them, keyed by a hash of every picture file and the dressing, so a start
// with the same pictures parses and packs none: the pages are read straight
// into the atlas textures, each when it is wanted (a scene's backdrop pages
// when the scene is shown). The file is used only when its key, its size,
// every count and rectangle and a checksum over its layout agree, and a page
// only when its own checksum does; a stale, cut or damaged file counts as
// none, and the caller packs the pictures anew and writes it again (to a
// temporary file renamed into place, so a start that stops half-way or a
// second window leaves no half file).
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/sprite_reader.h"

namespace horde::frontend {

struct SpriteFrame {
  SDL_Rect rect;      // in the atlas
  SDL_Rect mirrored;  // the same frame flipped left to right
  bool opaque;        // no pixel lets anything show through
};

// Pages of at most kAtlasPageSide pixels a side, ARGB8888, and each picture
// on them.
constexpr int kAtlasPageSide = 2048;
struct PackedAtlas {
  struct Page {
    int width = kAtlasPageSide;
    int height = 0;
    // A page of its own for one picture that only some scenes show (a sky,
    // a backdrop layer): made when it is wanted, not at the start.
    bool onDemand = false;
    uint64_t sum = 0;              // of its pixels, as stored
    std::vector<uint32_t> pixels;  // width * height (empty when read from a file)
  };
  struct Picture {
    std::string name;
    SpriteFormat format;
    int page = 0;
    std::vector<SpriteFrame> frames;
  };
  std::vector<Page> pages;
  std::vector<Picture> pictures;  // by name
};

// Where the cache lives: $XDG_CACHE_HOME/horde, else ~/.cache/horde; empty
// when neither is known (no cache).
std::filesystem::path defaultCacheDir();

// The key of a picture folder: a hash of the names and contents of its
// picture files and its dressing.json.
uint64_t atlasKey(const std::filesystem::path& folder);

// Reads a stored atlas: open() gives its layout (pages without pixels), then
// any page's rows go straight where the caller wants them, as long as the
// reader lives. Any false: use none of it.
class AtlasCacheReader {
 public:
  AtlasCacheReader() = default;
  ~AtlasCacheReader();
  AtlasCacheReader(const AtlasCacheReader&) = delete;
  AtlasCacheReader& operator=(const AtlasCacheReader&) = delete;

  bool open(const std::filesystem::path& file, uint64_t key, PackedAtlas& layout);
  // Page `page`'s rows, `pitch` bytes apart; false when they are not as stored.
  bool readPage(size_t page, uint8_t* rows, int pitch);

 private:
  std::FILE* file_ = nullptr;
  struct Stored {
    long offset;
    int width, height;
    uint64_t sum;
  };
  std::vector<Stored> pages_;
};

// Stores it; false (and nothing left behind) when the file cannot be written.
bool writeAtlasCache(const std::filesystem::path& file, uint64_t key, const PackedAtlas& atlas);

}  // namespace horde::frontend
