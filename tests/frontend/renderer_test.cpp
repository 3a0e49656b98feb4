// What the renderer puts on the screen for a small world: dressed pictures
// instead of the ones the level data names, health bars as green-to-red
// bars, and nothing spent on what lies off screen. Drawn by SDL's software
// renderer into a 1280x720 surface and read back pixel by pixel.
#include "frontend/renderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frontend/fonts.h"
#include "frontend/screen_output.h"
#include "frontend/sprite_bank.h"
#include "support/test_world.h"

namespace horde::frontend {
namespace {

// The camera at the origin, 72 pixels a unit; a crate named like a cactus,
// a plain crate, two crates far off screen and the player's health bar.
const char* kScene = R"({
  "objects": [
    {"name": "Camera", "components": [{"class": "Camera", "orthographicSize": 5}]},
    {"name": "Cactus1", "position": [-3, 0], "components": [
      {"class": "SpriteRenderer", "picture": "crate", "size": [2, 4]}]},
    {"name": "Box", "position": [3, 0], "components": [
      {"class": "SpriteRenderer", "picture": "crate", "size": [2, 2]}]},
    {"name": "FarLeft", "position": [-60, 0], "components": [
      {"class": "SpriteRenderer", "picture": "crate"}]},
    {"name": "FarUp", "position": [0, 40], "components": [
      {"class": "SpriteRenderer", "picture": "crate"}]},
    {"name": "Player", "tag": "Player", "components": [
      {"class": "Health", "health": 25, "maxHealth": 100}]},
    {"name": "HP", "components": [
      {"class": "Slider", "minValue": 0, "maxValue": 100, "value": 100, "anchor": "top-left",
       "offset": [215, -36], "size": [300, 24]},
      {"class": "HPbar", "slider": "HP", "playerHealth": "Player"}]}
  ]
})";

// A tiled strip of ground turned by 45 degrees about its centre at the origin.
const char* kTurnedGround = R"({
  "objects": [
    {"name": "Camera", "components": [{"class": "Camera", "orthographicSize": 5}]},
    {"name": "Slope", "rotation": 45, "components": [
      {"class": "SpriteRenderer", "picture": "ground", "size": [8, 0.5]}]}
  ]
})";

class Drawn : public ::testing::Test {
 protected:
  explicit Drawn(const char* scene = kScene) : t{{scene}} {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kLogicalWidth, kLogicalHeight, 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    sprites =
        std::make_unique<SpriteBank>(sdl, std::filesystem::path(HORDE_SOURCE_DATA) / "sprites");
    fonts = std::make_unique<Fonts>();
    renderer = std::make_unique<Renderer>(sdl, *sprites, *fonts);
    t.start();
  }
  ~Drawn() override {
    renderer.reset();
    fonts.reset();
    sprites.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  void draw() {
    t.frame();
    renderer->draw(t.world());
    SDL_RenderFlush(sdl);
    renderer->endFrame();
  }
  // The pixel at a logical point (y up).
  Rgba at(float x, float y) const {
    Uint32 p = static_cast<const Uint32*>(
        surface->pixels)[static_cast<int>(kLogicalHeight - 1 - y) * surface->pitch / 4 +
                         static_cast<int>(x)];
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
            255};
  }
  std::set<uint32_t> colours(const std::string& picture) const {
    std::set<uint32_t> out;
    const SpriteTexture* s = sprites->lookup(picture);
    for (const auto& [texture, pixels] : sprites->pagePixels()) {
      if (texture != s->texture) continue;
      const SDL_Rect& r = s->frames[0].rect;
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
          Uint32 p = static_cast<const Uint32*>(pixels->pixels)[y * pixels->pitch / 4 + x];
          if (p >> 24 == 255) out.insert(p & 0xffffff);
        }
    }
    return out;
  }
  static uint32_t rgb(Rgba c) { return static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b; }

  test::TestWorld t;
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  std::unique_ptr<SpriteBank> sprites;
  std::unique_ptr<Fonts> fonts;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(Drawn, ADressedObjectShowsItsOwnPictureAndTheRestTheirs) {
  draw();
  std::set<uint32_t> cactus = colours("cactus"), crate = colours("crate");
  // A column through the middle of each object, screen centre (640, 360), 72 px a unit.
  int cactusPixels = 0, cratePixels = 0;
  for (float y = 360 - 100; y < 360 + 100; y += 4) {
    cactusPixels += static_cast<int>(cactus.count(rgb(at(640 - 3 * 72, y))));
    EXPECT_EQ(crate.count(rgb(at(640 - 3 * 72, y))), 0u) << y;
  }
  for (float y = 360 - 50; y < 360 + 50; y += 4)
    cratePixels += static_cast<int>(crate.count(rgb(at(640 + 3 * 72, y))));
  EXPECT_GT(cactusPixels, 20);
  EXPECT_GT(cratePixels, 20);
}

