// A scene's backdrop layers as the renderer draws them: each moves its own
// share of the camera's move and repeats sideways, and its lowest row reaches
// down to the screen's bottom. Two one-colour strips, each with a marker
// column, in a picture folder of their own, drawn by SDL's software renderer.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "frontend/fonts.h"
#include "frontend/renderer.h"
#include "frontend/sprite_bank.h"
#include "support/test_world.h"

namespace horde::frontend {
namespace {

namespace fs = std::filesystem;

// A strip 320 pixels wide (a screen at 4 logical pixels a pixel), two high,
// in `fill` but for column `marker` in `mark`.
std::string strip(const char* fill, const char* mark, int marker) {
  std::string row(320, 'f');
  row[static_cast<size_t>(marker)] = 'm';
  return std::string("palette\nf ") + fill + "\nm " + mark + "\npixels\n" + row + "\n" + row + "\n";
}

// The camera at the origin, 72 pixels a unit, in a scene the dressing gives
// a cloud (with the screen, 600 pixels up, its lowest row clear), a far layer
// (a quarter of the view's move, 400 pixels up) and a near one (moving with
// the world, 100 pixels up).
const char* kScene = R"({
  "name": "Parallax",
  "objects": [
    {"name": "Camera", "components": [
      {"class": "Camera", "orthographicSize": 5, "background": "#000000"}]}
  ]
})";

class Layers : public ::testing::Test {
 protected:
  Layers() : t{{kScene}} {
    folder = fs::temp_directory_path() /
             ("horde_layers_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(folder);
    std::ofstream(folder / "far.txt") << strip("#204060", "#ff0000", 10);
    std::ofstream(folder / "near.txt") << strip("#406020", "#00ff00", 20);
    std::ofstream(folder / "cloud.txt") << "palette\n. transparent\nw #ffffff\npixels\n"
                                        << std::string(320, 'w') << "\n"
                                        << std::string(320, '.') << "\n";
    std::ofstream(folder / "dressing.json") << R"({"scenes": {"Parallax": {"layers": [
        {"picture": "cloud", "rate": 0, "bottom": 600},
        {"picture": "far", "rate": 0.25, "bottom": 400},
        {"picture": "near", "rate": 1, "bottom": 100}]}}})";
    surface = SDL_CreateRGBSurfaceWithFormat(0, kLogicalWidth, kLogicalHeight, 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    sprites = std::make_unique<SpriteBank>(sdl, folder);
    renderer = std::make_unique<Renderer>(sdl, *sprites, fonts);
    t.start();
  }
  ~Layers() override {
    renderer.reset();
    sprites.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  void drawWithCameraAt(float x) {
    t.object("Camera").setPosition({x, 0, 0});
    renderer->draw(t.world());
    SDL_RenderFlush(sdl);
    renderer->endFrame();
  }
  // The pixel at a logical point (y up), as 0xrrggbb.
  uint32_t at(int x, int y) const {
    return static_cast<const Uint32*>(
               surface->pixels)[(kLogicalHeight - 1 - y) * surface->pitch / 4 + x] &
           0xffffff;
  }
  // The left edge of the marker column on the logical row `y`, or -1.
  int marker(int y, uint32_t colour) const {
    for (int x = 0; x < kLogicalWidth; ++x)
      if (at(x, y) == colour) return x;
    return -1;
  }

  fs::path folder;
  test::TestWorld t;
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  std::unique_ptr<SpriteBank> sprites;
  Fonts fonts;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(Layers, EachLayerMovesItsShareOfTheViewsMoveAndRepeats) {
  drawWithCameraAt(0);
  EXPECT_EQ(marker(403, 0xff0000), 40);  // column 10, 4 logical pixels each
  EXPECT_EQ(marker(103, 0x00ff00), 80);
  EXPECT_EQ(at(640, 700), 0x000000u) << "above the layers the camera's background shows";
  // Two units right at 72 pixels a unit: the far layer slides 36 pixels left,
  // the near one the whole 144, its marker coming round again from the right.
  drawWithCameraAt(2);
  EXPECT_EQ(marker(403, 0xff0000), 4);
  EXPECT_EQ(marker(103, 0x00ff00), 80 - 144 + 1280);
  // Back where it was, every layer is where it was: the move is the view's, not the time's.
  drawWithCameraAt(0);
  EXPECT_EQ(marker(403, 0xff0000), 40);
  EXPECT_EQ(marker(103, 0x00ff00), 80);
}

// Far over near: each layer's lowest row fills the screen below it, the
// nearer drawn over the farther.
TEST_F(Layers, ALayersLowestRowReachesDownToTheScreensBottom) {
  drawWithCameraAt(0);
  EXPECT_EQ(at(300, 401), 0x204060u);
  EXPECT_EQ(marker(300, 0xff0000), 40);
  EXPECT_EQ(at(300, 300), 0x204060u);
  EXPECT_EQ(at(300, 0), 0x406020u);
  EXPECT_EQ(marker(50, 0x00ff00), 80);
  EXPECT_EQ(marker(50, 0xff0000), -1) << "the near layer covers the far one below it";
  EXPECT_EQ(at(300, 605), 0xffffffu);
  EXPECT_EQ(at(300, 500), 0x000000u) << "a clear lowest row reaches down as nothing";
}

}  // namespace
}  // namespace horde::frontend
