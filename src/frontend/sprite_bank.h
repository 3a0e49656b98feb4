// Every picture of data/sprites/, packed into a few atlas textures: each
// frame beside its mirror image, so that sprites facing either way share one
// texture and are drawn in one batch. The packed atlas is kept in a cache
// file (atlas_cache.h), so a start with the same pictures parses none.
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/dressing.h"
#include "content/sprite_reader.h"
#include "frontend/atlas_cache.h"

namespace horde::frontend {

struct SpriteTexture : SpriteFormat {
  SDL_Texture* texture = nullptr;  // the atlas page holding every frame
  std::vector<SpriteFrame> frames;
};

class SpriteBank {
 public:
  // Reads every .txt file of `folder` and its dressing.json; throws
  // SpriteError on a broken picture, DressingError on a broken dressing or
  // one that names a picture the folder does not have. With a `cacheDir`,
  // the packed atlas is read from there when its key matches the folder's
  // contents, and written there when it did not.
  SpriteBank(SDL_Renderer* renderer, const std::filesystem::path& folder,
             const std::filesystem::path& cacheDir = {});
  ~SpriteBank();
  SpriteBank(const SpriteBank&) = delete;
  SpriteBank& operator=(const SpriteBank&) = delete;

  // nullptr for an unknown name (reported once).
  const SpriteTexture* find(const std::string& name);
  // nullptr for an unknown name, without a report (optional pictures).
  const SpriteTexture* lookup(const std::string& name) const;
  size_t size() const { return sprites_.size(); }
  // Each atlas page with its pixels (for SDL's software renderer, the
  // texture's own).
  const std::vector<std::pair<SDL_Texture*, SDL_Surface*>>& pagePixels() const { return pixels_; }
  const Dressing& dressing() const { return dressing_; }

 private:
  // The atlas's textures, their pixels from `atlas` or, with a reader, from
  // the cache file; false when the file falls short.
  bool upload(SDL_Renderer* renderer, PackedAtlas& atlas, AtlasCacheReader* reader);
  void clear();
  std::map<std::string, SpriteTexture> sprites_;
  std::map<std::string, bool> reported_;
  std::vector<SDL_Texture*> pages_;
  std::vector<std::pair<SDL_Texture*, SDL_Surface*>> pixels_;
  Dressing dressing_;
};

}  // namespace horde::frontend
