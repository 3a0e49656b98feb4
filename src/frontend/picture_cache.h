// The window's pictures kept between starts, as read from their text: a
// file under the user's cache directory, keyed by a hash of every picture
// file and the dressing, so a start with the same pictures parses none
// (packing them into the atlas is a small part of the work; the packed pages,
// mostly empty space, would be seven times the size to read). Read only when
// its key, its size, every count and size and its checksum agree; a stale,
// cut or damaged file reads as none, and the caller parses the pictures anew
// and writes it again (to a temporary file renamed into place, so a start
// that stops half-way or a second window leaves no half file).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "content/sprite_reader.h"

namespace horde::frontend {

// Pictures by name, as readPictureFolder gives them.
using Pictures = std::vector<std::pair<std::string, SpriteImage>>;

// Where the cache lives: $XDG_CACHE_HOME/horde, else ~/.cache/horde; empty
// when neither is known (no cache).
std::filesystem::path defaultCacheDir();

// The key of a picture folder: a hash of the names and contents of its
// picture files and its dressing.json.
uint64_t pictureKey(const std::filesystem::path& folder);

// The pictures stored under `key` in `file`, if they are there whole.
bool readPictureCache(const std::filesystem::path& file, uint64_t key, Pictures& out);
// Stores them; false (and nothing left behind) when the file cannot be written.
bool writePictureCache(const std::filesystem::path& file, uint64_t key, const Pictures& pictures);

}  // namespace horde::frontend
