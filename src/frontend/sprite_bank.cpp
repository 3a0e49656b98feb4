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
// Pictures of at least this many pixels (all frames) have a page of their own.
constexpr int kOwnPagePixels = 128 * 64;
constexpr const char* kCacheFile = "sprites.atlas";

// Matches SDL_PIXELFORMAT_ARGB8888, with alpha in the top byte: opaque red becomes 0xFFFF0000. The
// casts come before the shifts because an alpha above 127 would not fit a signed int when shifted
// by 24.
uint32_t argb(Rgba p) {
  return static_cast<uint32_t>(p.a) << 24 | static_cast<uint32_t>(p.r) << 16 |
         static_cast<uint32_t>(p.g) << 8 | p.b;
}

// Shelves of blocks, tallest first: a block is a picture's frames stacked
// top to bottom, with their mirror images in a column beside them. Frames
// stand a pixel apart, so sampling at a frame's edge never picks up a
// neighbour's pixels. Skies and backdrop layers are never drawn mirrored, so
// they have no mirror column. They and the other large pictures (a shop's
// or a menu's art), each shown by few scenes, have a page of their own, made
// when it is wanted; the rest share pages as narrow as packs them into the
// least room.
struct Block {
  size_t image;
  int w, h;
};
struct Place {
  size_t image;
  int page, x, y;
};
struct Shelves {
  std::vector<Place> places;
  std::vector<int> heights;  // of each page
};

Shelves shelve(const std::vector<Block>& blocks, int width) {
  Shelves out;
  int page = 0, x = 0, y = 0, shelf = 0;
  out.heights.push_back(0);
  for (const Block& b : blocks) {
    if (x + b.w > width) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    if (y + b.h > kPageSide) {
      ++page;
      out.heights.push_back(0);
      x = y = shelf = 0;
    }
    out.places.push_back({b.image, page, x, y});
    x += b.w;
    shelf = std::max(shelf, b.h);
    out.heights[static_cast<size_t>(page)] =
        std::max(out.heights[static_cast<size_t>(page)], y + b.h);
  }
  return out;
}

PackedAtlas pack(const std::vector<std::pair<std::string, SpriteImage>>& images,
                 const Dressing& dressing) {
  std::set<std::string> unmirrored;
  for (const auto& [scene, dressed] : dressing.scenes()) {
    unmirrored.insert(dressed.sky);
    for (const BackdropLayer& l : dressed.layers) unmirrored.insert(l.picture);
  }
  for (const Look& look : dressing.looks()) unmirrored.erase(look.picture);
  auto mirrored = [&](size_t i) { return unmirrored.count(images[i].first) == 0; };
  auto blockH = [&](size_t i) {
    return (images[i].second.height + kGap) * images[i].second.frames;
  };
  auto blockW = [&](size_t i) { return (mirrored(i) ? 2 : 1) * (images[i].second.width + kGap); };
  auto ownPage = [&](size_t i) {
    const SpriteImage& image = images[i].second;
    return !mirrored(i) || image.width * image.height * image.frames >= kOwnPagePixels;
  };
  std::vector<Block> shared;
  int widest = 1;
  for (size_t i = 0; i < images.size(); ++i)
    if (!ownPage(i)) {
      shared.push_back({i, blockW(i), blockH(i)});
      widest = std::max(widest, shared.back().w);
    }
  std::stable_sort(shared.begin(), shared.end(),
                   [](const Block& a, const Block& b) { return a.h > b.h; });
  int width = kPageSide;
  Shelves best = shelve(shared, width);
  auto area = [](const Shelves& s, int w) {
    size_t a = 0;
    for (int h : s.heights) a += static_cast<size_t>(w) * std::max(1, h);
    return a;
  };
  for (int w = 64; w < kPageSide; w += 64)
    if (w >= widest)
      if (Shelves s = shelve(shared, w); area(s, w) < area(best, width)) {
        best = std::move(s);
        width = w;
      }
  PackedAtlas atlas;
  for (int h : best.heights) atlas.pages.push_back({width, std::max(1, h), false, 0, {}});
  for (size_t i = 0; i < images.size(); ++i)
    if (ownPage(i)) {
      best.places.push_back({i, static_cast<int>(atlas.pages.size()), 0, 0});
      atlas.pages.push_back({blockW(i) - kGap, blockH(i) - kGap, true, 0, {}});
    }
  for (PackedAtlas::Page& page : atlas.pages)
    page.pixels.assign(static_cast<size_t>(page.width) * page.height, 0);
  atlas.pictures.resize(images.size());
  for (const Place& at : best.places) {
    const auto& [name, image] = images[at.image];
    PackedAtlas::Picture& s = atlas.pictures[at.image];  // by name, as the images are
    s.name = name;
    s.format = image;
    s.page = at.page;
    PackedAtlas::Page& page = atlas.pages[static_cast<size_t>(at.page)];
    const bool hasMirror = mirrored(at.image);
    for (int f = 0; f < image.frames; ++f) {
      int top = at.y + f * (image.height + kGap);
      int mirror = hasMirror ? at.x + image.width + kGap : at.x;
      bool opaque = true;
      for (int row = 0; row < image.height; ++row)
        for (int col = 0; col < image.width; ++col) {
          Rgba p = image.at(col, row, f);
          opaque = opaque && p.a == 255;
          size_t line = static_cast<size_t>(top + row) * page.width;
          page.pixels[line + at.x + col] = argb(p);
          if (hasMirror) page.pixels[line + mirror + image.width - 1 - col] = argb(p);
        }
      s.frames.push_back({{at.x, top, image.width, image.height},
                          {mirror, top, image.width, image.height},
                          opaque});
    }
  }
  return atlas;
}

