// The packed atlas kept in a cache file between starts: a start with
// the same pictures reads them from it and draws the same atlas; a changed
// picture, a cut or damaged file, or a cache that cannot be written each
// leave the pictures as their text says (and a usable cache behind). Skies
// and backdrop layers are on pages of their own, made when wanted.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "frontend/sprite_bank.h"

namespace horde::frontend {
namespace {

namespace fs = std::filesystem;

class SpriteCache : public ::testing::Test {
 protected:
  SpriteCache() {
    root = fs::temp_directory_path() / ("horde-sprite-cache-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(fs::path(HORDE_SOURCE_DATA) / "sprites", root / "sprites");
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
  }
  ~SpriteCache() override {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    fs::remove_all(root);
  }
  fs::path file() const { return root / "cache" / "sprites.atlas"; }
  std::string bytes() const {
    std::ifstream in(file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void write(const std::string& b) const { std::ofstream(file(), std::ios::binary) << b; }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(root / "sprites"))
      if (entry.path().extension() == ".txt") out.push_back(entry.path().stem().string());
    return out;
  }

  // Every picture of `b` as in `a`: formats, frames and the atlas pixels,
  // every page made.
  void expectSame(SpriteBank& a, SpriteBank& b) const {
    ASSERT_EQ(a.size(), b.size());
    for (const std::string& name : names()) {
      ASSERT_NE(a.lookup(name), nullptr) << name;
      ASSERT_NE(b.lookup(name), nullptr) << name;
    }
    ASSERT_EQ(a.pagePixels().size(), b.pagePixels().size());
    for (size_t p = 0; p < a.pagePixels().size(); ++p) {
      SDL_Surface* x = a.pagePixels()[p].second;
      SDL_Surface* y = b.pagePixels()[p].second;
      ASSERT_EQ(x->w, y->w);
      ASSERT_EQ(x->h, y->h);
      for (int row = 0; row < x->h; ++row)
        ASSERT_EQ(std::memcmp(static_cast<const char*>(x->pixels) + row * x->pitch,
                              static_cast<const char*>(y->pixels) + row * y->pitch, x->w * 4),
                  0)
            << "page " << p << " row " << row;
    }
    for (const char* name : {"crate", "zombie", "ground", "sky_dusk"}) {
      const SpriteTexture *s = a.lookup(name), *t = b.lookup(name);
      ASSERT_TRUE(s && t) << name;
      EXPECT_EQ(s->width, t->width);
      EXPECT_EQ(s->height, t->height);
      EXPECT_EQ(s->tile.x, t->tile.x);
      EXPECT_EQ(s->border, t->border);
      EXPECT_EQ(s->bobPeriod, t->bobPeriod);
      ASSERT_EQ(s->animations.size(), t->animations.size()) << name;
      for (size_t i = 0; i < s->animations.size(); ++i) {
        EXPECT_EQ(s->animations[i].name, t->animations[i].name);
        EXPECT_EQ(s->animations[i].first, t->animations[i].first);
        EXPECT_EQ(s->animations[i].count, t->animations[i].count);
        EXPECT_EQ(s->animations[i].fps, t->animations[i].fps);
        EXPECT_EQ(s->animations[i].once, t->animations[i].once);
      }
      ASSERT_EQ(s->frames.size(), t->frames.size()) << name;
      for (size_t i = 0; i < s->frames.size(); ++i) {
        EXPECT_TRUE(SDL_RectEquals(&s->frames[i].rect, &t->frames[i].rect)) << name;
        EXPECT_TRUE(SDL_RectEquals(&s->frames[i].mirrored, &t->frames[i].mirrored)) << name;
        EXPECT_EQ(s->frames[i].opaque, t->frames[i].opaque) << name;
      }
    }
  }

  fs::path root;
  SDL_Surface* surface;
  SDL_Renderer* sdl;
};

TEST_F(SpriteCache, ASecondStartReadsTheSamePicturesFromTheCache) {
  SpriteBank text(sdl, root / "sprites");
  SpriteBank first(sdl, root / "sprites", root / "cache");
  ASSERT_TRUE(fs::exists(file()));
  auto stored = fs::last_write_time(file());
  SpriteBank second(sdl, root / "sprites", root / "cache");
  expectSame(text, first);
  expectSame(text, second);
  EXPECT_EQ(fs::last_write_time(file()), stored) << "a cache that matched is not written again";
}

TEST_F(SpriteCache, AChangedPictureIsReadFromItsText) {
  { SpriteBank warm(sdl, root / "sprites", root / "cache"); }
  std::string before = bytes();
  // The crate's first row turns red.
  std::string crate;
  {
    std::ifstream in(root / "sprites" / "crate.txt");
    crate.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  crate.replace(crate.find("palette\n"), 8, "palette\nR #ff0000\n");
  crate.replace(crate.find("pixels\nkkkkkkkkkkkk"), 19, "pixels\nRRRRRRRRRRRR");
  std::ofstream(root / "sprites" / "crate.txt") << crate;
  SpriteBank text(sdl, root / "sprites");
  SpriteBank cached(sdl, root / "sprites", root / "cache");
  expectSame(text, cached);
  EXPECT_NE(bytes(), before) << "the cache now holds the new pictures";
  SpriteBank again(sdl, root / "sprites", root / "cache");
  expectSame(text, again);
}

TEST_F(SpriteCache, ACutOrDamagedCacheIsRebuilt) {
  { SpriteBank warm(sdl, root / "sprites", root / "cache"); }
  SpriteBank text(sdl, root / "sprites");
  std::string good = bytes();
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x10;  // a byte of the pixels
  std::string badCount = good;
  badCount[32] = '\x7f';  // the count of pages
  for (const std::string& bad : {good.substr(0, good.size() / 3), flipped, badCount,
                                 std::string("garbage"), std::string()}) {
    write(bad);
    SpriteBank cached(sdl, root / "sprites", root / "cache");
    expectSame(text, cached);
    EXPECT_EQ(bytes(), good) << "rebuilt whole";
  }
}

// The level's sky and layers are made when the level is shown, and go when
// the next level is; the pages every scene draws from are made at the start.
TEST_F(SpriteCache, ABackdropsPageIsMadeWhenWantedAndLetGoWhenAnotherSceneIsShown) {
  for (const fs::path& cache :
       {fs::path(), root / "cache", root / "cache"}) {  // packed, stored, read
    SpriteBank bank(sdl, root / "sprites", cache);
    size_t shared = bank.pagePixels().size();
    const SpriteTexture* sky = bank.lookup("sky_dusk");
    ASSERT_NE(sky, nullptr);
    EXPECT_NE(sky->texture, nullptr);
    EXPECT_EQ(bank.pagePixels().size(), shared + 1);
    std::vector<SDL_Texture*> gone;
    int id = bank.listen({nullptr, [&](SDL_Texture* t) { gone.push_back(t); }});
    SDL_Texture* skyPage = sky->texture;
    bank.keepOnly({"sky_speed"});
    EXPECT_EQ(gone, std::vector<SDL_Texture*>{skyPage});
    EXPECT_EQ(sky->texture, nullptr) << "let go";
    EXPECT_NE(bank.lookup("sky_speed")->texture, nullptr);
    EXPECT_NE(bank.lookup("zombie")->texture, nullptr) << "a shared page stays";
    EXPECT_EQ(bank.pagePixels().size(), shared + 1);
    EXPECT_NE(bank.lookup("sky_dusk"), nullptr) << "made again when wanted";
    bank.unlisten(id);
  }
}

// A page of the cache file damaged after the start is found when that page
// is made: the pictures are packed anew, drawn as their text says, and the
// cache is whole again.
TEST_F(SpriteCache, ABackdropPageDamagedInTheFileIsPackedAnewWhenWanted) {
  { SpriteBank warm(sdl, root / "sprites", root / "cache"); }
  std::string good = bytes();
  SpriteBank text(sdl, root / "sprites");
  SpriteBank cached(sdl, root / "sprites", root / "cache");
  std::string damaged = good;
  damaged[damaged.size() - 3] ^= 0x10;  // the last page's pixels
  write(damaged);
  expectSame(text, cached);
  EXPECT_EQ(bytes(), good);
}

TEST_F(SpriteCache, ACacheThatCannotBeWrittenIsDoneWithout) {
  std::ofstream(root / "cache") << "a file where the folder would go";
  SpriteBank text(sdl, root / "sprites");
  SpriteBank cached(sdl, root / "sprites", root / "cache");
  expectSame(text, cached);
  for (const auto& entry : fs::directory_iterator(root))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
        << "no temporary file left: " << entry.path();
}

}  // namespace
}  // namespace horde::frontend