TEST_F(Drawn, WhatLiesOffScreenIsNotDrawn) {
  draw();
  EXPECT_EQ(renderer->lastSprites(), 2);  // the cactus and the box, not the far crates
}

TEST_F(Drawn, TheHealthBarIsABarThatTurnsFromGreenToRed) {
  // The bar: 300 x 24 centred at (215, 720 - 36); its fill starts at x = 65 + 3.
  draw();
  draw();  // the bar follows the health in its frame hook
  Rgba quarter = at(90, 684);
  EXPECT_GT(quarter.r, quarter.g + 60) << "a quarter full is red";
  Rgba empty = at(300, 684);
  EXPECT_LT(empty.r + empty.g + empty.b, 200) << "the empty part is dark, no knob";
  t.callNow("Player", "Health.SetHealth", 75);
  draw();
  draw();
  Rgba full = at(300, 684);
  EXPECT_GT(full.g, full.r + 60) << "full is green";
}

// A window of another size is drawn at its own size, the logical screen
// letterboxed into it: at twice the size, with bars above and below, each
// logical pixel is a 2x2 block of the same colour (nearest sampling may move
// an edge by a pixel) and the bars are left as they were.
TEST_F(Drawn, AtTwiceTheSizeTheSamePictureAndTheBarsLeftAlone) {
  draw();
  draw();  // the health bar follows the health
  SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 2560, 1600, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* bigSdl = SDL_CreateSoftwareRenderer(big);
  {
    SpriteBank bigSprites(bigSdl, std::filesystem::path(HORDE_SOURCE_DATA) / "sprites");
    Renderer bigRenderer(bigSdl, bigSprites, *fonts);
    Letterbox box = Letterbox::fit(2560, 1600);
    ASSERT_FLOAT_EQ(box.scale(), 2);
    ASSERT_FLOAT_EQ(box.top(), 80);
    for (int i = 0; i < 2; ++i) {
      bigRenderer.draw(t.world(), box);
      SDL_RenderFlush(bigSdl);
      bigRenderer.endFrame();
    }
  }
  auto bigAt = [&](int x, int y) {
    return static_cast<const Uint32*>(big->pixels)[y * big->pitch / 4 + x] & 0xffffff;
  };
  int differ = 0, samples = 0;
  for (int y = 1; y < kLogicalHeight; y += 7)
    for (int x = 1; x < kLogicalWidth; x += 7) {
      ++samples;
      differ += bigAt(2 * x, 80 + 2 * (kLogicalHeight - 1 - y)) != rgb(at(x, y));
    }
  EXPECT_LT(differ, samples / 50) << differ << " of " << samples << " samples differ";
  int barPixels = 0;
  for (int x = 0; x < 2560; x += 5) barPixels += (bigAt(x, 40) != 0) + (bigAt(x, 1560) != 0);
  EXPECT_EQ(barPixels, 0) << "nothing is drawn in the bars";
  SDL_DestroyRenderer(bigSdl);
  SDL_FreeSurface(big);
}

