// What the window adds to the game's own scenes, on SDL's offscreen driver:
// the menu's painted title and the stored totals, the moments between
// scenes (a death beat into the defeat scene, a banner as a reward room
// opens), and redrawing only what changes. The world's frames are the
// world's own: these only look at what is drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/play_world.h"
#include "frontend/play_session.h"
#include "game/combat/player_health.h"
#include "support/offscreen_window.h"

namespace horde::frontend {
namespace {

namespace fs = std::filesystem;

class GameWindow : public OffscreenWindowTest {
 protected:
  void open(int scene) {
    options.world.dataDir = HORDE_SOURCE_DATA;
    options.world.scene = scene;
    options.prefsPath = (dir / "prefs.sqlite").string();
    options.screenshot = (dir / "shot.png").string();
    s = std::make_unique<PlaySession>(options, playWorldSetUp(options, SqliteJournal::Wal));
    s->step();
  }
  World& w() { return s->world(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      s->pump();
      s->step();
    }
  }
  // Each frame drawn, as the window's loop draws them.
  void drawnFrames(int n) {
    for (int i = 0; i < n; ++i) {
      frames(1);
      if (s->needsRender()) s->render();
    }
  }
  static Rgba rgba(Uint32 p) {
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
            255};
  }

  PlayOptions options;
};

TEST_F(GameWindow, TheMenuShowsTheStoredCoinsAndDiamonds) {
  open(0);
  w().prefs().writeInt("coins", 1250);
  w().prefs().writeInt("diamonds", 37);
  frames(1);
  s->render();
  EXPECT_EQ(s->wallet().shown(), (std::vector<std::string>{"coins 1250", "diamonds 37"}));
  // The totals are the store's as they stand, read again each time they are drawn.
  w().prefs().writeInt("diamonds", 27);
  s->render();
  EXPECT_EQ(s->wallet().shown()[1], "diamonds 27");
  int gold = drawnPixels({1000, 630, 280, 90}, [](Uint32 p) {
    Rgba c = rgba(p);
    return c.r > 200 && c.g > 140 && c.b < 90;
  });
  EXPECT_GT(gold, 100) << "the coin is drawn in the top-right corner";
}

TEST_F(GameWindow, TheMenusTitleIsPaintedNotPlainText) {
  open(0);
  frames(1);
  s->render();
  // The title's letters are bone-coloured with a dark rim; a plain label would
  // be pure white.
  LogicalRect title{400, 600, 480, 110};
  int bone = drawnPixels(title, [](Uint32 p) {
    Rgba c = rgba(p);
    return c.r > 200 && c.g > 180 && c.b > 130 && c.b < 215 && c.r - c.b > 25;
  });
  int white = drawnPixels(title, [](Uint32 p) {
    Rgba c = rgba(p);
    return c.r > 250 && c.g > 250 && c.b > 250;
  });
  EXPECT_GT(bone, 1500);
  EXPECT_LT(white, bone / 4);
}

// The player dies: the world opens the defeat scene at once, as it always
// did; the window holds the level's last frame under a red flash and fades it
// into the defeat scene.
TEST_F(GameWindow, ADeathHoldsABeatAndFadesIntoTheDefeatScene) {
  open(1);
  drawnFrames(30);
  SceneObject* player = w().findByName("Player");
  ASSERT_TRUE(player);
  player->get<Health>()->takeHit(100000);
  drawnFrames(1);
  EXPECT_EQ(w().scenes().activeName(), "Defeat") << "the world goes on at once";
  EXPECT_FLOAT_EQ(s->moments().deathBeat(w()), 1);
  // Early in the beat the screen is the level's frame reddened, not the defeat scene.
  auto reddish = [](Uint32 p) {
    Rgba c = rgba(p);
    return c.r > c.g + 30 && c.r > c.b + 30;
  };
  drawnFrames(15);
  int redEarly = drawnPixels({0, 0, 1280, 720}, reddish);
  EXPECT_GT(s->moments().deathBeat(w()), 0);
  drawnFrames(60);
  EXPECT_EQ(s->moments().deathBeat(w()), 0) << "over in little more than a second";
  int redLate = drawnPixels({0, 0, 1280, 720}, reddish);
  EXPECT_GT(redEarly, 4 * redLate + 10000);
  EXPECT_FALSE(s->moments().playing(w()));
}

// A level won: its reward room opens at once and a banner in the stored
// language comes up over it, then goes.
TEST_F(GameWindow, ARewardRoomOpensUnderALevelCompleteBanner) {
  open(1);
  w().prefs().writeInt("language", 1);
  drawnFrames(5);
  w().scenes().loadIndex(10);  // as the level's countdown does when it runs out
  drawnFrames(1);
  EXPECT_EQ(w().scenes().activeName(), "TimerReward");
  EXPECT_EQ(s->moments().banner(w()), "Level complete!");
  drawnFrames(60);
  EXPECT_EQ(s->moments().banner(w()), "Level complete!");
  auto gold = [](Uint32 p) {
    Rgba c = rgba(p);
    return c.r > 220 && c.g > 170 && c.b < 110;
  };
  EXPECT_GT(drawnPixels({0, 230, 1280, 140}, gold), 2000) << "the banner's words and edges";
  drawnFrames(180);
  EXPECT_EQ(s->moments().banner(w()), "") << "gone after about three seconds";
  // Restarting the room is no new win.
  w().scenes().loadIndex(10);
  drawnFrames(2);
  EXPECT_EQ(s->moments().banner(w()), "");
}

// A scene shown first (a picture of the room) opens without a banner.
TEST_F(GameWindow, ARoomOpenedFirstHasNoBanner) {
  open(10);
  drawnFrames(3);
  EXPECT_EQ(s->moments().banner(w()), "");
  EXPECT_FALSE(s->moments().playing(w()));
}

// You Zombie's ghost badge beside "Продержись 11:11", still locked: a face
// that shows through its lock (green skin, red eyes) and a gold padlock,
// where a dark square covered a squeezed giant before.
TEST_F(GameWindow, TheLockedGhostBadgeReadsAsAFaceUnderAPadlock) {
  open(16);
  frames(2);
  s->render();
  LogicalRect badge{1196, 446, 48, 48};
  int skin = drawnPixels(badge, [](Uint32 p) {
    Rgba c = rgba(p);
    return c.g > 45 && c.g > c.r + 12 && c.g > c.b + 12;
  });
  int eyes = drawnPixels(badge, [](Uint32 p) {
    Rgba c = rgba(p);
    return c.r > 90 && c.r > 2 * c.g;
  });
  int padlock = drawnPixels(badge, [](Uint32 p) {
    Rgba c = rgba(p);
    return c.r > 200 && c.g > 150 && c.b < 110;
  });
  EXPECT_GT(skin, 600);
  EXPECT_GT(eyes, 20);
  EXPECT_GT(padlock, 150);
}

// A window of another size draws the game at its own size: the picture of
// the 1280x720 window scaled (the same colours where they are flat), the
// logical screen letterboxed in it. The bars of a window wider or taller
// than 16:9 (a phone on its side, a tall one) carry the screen's own edges
// drawn out and dimmed, not black; a death's beat reddens and fades the
// level's last frame at that size, bars and all. A window that changes size
// draws at its new size from the next frame on.
TEST_F(GameWindow, AWindowOfAnotherSizeShowsTheGameAtItsSize) {
  open(1);
  drawnFrames(3);
  SDL_Surface* logical = s->capture();
  ASSERT_TRUE(logical);
  s.reset();
  struct Size {
    int w, h;
    bool resized;  // opened at 1280x720, then given this size
  } sizes[] = {{844, 390, false}, {1920, 1080, false}, {600, 900, false}, {1600, 700, true}};
  for (Size size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) +
                 (size.resized ? " resized" : ""));
    options.windowWidth = size.resized ? 0 : size.w;
    options.windowHeight = size.resized ? 0 : size.h;
    s.reset();
    open(1);
    if (size.resized) {
      drawnFrames(1);
      SDL_SetWindowSize(s->window(), size.w, size.h);
    }
    drawnFrames(2);
    SDL_Surface* window = s->captureWindow();
    ASSERT_TRUE(window);
    ASSERT_EQ(window->w, size.w);
    ASSERT_EQ(window->h, size.h);
    auto at = [](SDL_Surface* p, int x, int y) {
      return rgba(static_cast<Uint32*>(p->pixels)[y * p->pitch / 4 + x]);
    };
    auto near = [](Rgba a, Rgba b, int by) {
      return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= by;
    };
    Letterbox box = Letterbox::fit(size.w, size.h);
    int same = 0, samples = 0;
    for (int y = 4; y < kLogicalHeight; y += 23)
      for (int x = 4; x < kLogicalWidth; x += 23) {
        Vec2 p = box.toWindow({static_cast<float>(x) + 0.5f, kLogicalHeight - y - 0.5f});
        ++samples;
        same +=
            near(at(logical, x, y), at(window, static_cast<int>(p.x), static_cast<int>(p.y)), 40);
      }
    EXPECT_GT(same, samples * 9 / 10) << same << " of " << samples << " samples alike";
    // The bars: the screen's edge beside them (a stretch of it averaged), dimmed.
    bool sides = box.left() >= 2, ends = box.top() >= 2;
    auto mean = [&](SDL_Surface* p, const SDL_Rect& r) {
      double c[3] = {0, 0, 0};
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
          Rgba v = at(p, x, y);
          c[0] += v.r, c[1] += v.g, c[2] += v.b;
        }
      double n = static_cast<double>(r.w) * r.h;
      return std::array<double, 3>{c[0] / n, c[1] / n, c[2] / n};
    };
    if (sides || ends) {
      auto thick = static_cast<int>(8 * box.scale());
      for (int along : {30, 180, 340}) {
        SCOPED_TRACE("at " + std::to_string(along));
        int x0 = static_cast<int>(std::ceil(box.left())),
            y0 = static_cast<int>(std::ceil(box.top()));
        SDL_Rect edge =
            sides ? SDL_Rect{x0, along - 16, thick, 33} : SDL_Rect{along - 16, y0, 33, thick};
        SDL_Rect bar = sides ? SDL_Rect{2, along, 1, 1} : SDL_Rect{along, 2, 1, 1};
        auto e = mean(window, edge), b = mean(window, bar);
        EXPECT_GT(b[0] + b[1] + b[2], 30) << "not black";
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], e[i] * 190.0 / 255, 16) << "the edge, dimmed";
      }
    }
    SDL_FreeSurface(window);
    // The death beat, in the window's pixels.
    auto redIn = [&](const SDL_Rect& r) {
      SDL_Surface* shot = s->captureWindow();
      int n = 0;
      for (int y = r.y; y < r.y + r.h; y += 2)
        for (int x = r.x; x < r.x + r.w; x += 2) {
          Rgba c = at(shot, x, y);
          n += c.r > c.g + 30 && c.r > c.b + 30;
        }
      SDL_FreeSurface(shot);
      return n;
    };
    auto redness = [&](const SDL_Rect& r) {
      SDL_Surface* shot = s->captureWindow();
      auto c = mean(shot, r);
      SDL_FreeSurface(shot);
      return c[0] - (c[1] + c[2]) / 2;
    };
    SDL_Rect whole{0, 0, size.w, size.h};
    SDL_Rect bar = sides ? SDL_Rect{0, 0, static_cast<int>(box.left()), size.h}
                         : SDL_Rect{0, 0, size.w, std::max(1, static_cast<int>(box.top()))};
    w().findByName("Player")->get<Health>()->takeHit(100000);
    drawnFrames(16);
    ASSERT_GT(s->moments().deathBeat(w()), 0);
    int early = redIn(whole);
    double earlyBar = redness(bar);
    drawnFrames(60);
    ASSERT_EQ(s->moments().deathBeat(w()), 0);
    int late = redIn(whole);
    EXPECT_GT(early, 4 * late + size.w * size.h / 4 / 20) << early << " then " << late;
    if (sides || ends) {
      EXPECT_GT(earlyBar, redness(bar) + 20) << "the bars redden too";
    }
  }
  SDL_FreeSurface(logical);
}

