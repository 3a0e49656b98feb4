// PNG files written and read back through libpng: a frame's pixels come back
// as they were, and a file that is missing or is no PNG is an error naming it.
#include "frontend/png_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace horde::frontend {
namespace {

namespace fs = std::filesystem;

// Saves a small surface with writePng, loads it again with readPng and compares the two, then
// gives readPng a path with nothing behind it and a text file with a .png name. Paths come from
// scratch, which puts the process id in the name so that test processes running side by side do
// not share files.
fs::path scratch(const std::string& name) {
  return fs::temp_directory_path() / ("horde_png_" + std::to_string(getpid()) + "_" + name);
}

TEST(PngFile, AFrameWrittenReadsBackPixelForPixel) {
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(frame, nullptr);
  // Column, row and their sum each drive one channel, so swapped channels or a flipped picture
  // give a mismatch: pixel (2,1) is 0xff645a03.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      static_cast<Uint32*>(frame->pixels)[y * frame->pitch / 4 + x] =
          0xff000000u | static_cast<Uint32>(x * 50) << 16 | static_cast<Uint32>(y * 90) << 8 |
          static_cast<Uint32>(x + y);
  fs::path file = scratch("frame.png");
  std::string error;
  ASSERT_TRUE(writePng(frame, file.string(), error)) << error;
  SDL_Surface* read = readPng(file.string(), error);
  ASSERT_NE(read, nullptr) << error;
  EXPECT_EQ(read->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
  ASSERT_EQ(read->w, 5);
  ASSERT_EQ(read->h, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(static_cast<Uint32*>(read->pixels)[y * read->pitch / 4 + x],
                static_cast<Uint32*>(frame->pixels)[y * frame->pitch / 4 + x])
          << "at " << x << "," << y;
  SDL_FreeSurface(read);
  SDL_FreeSurface(frame);
  fs::remove(file);
}

TEST(PngFile, AMissingOrBrokenFileIsAnErrorNamingIt) {
  fs::path broken = scratch("broken.png");
  // The unnamed stream closes at the end of this statement, so the text is written out before
  // readPng opens the file.
  std::ofstream(broken) << "not a picture";
  for (const fs::path& file : {scratch("missing.png"), broken}) {
    std::string error;
    EXPECT_EQ(readPng(file.string(), error), nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  }
  fs::remove(broken);
}

}  // namespace
}  // namespace horde::frontend