// A window larger than the logical screen gets its frame drawn at its own
// size (ScreenOutput) and copied onto it unscaled: the same picture at twice
// the size, the bars above and below carrying the screen's edges, dimmed.
// The software renderer's frame of its own, blitted onto directly, shows the
// same picture as a frame texture drawn through SDL alone.
TEST_F(Drawn, ALargerWindowGetsItsFrameDrawnAtItsSize) {
  draw();
  draw();
  auto drawnBig = [&](bool ownPixels) {
    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 2560, 1600, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* frame =
        ownPixels ? SDL_CreateRGBSurfaceWithFormat(0, 2560, 1600, 32, SDL_PIXELFORMAT_RGB888)
                  : nullptr;
    SDL_Renderer* bigSdl = SDL_CreateSoftwareRenderer(ownPixels ? frame : big);
    {
      SpriteBank bigSprites(bigSdl, std::filesystem::path(HORDE_SOURCE_DATA) / "sprites");
      Renderer bigRenderer(bigSdl, bigSprites, *fonts);
      auto output = ownPixels ? std::make_unique<ScreenOutput>(bigSdl, frame, nullptr, big)
                              : std::make_unique<ScreenOutput>(bigSdl, big->format->format);
      for (int i = 0; i < 2; ++i) {
        Letterbox box = output->begin();
        EXPECT_FLOAT_EQ(box.scale(), 2) << "drawn at the window's size";
        bigRenderer.draw(t.world(), box, output->pixels());
        output->end();
        SDL_RenderFlush(bigSdl);
        bigRenderer.endFrame();
      }
      EXPECT_EQ(output->width(), 2560);
      EXPECT_EQ(output->height(), 1600);
    }
    SDL_DestroyRenderer(bigSdl);
    if (frame) SDL_FreeSurface(frame);
    return big;
  };
  auto pixel = [](SDL_Surface* s, int x, int y) {
    Uint32 p = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
    return Rgba{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                static_cast<uint8_t>(p), 255};
  };
  auto apart = [](Rgba a, Rgba b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  SDL_Surface* through = drawnBig(false);
  SDL_Surface* direct = drawnBig(true);
  int unlike = 0;
  for (int y = 0; y < 1600; y += 3)
    for (int x = 0; x < 2560; x += 3)
      unlike += apart(pixel(through, x, y), pixel(direct, x, y)) > 6;
  EXPECT_LT(unlike, 2560 * 1600 / 9 / 1000) << unlike << " pixels unlike";
  for (SDL_Surface* big : {through, direct}) {
    SCOPED_TRACE(big == direct ? "the software frame" : "a frame texture");
    int differ = 0, samples = 0;
    for (int y = 1; y < kLogicalHeight; y += 7)
      for (int x = 1; x < kLogicalWidth; x += 7) {
        ++samples;
        differ += apart(pixel(big, 2 * x, 80 + 2 * (kLogicalHeight - 1 - y)), at(x, y)) > 24;
      }
    EXPECT_LT(differ, samples / 50) << differ << " of " << samples << " samples differ";
    // Each bar: the edge beside it averaged along a stretch and dimmed, so no
    // brighter than the edge's brightest and not black where the edge is not.
    for (auto [bar, edge] : {std::pair{40, 81}, std::pair{1560, 1518}}) {
      SCOPED_TRACE("bar row " + std::to_string(bar));
      int brightest = 0, darkest = 3 * 255, edgeBrightest = 0;
      for (int x = 0; x < 2560; x += 5) {
        Rgba b = pixel(big, x, bar), e = pixel(big, x, edge);
        brightest = std::max(brightest, b.r + b.g + b.b);
        darkest = std::min(darkest, b.r + b.g + b.b);
        edgeBrightest = std::max(edgeBrightest, e.r + e.g + e.b);
      }
      EXPECT_GT(darkest, 0) << "not black";
      EXPECT_LE(brightest, edgeBrightest * 190 / 255 + 3) << "dimmed";
    }
  }
  SDL_FreeSurface(through);
  SDL_FreeSurface(direct);
}

// A crate across the screen's left edge, in a window wider than the screen:
// the part beyond the edge would fall in the bar, which stays as it was.
const char* kAtTheEdge = R"({
  "objects": [
    {"name": "Camera", "components": [{"class": "Camera", "orthographicSize": 5}]},
    {"name": "Edge", "position": [-8.9, 0], "components": [
      {"class": "SpriteRenderer", "picture": "crate", "size": [3, 3]}]}
  ]
})";

class DrawnAtTheEdge : public Drawn {
 protected:
  DrawnAtTheEdge() : Drawn(kAtTheEdge) {}
};

TEST_F(DrawnAtTheEdge, ASpriteAcrossTheEdgeStopsAtTheBar) {
  SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 1600, 720, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* wideSdl = SDL_CreateSoftwareRenderer(wide);
  std::set<uint32_t> crate = colours("crate");
  {
    SpriteBank wideSprites(wideSdl, std::filesystem::path(HORDE_SOURCE_DATA) / "sprites");
    Renderer wideRenderer(wideSdl, wideSprites, *fonts);
    t.frame();
    wideRenderer.draw(t.world(), Letterbox::fit(1600, 720));  // bars of 160 at each side
    SDL_RenderFlush(wideSdl);
  }
  auto at = [&](int x, int y) {
    return static_cast<const Uint32*>(wide->pixels)[y * wide->pitch / 4 + x] & 0xffffff;
  };
  int inBar = 0, onScreen = 0;
  for (int y = 300; y < 420; y += 4) {
    for (int x = 0; x < 160; x += 4) inBar += at(x, y) != 0;
    for (int x = 160; x < 200; x += 4) onScreen += static_cast<int>(crate.count(at(x, y)));
  }
  EXPECT_EQ(inBar, 0);
  EXPECT_GT(onScreen, 50) << "the crate is drawn up to the edge";
  SDL_DestroyRenderer(wideSdl);
  SDL_FreeSurface(wide);
}

