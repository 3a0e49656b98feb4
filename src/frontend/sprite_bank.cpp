#include "frontend/sprite_bank.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "content/picture_folder.h"

namespace horde::frontend {

namespace fs = std::filesystem;

namespace {

constexpr int kPageSide = kAtlasPageSide;
constexpr int kGap = 1;  // empty pixels between blocks, so no frame bleeds into another
constexpr const char* kCacheFile = "sprites.atlas";

uint32_t argb(Rgba p) {
  return static_cast<uint32_t>(p.a) << 24 | static_cast<uint32_t>(p.r) << 16 |
         static_cast<uint32_t>(p.g) << 8 | p.b;
}

// Shelves of blocks, tallest first: a block is a picture's frames stacked
// top to bottom, with their mirror images in a column beside them. Frames
// stand a pixel apart, so sampling at a frame's edge never picks up a
// neighbour's pixels. Skies and backdrop layers are never drawn mirrored, so
// they have no mirror column: the largest pictures take half the room.
PackedAtlas pack(const std::vector<std::pair<std::string, SpriteImage>>& images,
                 const Dressing& dressing) {
  struct Place {
    size_t image;
    int page, x, y;
  };
  std::set<std::string> unmirrored;
  for (const auto& [scene, dressed] : dressing.scenes()) {
    unmirrored.insert(dressed.sky);
    for (const BackdropLayer& l : dressed.layers) unmirrored.insert(l.picture);
  }
  for (const Look& look : dressing.looks()) unmirrored.erase(look.picture);
  auto mirrored = [&](size_t i) { return unmirrored.count(images[i].first) == 0; };
  std::vector<size_t> order(images.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto blockH = [&](size_t i) {
    return (images[i].second.height + kGap) * images[i].second.frames;
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return blockH(a) > blockH(b); });
  std::vector<Place> places;
  std::vector<int> pageHeights;
  int page = 0, x = 0, y = 0, shelf = 0;
  pageHeights.push_back(0);
  for (size_t i : order) {
    int w = (mirrored(i) ? 2 : 1) * (images[i].second.width + kGap), h = blockH(i);
    if (x + w > kPageSide) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    if (y + h > kPageSide) {
      ++page;
      pageHeights.push_back(0);
      x = y = shelf = 0;
    }
    places.push_back({i, page, x, y});
    x += w;
    shelf = std::max(shelf, h);
    pageHeights[page] = std::max(pageHeights[page], y + h);
  }
  PackedAtlas atlas;
  atlas.pages.resize(pageHeights.size());
  for (size_t p = 0; p < pageHeights.size(); ++p) {
    atlas.pages[p].height = std::max(1, pageHeights[p]);
    atlas.pages[p].pixels.assign(static_cast<size_t>(kPageSide) * atlas.pages[p].height, 0);
  }
  atlas.pictures.resize(images.size());
  for (const Place& at : places) {
    const auto& [name, image] = images[at.image];
    PackedAtlas::Picture& s = atlas.pictures[at.image];  // by name, as the images are
    s.name = name;
    s.format = image;
    s.page = at.page;
    std::vector<uint32_t>& pixels = atlas.pages[at.page].pixels;
    const bool hasMirror = mirrored(at.image);
    for (int f = 0; f < image.frames; ++f) {
      int top = at.y + f * (image.height + kGap);
      int mirror = hasMirror ? at.x + image.width + kGap : at.x;
      bool opaque = true;
      for (int row = 0; row < image.height; ++row)
        for (int col = 0; col < image.width; ++col) {
          Rgba p = image.at(col, row, f);
          opaque = opaque && p.a == 255;
          size_t line = static_cast<size_t>(top + row) * kPageSide;
          pixels[line + at.x + col] = argb(p);
          if (hasMirror) pixels[line + mirror + image.width - 1 - col] = argb(p);
        }
      s.frames.push_back({{at.x, top, image.width, image.height},
                          {mirror, top, image.width, image.height},
                          opaque});
    }
  }
  return atlas;
}

}  // namespace

SpriteBank::SpriteBank(SDL_Renderer* renderer, const fs::path& folder, const fs::path& cacheDir) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  uint64_t key = cacheDir.empty() ? 0 : atlasKey(folder);
  if (!cacheDir.empty()) {
    AtlasCacheReader reader;
    PackedAtlas layout;
    if (reader.open(cacheDir / kCacheFile, key, layout)) {
      bool whole = false;
      try {
        whole = upload(renderer, layout, &reader) && reader.finish();
      } catch (...) {
        clear();
        throw;
      }
      if (whole) {
        // The key covers the dressing too: it was checked against these
        // pictures when the atlas was stored.
        dressing_ = Dressing::read(folder / "dressing.json");
        return;
      }
      clear();
    }
  }
  PictureFolder read = readPictureFolder(folder);
  for (const auto& [name, image] : read.images)
    if (2 * (image.width + kGap) > kPageSide || (image.height + kGap) * image.frames > kPageSide)
      throw SpriteError("sprites/" + name + ".txt: " + std::to_string(image.frames) +
                        " frames of " + std::to_string(image.width) + "x" +
                        std::to_string(image.height) + " do not fit one atlas page of " +
                        std::to_string(kPageSide) + " pixels");
  dressing_ = std::move(read.dressing);
  PackedAtlas atlas = pack(read.images, dressing_);
  read.images.clear();
  if (!cacheDir.empty()) writeAtlasCache(cacheDir / kCacheFile, key, atlas);
  try {
    upload(renderer, atlas, nullptr);
  } catch (...) {
    clear();
    throw;
  }
}

