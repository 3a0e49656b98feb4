// A window session per test on SDL's offscreen driver, with a fresh folder of
// its own (prefs, screenshots, copied data) that goes with the test.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "frontend/letterbox.h"
#include "frontend/play_session.h"

namespace horde::frontend {

class OffscreenWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        std::string(test->test_suite_name()) + "-" + std::to_string(getpid()) + "-" + test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir = std::filesystem::temp_directory_path() / ("horde-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    s.reset();  // the session closes its store before the folder goes
    std::filesystem::remove_all(dir);
  }
  // A key going down or up, as SDL would queue it for the session.
  static void key(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  // Pixels of the last drawn frame in a logical rectangle that `test` accepts.
  template <class Test>
  int drawnPixels(const LogicalRect& r, Test test) {
    SDL_Surface* shot = s->capture();
    int n = 0;
    for (int y = static_cast<int>(kLogicalHeight - r.y - r.h); y < kLogicalHeight - r.y; ++y)
      for (int x = static_cast<int>(r.x); x < r.x + r.w; ++x)
        n += test(static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x]) ? 1 : 0;
    SDL_FreeSurface(shot);
    return n;
  }

  std::filesystem::path dir;
  std::unique_ptr<PlaySession> s;
};

}  // namespace horde::frontend