// A crate larger than the screen is drawn straight from the atlas, not from
// a ready copy; across the left edge, only the part that shows is scaled,
// and its right edge stays where the whole would put it.
const char* kLargeAcrossTheEdge = R"({
  "objects": [
    {"name": "Camera", "components": [{"class": "Camera", "orthographicSize": 5}]},
    {"name": "Large", "position": [-8, 0], "components": [
      {"class": "SpriteRenderer", "picture": "crate", "size": [24, 12]}]}
  ]
})";

class DrawnLarge : public Drawn {
 protected:
  DrawnLarge() : Drawn(kLargeAcrossTheEdge) {}
};

TEST_F(DrawnLarge, ALargePictureAcrossTheEdgeKeepsItsPlace) {
  draw();
  std::set<uint32_t> crate = colours("crate");
  // From x = 640 + (-8 - 12) * 72 (off screen) to 640 + (-8 + 12) * 72 = 928.
  int inside = 0, outside = 0;
  for (float y = 100; y < 620; y += 8) {
    inside += static_cast<int>(crate.count(rgb(at(2, y))) + crate.count(rgb(at(924, y))));
    outside += static_cast<int>(crate.count(rgb(at(932, y))));
  }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
}

// A tiled area far larger than the screen, turned by one degree: every one of
// its 1e6 tiles was once drawn (a larger one filled the memory).
const char* kHugeTurnedGround = R"({
  "objects": [
    {"name": "Camera", "components": [{"class": "Camera", "orthographicSize": 5}]},
    {"name": "Plain", "rotation": 1, "components": [
      {"class": "SpriteRenderer", "picture": "ground", "size": [2000, 1000]}]}
  ]
})";

// The answers a panel puts in a text field are shown whole: the shop's promo field (700 x 60)
// holds every one at its own size, and a field of 300 shows them in smaller letters that fit.
TEST(FieldText, AnAnswerIsFittedToTheFieldNotCut) {
  Fonts fonts;
  const char* answers[] = {"АВП можно разблокировать!", "+150 алмазов!", "+50 монет!",
                           "Секретное достижение!",     "Неверный код!", "+200 монет!"};
  for (const char* a : answers) {
    EXPECT_EQ(fonts.fittingSize(a, 30, 680, 14), 30) << a;
    const int s = fonts.fittingSize(a, 30, 300, 14);
    int w = 0, h = 0;
    TTF_SizeUTF8(fonts.at(s), a, &w, &h);
    EXPECT_LE(w, 300) << a << " at " << s;
    if (s < 30) {
      TTF_SizeUTF8(fonts.at(s + 1), a, &w, &h);
      EXPECT_GT(w, 300) << a << ": the largest size that fits";
    }
  }
  EXPECT_LT(fonts.fittingSize("АВП можно разблокировать!", 30, 300, 14), 30);
  EXPECT_EQ(fonts.fittingSize("АВП можно разблокировать!", 30, 20, 14), 14) << "never below";
}

class DrawnTurned : public Drawn {
 protected:
  DrawnTurned() : Drawn(kTurnedGround) {}
};

TEST_F(DrawnTurned, ATiledPictureTurnsWithItsObject) {
  draw();
  std::set<uint32_t> ground = colours("ground");
  // Along the strip's turned length (3 units out on the diagonal from the
  // screen centre, 72 px a unit) there is ground; where it would lie unturned
  // there is none.
  int along = 0, flat = 0;
  for (float d = -3; d <= 3; d += 0.25f) {
    along +=
        static_cast<int>(ground.count(rgb(at(640 + d * 0.7071f * 72, 360 + d * 0.7071f * 72))));
    if (std::abs(d) > 1) flat += static_cast<int>(ground.count(rgb(at(640 + d * 72, 360))));
  }
  EXPECT_GT(along, 20);
  EXPECT_EQ(flat, 0);
}