void SpriteBank::clear() {
  for (SDL_Texture* t : pages_) SDL_DestroyTexture(t);
  for (auto& [t, s] : pixels_) SDL_FreeSurface(s);
  pages_.clear();
  pixels_.clear();
  sprites_.clear();
}

bool SpriteBank::upload(SDL_Renderer* renderer, PackedAtlas& atlas, AtlasCacheReader* reader) {
  SDL_RendererInfo info{};
  bool software =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  for (PackedAtlas::Page& page : atlas.pages) {
    int height = page.height;
    // SDL's software renderer keeps a streaming texture's pixels in memory
    // that locking hands out: the sprite batch's ready copies read them
    // there, so the atlas is held once. Other renderers keep a copy.
    SDL_Texture* t = SDL_CreateTexture(
        renderer, SDL_PIXELFORMAT_ARGB8888,
        software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, kPageSide, height);
    if (!t) throw SpriteError(std::string("sprites: no atlas texture: ") + SDL_GetError());
    pages_.push_back(t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);  // crisp pixel art
    // The page's rows into `rows`, from the packed atlas or the cache file.
    auto fill = [&](uint8_t* rows, int pitch) {
      if (reader) return reader->readPage(height, rows, pitch);
      for (int row = 0; row < height; ++row)
        std::memcpy(rows + static_cast<size_t>(row) * pitch,
                    page.pixels.data() + static_cast<size_t>(row) * kPageSide, kPageSide * 4);
      return true;
    };
    SDL_Surface* pixels = nullptr;
    if (!software) {
      pixels = SDL_CreateRGBSurfaceWithFormat(0, kPageSide, height, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!pixels) throw SpriteError(std::string("sprites: no atlas copy: ") + SDL_GetError());
      pixels_.emplace_back(t, pixels);
      if (!fill(static_cast<uint8_t*>(pixels->pixels), pixels->pitch)) return false;
      SDL_UpdateTexture(t, nullptr, pixels->pixels, pixels->pitch);
    } else {
      void* at = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(t, nullptr, &at, &pitch) != 0)
        throw SpriteError(std::string("sprites: atlas not writable: ") + SDL_GetError());
      bool filled = fill(static_cast<uint8_t*>(at), pitch);
      SDL_UnlockTexture(t);
      pixels = SDL_CreateRGBSurfaceWithFormatFrom(at, kPageSide, height, 32, pitch,
                                                  SDL_PIXELFORMAT_ARGB8888);
      if (!pixels) throw SpriteError(std::string("sprites: no atlas view: ") + SDL_GetError());
      pixels_.emplace_back(t, pixels);
      if (!filled) return false;
    }
    std::vector<uint32_t>().swap(page.pixels);  // uploaded: not held twice meanwhile
  }
  for (PackedAtlas::Picture& p : atlas.pictures) {
    SpriteTexture& s = sprites_[p.name];
    static_cast<SpriteFormat&>(s) = std::move(p.format);
    s.frames = std::move(p.frames);
    s.texture = pages_[static_cast<size_t>(p.page)];
  }
  return true;
}

SpriteBank::~SpriteBank() {
  for (SDL_Texture* t : pages_) SDL_DestroyTexture(t);
  for (auto& [t, s] : pixels_) SDL_FreeSurface(s);
}

const SpriteTexture* SpriteBank::lookup(const std::string& name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

const SpriteTexture* SpriteBank::find(const std::string& name) {
  if (const SpriteTexture* s = lookup(name)) return s;
  if (!reported_[name])
    std::fprintf(stderr, "horde: warning: no picture \"%s\" in data/sprites/\n", name.c_str());
  reported_[name] = true;
  return nullptr;
}

}  // namespace horde::frontend