PictureFolder readChecked(const fs::path& folder) {
  PictureFolder read = readPictureFolder(folder);
  for (const auto& [name, image] : read.images)
    if (2 * (image.width + kGap) > kPageSide || (image.height + kGap) * image.frames > kPageSide)
      throw SpriteError("sprites/" + name + ".txt: " + std::to_string(image.frames) +
                        " frames of " + std::to_string(image.width) + "x" +
                        std::to_string(image.height) + " do not fit one atlas page of " +
                        std::to_string(kPageSide) + " pixels");
  return read;
}

}  // namespace

SpriteBank::SpriteBank(SDL_Renderer* renderer, const fs::path& folder, const fs::path& cacheDir)
    : renderer_(renderer), folder_(folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  if (!cacheDir.empty()) {
    cacheFile_ = cacheDir / kCacheFile;
    key_ = atlasKey(folder);
    auto reader = std::make_unique<AtlasCacheReader>();
    PackedAtlas layout;
    if (reader->open(cacheFile_, key_, layout)) {
      reader_ = std::move(reader);
      lay(layout);
      bool whole = true;
      try {
        for (size_t i = 0; i < pages_.size() && whole; ++i)
          if (!pages_[i].onDemand) whole = make(i);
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
  PictureFolder read = readChecked(folder);
  dressing_ = std::move(read.dressing);
  packed_ = pack(read.images, dressing_);
  read.images.clear();
  if (!cacheFile_.empty()) writeAtlasCache(cacheFile_, key_, packed_);
  try {
    lay(packed_);
    for (size_t i = 0; i < pages_.size(); ++i)
      if (!pages_[i].onDemand) make(i);
  } catch (...) {
    clear();
    throw;
  }
}

void SpriteBank::lay(PackedAtlas& atlas) {
  for (const PackedAtlas::Page& p : atlas.pages)
    pages_.push_back({nullptr, nullptr, p.width, p.height, p.onDemand, {}});
  for (PackedAtlas::Picture& p : atlas.pictures) {
    SpriteTexture& s = sprites_[p.name];
    static_cast<SpriteFormat&>(s) = std::move(p.format);
    s.frames = std::move(p.frames);
    s.page = static_cast<size_t>(p.page);
    pages_[s.page].pictures.push_back(&s);
  }
}

void SpriteBank::clear() {
  for (size_t i = 0; i < pages_.size(); ++i) letGo(i);
  pages_.clear();
  sprites_.clear();
  reader_.reset();
}

bool SpriteBank::make(size_t i) {
  Page& page = pages_[i];
  SDL_RendererInfo info{};
  bool software =
      SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // SDL's software renderer keeps a streaming texture's pixels in memory
  // that locking hands out: the sprite batch's ready copies read them
  // there, so the atlas is held once. Other renderers keep a copy.
  SDL_Texture* t = SDL_CreateTexture(
      renderer_, SDL_PIXELFORMAT_ARGB8888,
      software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, page.width, page.height);
  if (!t) throw SpriteError(std::string("sprites: no atlas texture: ") + SDL_GetError());
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);  // crisp pixel art
  // The page's rows into `rows`, from the cache file or the packed atlas.
  auto fill = [&](uint8_t* rows, int pitch) {
    if (reader_) return reader_->readPage(i, rows, pitch);
    std::vector<uint32_t>& from = packed_.pages[i].pixels;
    if (from.size() != static_cast<size_t>(page.width) * page.height) return false;
    for (int row = 0; row < page.height; ++row)
      std::memcpy(rows + static_cast<size_t>(row) * pitch,
                  from.data() + static_cast<size_t>(row) * page.width,
                  static_cast<size_t>(page.width) * 4);
    // Made: not held twice meanwhile (a page of its own is kept to be made again).
    if (!page.onDemand) std::vector<uint32_t>().swap(from);
    return true;
  };
  SDL_Surface* pixels = nullptr;
  bool filled = false;
  if (!software) {
    pixels =
        SDL_CreateRGBSurfaceWithFormat(0, page.width, page.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pixels) {
      SDL_DestroyTexture(t);
      throw SpriteError(std::string("sprites: no atlas copy: ") + SDL_GetError());
    }
    filled = fill(static_cast<uint8_t*>(pixels->pixels), pixels->pitch);
    if (filled) SDL_UpdateTexture(t, nullptr, pixels->pixels, pixels->pitch);
  } else {
    void* at = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &at, &pitch) != 0) {
      SDL_DestroyTexture(t);
      throw SpriteError(std::string("sprites: atlas not writable: ") + SDL_GetError());
    }
    filled = fill(static_cast<uint8_t*>(at), pitch);
    SDL_UnlockTexture(t);
    pixels = SDL_CreateRGBSurfaceWithFormatFrom(at, page.width, page.height, 32, pitch,
                                                SDL_PIXELFORMAT_ARGB8888);
    if (!pixels) {
      SDL_DestroyTexture(t);
      throw SpriteError(std::string("sprites: no atlas view: ") + SDL_GetError());
    }
  }
  if (!filled) {
    SDL_FreeSurface(pixels);
    SDL_DestroyTexture(t);
    return false;
  }
  page.texture = t;
  page.pixels = pixels;
  for (SpriteTexture* s : page.pictures) s->texture = t;
  for (auto& [id, l] : listeners_)
    if (l.made) l.made(t, pixels);
  return true;
}