class DrawnHuge : public Drawn {
 protected:
  DrawnHuge() : Drawn(kHugeTurnedGround) {}
};

TEST_F(DrawnHuge, ATurnedTiledAreaDrawsOnlyTheTilesOnScreen) {
  draw();
  // The screen is 17.8 x 10 units, a tile 1 x 2: its diagonal's square holds
  // some 200 tiles; every tile of the area would be 1e6.
  EXPECT_LT(renderer->lastSprites(), 400);
  // And the screen is covered: its corners and centre show ground.
  std::set<uint32_t> ground = colours("ground");
  for (auto [x, y] : {std::pair{2.0f, 2.0f},
                      {1277.0f, 2.0f},
                      {2.0f, 717.0f},
                      {1277.0f, 717.0f},
                      {640.0f, 360.0f}})
    EXPECT_EQ(ground.count(rgb(at(x, y))), 1u) << x << "," << y;
}

// The camera at the origin and the game's coin drop as a template: Destroyd
// removes a copy 20 s after its first frame.
const char* kDrop = R"({
  "objects": [
    {"name": "Camera", "components": [
      {"class": "Camera", "orthographicSize": 5, "background": "#000000"}]}
  ],
  "templates": [
    {"name": "Coin", "components": [
      {"class": "CircleCollider", "radius": 0.3, "isTrigger": true},
      {"class": "SpriteRenderer", "picture": "coin", "size": [0.5, 0.5], "sortingOrder": 1},
      {"class": "Bonus", "bonusName": "coin"},
      {"class": "Destroyd"}]}
  ]
})";

class DrawnDrop : public Drawn {
 protected:
  DrawnDrop() : Drawn(kDrop) {
    renderer->effects().playSound = [this](const std::string& clip, float) {
      played.push_back(clip);
    };
  }
  // A coin dropped at the screen's centre; the game time it fell at.
  double drop() {
    t.world().copy(t.world().findByPath("#Coin", false), {0, 0, 0});
    return t.world().gameTime();
  }
  // Whether the frame just drawn shows anything over the black background
  // where the coin lies (36 pixels across at 72 a unit).
  bool coinShown() const {
    for (float y = 360 - 18; y < 360 + 18; y += 2)
      for (float x = 640 - 18; x < 640 + 18; x += 2)
        if (rgb(at(x, y)) != 0) return true;
    return false;
  }
  std::vector<std::string> played;
};

TEST_F(DrawnDrop, ADropBlinksFasterAndFasterInItsLastSecondsThenGoesQuietly) {
  double fell = drop();
  draw();  // seen before its Destroyd has started, and after
  draw();
  EXPECT_TRUE(coinShown());
  auto age = [&] { return t.world().gameTime() - fell; };
  while (age() < 15.5) t.frame();  // unwatched: its time is read when next seen
  int frames = 0;
  for (; age() < 16.5; ++frames) {
    draw();
    ASSERT_TRUE(coinShown()) << "steady at " << age() << " s";
  }
  EXPECT_GE(frames, 59);
  while (age() < 17.02) t.frame();
  // Hidden on some frames, shown on others, and changing more often in the
  // last second than in the first.
  int shown = 0, hidden = 0, changesEarly = 0, changesLate = 0;
  bool last = true;
  while (age() < 19.98) {
    draw();
    bool now = coinShown();
    (now ? shown : hidden) += 1;
    if (now != last && age() < 18) ++changesEarly;
    if (now != last && age() >= 19) ++changesLate;
    last = now;
    EXPECT_EQ(t.count("Coin"), 1) << "only drawn blinking, still in the world at " << age();
  }
  EXPECT_GT(shown, 40);
  EXPECT_GT(hidden, 40);
  EXPECT_GE(changesEarly, 4);
  EXPECT_GT(changesLate, changesEarly + 4);
  while (age() < 20.2) draw();
  EXPECT_EQ(t.count("Coin"), 0);
  EXPECT_FALSE(coinShown());
  EXPECT_TRUE(played.empty()) << "a drop that ran out is not a pickup: " << played.front();
}

TEST_F(DrawnDrop, ADropTakenBeforeItsTimeSparklesAsAPickup) {
  double fell = drop();
  while (t.world().gameTime() - fell < 18) draw();  // taken while it blinks
  t.world().destroy(*t.world().findByName("Coin"));
  draw();
  draw();
  EXPECT_EQ(std::count(played.begin(), played.end(), "pickup"), 1);
}

}  // namespace
}  // namespace horde::frontend
