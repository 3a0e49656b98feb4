// Pictures as text: the palette, the grid, the options, every mistake named
// with its line, and the game's own pictures.
#include "content/sprite_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace horde {
namespace {

// Hands parseSprite short texts and checks the image or the SpriteError that comes back. The good
// text goes from options through a palette of one-character keys to rows of those keys, and is
// checked by size, pixel and option. The bad texts are checked by a fragment of the message, which
// usually holds the file name passed in and a line number. The last test runs the same parser over
// the game's picture folder, gathers the file names and then looks for the ones scenes need.
TEST(Sprite, ReadsThePaletteAndTheGrid) {
  SpriteImage s = parseSprite(R"(# a tiny flag
tile 1 0.5
border 1
palette
  . transparent
  r #ff0000
  b #0000ff80
pixels
  rr.b
  .rbb
)",
                              "sprites/flag.txt");
  EXPECT_EQ(s.width, 4);
  EXPECT_EQ(s.height, 2);
  EXPECT_EQ(s.at(0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(s.at(2, 0).a, 0);  // transparent
  // Column 3 of the second row, .rbb, is b, written #0000ff80: the last two hex digits are alpha,
  // 0x80 = 128. A six-digit colour such as r gets 255.
  EXPECT_EQ(s.at(3, 1), (Rgba{0, 0, 255, 128}));
  EXPECT_EQ(s.at(0, 1).a, 0);  // rows are top first
  EXPECT_FLOAT_EQ(s.tile.x, 1);
  EXPECT_FLOAT_EQ(s.tile.y, 0.5f);
  EXPECT_EQ(s.border, 1);
}

TEST(Sprite, NamesEveryMistakeWithItsLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"palette\nk #000000\npixels\nkk\nk\n",
       "sprites/bad.txt:5: row 2 has 1 pixels, the first row 2"},
      {"palette\nk #000000\npixels\nkx\n", "sprites/bad.txt:4: pixel 'x' is not in the palette"},
      {"palette\nk #00000\n", "sprites/bad.txt:2: colour \"#00000\" is not #rrggbb"},
      {"palette\nk #000000\nk #ffffff\n", "sprites/bad.txt:3: palette key 'k' given twice"},
      {"palette\nkk #000000\n", "sprites/bad.txt:2: expected a palette entry"},
      {"pixels\nkk\n", "sprites/bad.txt:1: \"pixels\" needs a palette"},
      {"palette\nk #000000\n", "no pixels"},
      {"size 3 3\n", "sprites/bad.txt:1: unknown line \"size 3 3\""},
      {"tile 0 1\n", "sprites/bad.txt:1: expected \"tile WIDTH HEIGHT\""},
      {"border 2\npalette\nk #000000\npixels\nkk\nkk\n", "border 2 is more than half"},
      {"palette\nk #000000\npixels\nk k\n", "sprites/bad.txt:4: a pixel row has no spaces"},
      // Found by fuzzing: each once crashed, looped or was cast out of range.
      {"\v\n\f\npalette\n\v\f\nk #000000\npixels\nk\vk\n",
       "sprites/bad.txt:7: a pixel row has no spaces"},
      {"border 1e10\n", "sprites/bad.txt:1: expected \"border PIXELS\""},
      {"border nan\n", "sprites/bad.txt:1: expected \"border PIXELS\""},
      {"border inf\n", "sprites/bad.txt:1: expected \"border PIXELS\""},
      {"palette\nk #000000\nanimation walk nan\n", "sprites/bad.txt:3: expected \"animation"},
      {"tile 1e-6 1e-6\n", "sprites/bad.txt:1: expected \"tile WIDTH HEIGHT\""},
      {"tile nan 1\n", "sprites/bad.txt:1: expected \"tile WIDTH HEIGHT\""},
      {"tile 1 inf\n", "sprites/bad.txt:1: expected \"tile WIDTH HEIGHT\""},
      {"bob nan 1\n", "sprites/bad.txt:1: expected \"bob HEIGHT SECONDS\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseSprite(c.text, "sprites/bad.txt");
      // Reached when a bad text is accepted. An exception of another type passes the handler below
      // and fails the test as well.
      ADD_FAILURE() << "no error";
    } catch (const SpriteError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // The row is one pixel over the limit and the height is 1, so width alone must cause the error.
  std::string huge = "palette\nk #000000\npixels\n" + std::string(kMaxSpriteSide + 1, 'k') + "\n";
  EXPECT_THROW(parseSprite(huge, "big.txt"), SpriteError);
  // Lines of vertical tabs and form feeds alone are empty lines.
  SpriteImage s = parseSprite("\v\npalette\n\f\nk #000000\npixels\nk\n", "sprites/ok.txt");
  EXPECT_EQ(s.width, 1);
}

TEST(Sprite, TheGamesPicturesAllRead) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(HORDE_SOURCE_DATA) / "sprites";
  std::set<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".txt") continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    SCOPED_TRACE(e.path().string());
    SpriteImage s = parseSprite(text.str(), e.path().filename().string());
    EXPECT_GT(s.width * s.height, 0);
    // Stored without the extension, so player.txt counts as player in the check below.
    names.insert(e.path().stem().string());
  }
  // The names scenes use.
  for (const char* n : {"player", "zombie", "zombie_giant", "bullet", "coin", "diamond", "egg",
                        "heart", "ground", "crate", "button", "panel", "background"})
    EXPECT_TRUE(names.count(n)) << n;
}

}  // namespace
}  // namespace horde