bool SpriteBank::makeOrRepack(size_t i) {
  if (make(i)) return true;
  // The cache file's page is not as stored: the pictures are packed anew
  // (the same layout, as long as the folder still holds what the key says)
  // and stored again.
  reader_.reset();
  std::string why;
  try {
    if (atlasKey(folder_) == key_) {
      PictureFolder read = readChecked(folder_);
      packed_ = pack(read.images, read.dressing);
      writeAtlasCache(cacheFile_, key_, packed_);
      for (size_t p = 0; p < pages_.size(); ++p)
        if (pages_[p].texture && !pages_[p].onDemand)
          std::vector<uint32_t>().swap(packed_.pages[p].pixels);
      if (packed_.pages.size() == pages_.size() && make(i)) return true;
    }
    why = "the pictures changed since the start";
  } catch (const std::exception& e) {
    why = e.what();
  }
  std::fprintf(stderr, "horde: warning: sprites: a page of the atlas cannot be made (%s)\n",
               why.c_str());
  return false;
}

void SpriteBank::letGo(size_t i) {
  Page& page = pages_[i];
  if (!page.texture) return;
  for (auto& [id, l] : listeners_)
    if (l.gone) l.gone(page.texture);
  SDL_FreeSurface(page.pixels);
  SDL_DestroyTexture(page.texture);
  page.texture = nullptr;
  page.pixels = nullptr;
  for (SpriteTexture* s : page.pictures) s->texture = nullptr;
}

void SpriteBank::keepOnly(const std::vector<std::string>& pictures) {
  std::vector<bool> wanted(pages_.size(), false);
  for (const std::string& name : pictures)
    if (auto it = sprites_.find(name); it != sprites_.end()) wanted[it->second.page] = true;
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].onDemand && !wanted[i]) letGo(i);
  for (size_t i = 0; i < pages_.size(); ++i)
    if (wanted[i] && !pages_[i].texture) makeOrRepack(i);
}

std::vector<std::pair<SDL_Texture*, SDL_Surface*>> SpriteBank::pagePixels() const {
  std::vector<std::pair<SDL_Texture*, SDL_Surface*>> out;
  for (const Page& p : pages_)
    if (p.texture) out.emplace_back(p.texture, p.pixels);
  return out;
}

int SpriteBank::listen(PageListener listener) {
  listeners_[nextListener_] = std::move(listener);
  return nextListener_++;
}

void SpriteBank::unlisten(int id) { listeners_.erase(id); }

SpriteBank::~SpriteBank() {
  listeners_.clear();  // whoever listened goes first or is going
  for (size_t i = 0; i < pages_.size(); ++i) letGo(i);
}

const SpriteTexture* SpriteBank::lookup(const std::string& name) {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) return nullptr;
  SpriteTexture& s = it->second;
  if (!s.texture && !makeOrRepack(s.page)) return nullptr;
  return &s;
}

// Unlike lookup, this reports a missing picture, once per name, so a caller asking every frame
// does not flood stderr.
const SpriteTexture* SpriteBank::find(const std::string& name) {
  if (const SpriteTexture* s = lookup(name)) return s;
  if (!reported_[name])
    std::fprintf(stderr, "horde: warning: no picture \"%s\" in data/sprites/\n", name.c_str());
  reported_[name] = true;
  return nullptr;
}

}  // namespace horde::frontend
