// Every picture of data/sprites/, packed into a few atlas textures: each
// frame beside its mirror image, so that sprites facing either way share one
// texture and are drawn in one batch. The skies and backdrop layers, each as
// large as a screen's worth of sprites and each shown by only some scenes,
// have pages of their own, made when first wanted and let go when a scene
// that does not show them starts. The packed atlas is kept in a cache file
// (atlas_cache.h), so a start with the same pictures parses none.
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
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
  size_t page = 0;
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

  // nullptr for an unknown name (reported once). The picture's page is
  // made if it was not.
  const SpriteTexture* find(const std::string& name);
  // nullptr for an unknown name, without a report (optional pictures).
  const SpriteTexture* lookup(const std::string& name);
  size_t size() const { return sprites_.size(); }
  // Each atlas page made so far, in page order, with its pixels (for SDL's
  // software renderer, the texture's own).
  std::vector<std::pair<SDL_Texture*, SDL_Surface*>> pagePixels() const;
  // Lets go of the pages of their own that hold none of `pictures` (the
  // sky and layers of the scene now shown) and makes those that do.
  void keepOnly(const std::vector<std::string>& pictures);
  const Dressing& dressing() const { return dressing_; }

  // Told of each page as it is made and before it is let go (a sprite
  // batch keeps copies made from its pixels). listen() gives the id to
  // stop with.
  struct PageListener {
    std::function<void(SDL_Texture*, SDL_Surface*)> made;
    std::function<void(SDL_Texture*)> gone;
  };
  int listen(PageListener listener);
  void unlisten(int id);

 private:
  struct Page {
    SDL_Texture* texture = nullptr;  // none while not made
    SDL_Surface* pixels = nullptr;
    int width = 0, height = 0;
    bool onDemand = false;
    std::vector<SpriteTexture*> pictures;
  };
  // The pages and pictures of `atlas` (no page made yet).
  void lay(PackedAtlas& atlas);
  // Makes page `i` from the cache file or the packed pixels; false when
  // they fall short.
  bool make(size_t i);
  // Makes page `i`, packing the pictures anew when the cache file's page
  // is damaged; false (reported) when there is no way to.
  bool makeOrRepack(size_t i);
  void letGo(size_t i);
  void clear();

  SDL_Renderer* renderer_;
  std::filesystem::path folder_, cacheFile_;
  uint64_t key_ = 0;
  std::unique_ptr<AtlasCacheReader> reader_;  // the cache file, while pages are read from it
  PackedAtlas packed_;                        // the pixels of pages not yet made, when packed here
  std::vector<Page> pages_;
  std::map<std::string, SpriteTexture> sprites_;
  std::map<std::string, bool> reported_;
  std::map<int, PageListener> listeners_;
  int nextListener_ = 0;
  Dressing dressing_;
};

}  // namespace horde::frontend