// The window's loop on a menu nobody touches draws its picture once and then
// leaves it on the screen; a hover, a change of the stored totals or a
// running level draws again.
TEST_F(GameWindow, AStillMenuIsNotRedrawnUntilSomethingChanges) {
  open(0);
  auto drawnIn = [&](int passes) {
    uint64_t before = s->framesDrawn();
    for (int i = 0; i < passes; ++i) s->tick(kFrameTime);
    return s->framesDrawn() - before;
  };
  drawnIn(10);  // the first picture
  EXPECT_EQ(drawnIn(120), 0u) << "two seconds of a still menu";
  EXPECT_GE(w().frame(), 130u) << "the world itself ran on";
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  Vec2 at = s->windowLetterbox().toWindow({640, 190});  // over "Играть"
  motion.motion.x = static_cast<int>(at.x);
  motion.motion.y = static_cast<int>(at.y);
  SDL_PushEvent(&motion);
  EXPECT_GE(drawnIn(1), 1u) << "the hover shows";
  EXPECT_EQ(drawnIn(60), 0u);
  w().prefs().writeInt("coins", 5);
  EXPECT_EQ(drawnIn(5), 1u) << "the coins shown changed";
  s.reset();
  open(1);
  drawnIn(10);
  EXPECT_GE(drawnIn(60), 55u) << "a running level moves";
}

}  // namespace
}  // namespace horde::frontend
