// The window's presentation of a world: pictures with animations, the
// dressing that picks them, the watch that notices what happened to each
// object between world frames, and the effects it starts. A real world is
// stepped; only what the window shows is looked at (the world is only read).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "content/dressing.h"
#include "content/sprite_reader.h"
#include "engine/physics.h"
#include "engine/process_state.h"
#include "frontend/animator.h"
#include "frontend/effects.h"
#include "frontend/object_watch.h"
#include "frontend/sprite_bank.h"
#include "support/game_level.h"
#include "support/test_world.h"

namespace horde::frontend {
namespace {

// Checks what the window makes of a world it only reads. Sprite text is parsed into frames and
// named animations, ObjectWatch reports events such as a hit or a vanished object, poseOf picks a
// frame for a watched object at a given time, and Effects turns events into particles, sounds and
// camera shake. The watch is asked after a world frame has run, and its events go to Effects
// together with a time. The later tests use the game's own pictures from HORDE_SOURCE_DATA, drawn
// by an SDL software renderer into a surface.
TEST(SpriteAnimations, FramesFollowTheirAnimationLines) {
  SpriteImage s = parseSprite(R"(bob 0.1 2
palette
  . transparent
  a #ff0000
  b #00ff00
pixels
  a.
  .a
animation run 10
pixels
  b.
  .b
pixels
  .b
  b.
animation death 4 once
pixels
  aa
  aa
)",
                              "sprites/walker.txt");
  // One frame stands before the first animation line, two under run and one under death. That puts
  // run at frames 1 and 2 and death at frame 3.
  EXPECT_EQ(s.frames, 4);
  EXPECT_EQ(s.width, 2);
  EXPECT_EQ(s.height, 2);
  // The last argument is the frame. Frame 0 has only red and transparent pixels, so green proves
  // that the pixel came from an animation's frame.
  EXPECT_EQ(s.at(0, 0, 1), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(s.at(1, 0, 2), (Rgba{0, 255, 0, 255}));
  ASSERT_EQ(s.animations.size(), 2u);
  const SpriteAnimation& run = *s.animation("run");
  EXPECT_EQ(run.first, 1);
  EXPECT_EQ(run.count, 2);
  EXPECT_FLOAT_EQ(run.fps, 10);
  EXPECT_FALSE(run.once);
  EXPECT_TRUE(s.animation("death")->once);
  EXPECT_FLOAT_EQ(s.bobHeight, 0.1f);
  EXPECT_FLOAT_EQ(s.bobPeriod, 2);
  // A loop wraps; a run-once animation stays on its last frame.
  EXPECT_EQ(frameAt(run, 0.05), 1);
  // At 10 frames a second, 0.15 s is step 1, frame 1 + 1 = 2. Then 0.25 s is step 2, which in a
  // loop of two is frame 1 again.
  EXPECT_EQ(frameAt(run, 0.15), 2);
  EXPECT_EQ(frameAt(run, 0.25), 1);
  EXPECT_EQ(frameAt(*s.animation("death"), 9.0), 3);
}

TEST(SpriteAnimations, NameEveryMistakeWithItsLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"palette\nk #000000\nanimation run 8\nanimation idle 2\npixels\nk\n",
       "sprites/bad.txt:4: animation \"run\" has no frames"},
      {"palette\nk #000000\npixels\nk\nanimation run 8\n", "animation \"run\" has no frames"},
      {"palette\nk #000000\nanimation run 0\n", "sprites/bad.txt:3: expected \"animation NAME"},
      {"palette\nk #000000\nanimation run 8 twice\n", "sprites/bad.txt:3: expected \"animation"},
      {"palette\nk #000000\nanimation run 8\npixels\nk\nanimation run 8\n",
       "sprites/bad.txt:6: animation \"run\" given twice"},
      {"palette\nk #000000\npixels\nkk\nkk\npixels\nkk\n",
       "sprites/bad.txt:7: frame 2 has 1 rows, the first frame 2"},
      {"palette\nk #000000\npixels\nkk\npixels\nk\n", "sprites/bad.txt:6: row 1 has 1 pixels"},
      {"palette\nk #000000\nanimation run 8\nk\n", "sprites/bad.txt:4: an animation's rows need"},
      {"palette\nk #000000\npixels\npixels\nk\n",
       "sprites/bad.txt:4: a \"pixels\" line with no rows"},
      {"bob 2 1\n", "sprites/bad.txt:1: expected \"bob HEIGHT SECONDS\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseSprite(c.text, "sprites/bad.txt");
      // A plain failure rather than a fatal one, so the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const SpriteError& e) {
      // The expected text is looked for inside the message, so a case may give just its beginning
      // or leave out the file and line.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// A player who can be hurt and fire its bullets, a zombie that can be hit, a
// coin and a crate.
const char* kScene = R"({
  "objects": [
    {"name": "Player", "tag": "Player", "position": [0, 1], "components": [
      {"class": "SpriteRenderer", "picture": "player", "size": [0.8, 1.6]},
      {"class": "Health", "health": 100, "maxHealth": 100},
      {"class": "AudioSource", "clip": "shot"},
      {"class": "Shooting", "shot": "#Bullet", "startPos": "Player/Muzzle"}],
     "children": [{"name": "Muzzle", "position": [0.6, 0.2]}]},
    {"name": "Zombie", "tag": "Zombie", "position": [5, 1], "components": [
      {"class": "SpriteRenderer", "picture": "crate"},
      {"class": "ZombieHealth", "health": 1}]},
    {"name": "Coin", "position": [2, 0.5], "components": [
      {"class": "SpriteRenderer", "picture": "coin"}]},
    {"name": "Crate", "position": [3, 0.5], "components": [
      {"class": "SpriteRenderer", "picture": "crate"}]}
  ],
  "templates": [
    {"name": "Bullet", "components": [
      {"class": "Body", "mass": 1, "gravityScale": 0},
      {"class": "SpriteRenderer", "picture": "bullet", "size": [0.3, 0.15]},
      {"class": "Shot"}]}
  ]
})";

// The tests below refer to looks by position: entry 1 is the "Co*" glob and entry 2 the muzzle, so
// a new entry belongs at the end. "Co*" takes Coin but not Crate, which stays without a look.
const char* kDressing = R"({
  "looks": [
    {"tag": "Zombie", "picture": "zombie", "hitSound": "hit",
     "vanish": {"burst": "#00ff00", "animation": "death", "sound": "death_walker"}},
    {"name": "Co*", "vanish": {"sparkle": true, "sound": "pickup"}},
    {"name": "Muzzle", "parent": "Player", "picture": "fx_muzzle"}
  ]
})";

class Watching : public ::testing::Test {
 protected:
  // The world is started here but no frame is run, so a test's first step is also the first time
  // the watch sees the objects.
  Watching() : dressing(Dressing::parse(kDressing, "dressing.json")), watch(dressing) { t.start(); }
  // A world frame, then what the window noticed in it.
  std::vector<WatchEvent::Kind> step() {
    t.frame();
    std::vector<WatchEvent::Kind> seen;
    watch.observe(t.world(), [&](const WatchEvent& e) {
      seen.push_back(e.kind);
      // An object that matched no look has a null one; its sound is recorded as an empty name. The
      // events list grows over the whole test, while step returns just the kinds of its own frame.
      events.push_back({e.kind, e.object->look ? e.object->look->vanish.sound : "", e.at});
    });
    return seen;
  }
  struct Seen {
    WatchEvent::Kind kind;
    std::string sound;
    Vec2 at;
  };
  // The second scene exists so that a test can leave the first one.
  test::TestWorld t{{kScene, R"({"objects": [{"name": "Other"}]})"}};
  // The watch hands out pointers into this dressing's looks, so the dressing is declared first: it
  // is built before the watch and destroyed after it.
  Dressing dressing;
  ObjectWatch watch;
  std::vector<Seen> events;
};

using K = WatchEvent::Kind;

TEST_F(Watching, HitsHurtsShotsAndWhatVanishedEachOnce) {
  EXPECT_TRUE(step().empty());
  // A quarter of the zombie's health of 1, so it is hit and lives. The 5 dealt at the end is more
  // than it has and makes it vanish.
  t.callNow("Zombie", "ZombieHealth.TakeDamage", 0.25);
  EXPECT_EQ(step(), std::vector<K>{K::Hit});
  EXPECT_TRUE(step().empty());  // health unchanged: no second hit
  t.callNow("Player", "Health.TakeHit", 10);
  EXPECT_EQ(step(), std::vector<K>{K::Hurt});
  t.call("Player", "Shooting.Shot");
  EXPECT_EQ(step(), std::vector<K>{K::Shot});
  // The player stands at (0, 1) and its muzzle sits at (0.6, 0.2) from it, which gives (0.6, 1.2).
  EXPECT_NEAR(events.back().at.x, 0.6f, 1e-5);  // at the muzzle
  EXPECT_NEAR(events.back().at.y, 1.2f, 1e-5);
  t.world().destroy(t.object("Coin"));
  t.world().destroy(t.object("Crate"));
  EXPECT_EQ(step(), (std::vector<K>{K::Vanished, K::Vanished}));
  EXPECT_EQ(events[events.size() - 2].sound, "pickup");
  EXPECT_EQ(events.back().sound, "");  // undressed: vanishes with nothing
  t.callNow("Zombie", "ZombieHealth.TakeDamage", 5);
  step();
  // Just the last event of the step is looked at, so a hit reported before the vanishing would not
  // fail the test.
  EXPECT_EQ(events.back().kind, K::Vanished);
  EXPECT_EQ(events.back().sound, "death_walker");
  EXPECT_NEAR(events.back().at.x, 5, 1e-5);
}

TEST_F(Watching, ASceneChangeIsNotADeath) {
  // The watch must first have seen the old scene's objects; otherwise none could be missed after
  // the change and the test would prove nothing.
  step();
  t.world().scenes().loadIndex(1);
  EXPECT_TRUE(step().empty());
  EXPECT_EQ(watch.sceneName(), t.world().scenes().activeName());
}

TEST_F(Watching, LooksMatchByTagNameGlobAndParent) {
  step();
  EXPECT_EQ(watch.find(t.object("Zombie"))->look->picture, "zombie");
  // Addresses are compared, so the watch has to return the dressing's own entry and not an equal
  // copy.
  EXPECT_EQ(watch.find(t.object("Coin"))->look, &dressing.looks()[1]);
  EXPECT_EQ(watch.find(t.object("Crate"))->look, nullptr);
  EXPECT_EQ(watch.lookFor(t.object("Player/Muzzle")), &dressing.looks()[2]);
}

TEST_F(Watching, AShooterFacesItsShotsAndAnythingElseTheWayItLastMoved) {
  step();
  SceneObject& player = t.object("Player");
  SceneObject& zombie = t.object("Zombie");
  player.setPosition({-1, 1, 0});
  zombie.setPosition({4, 1, 0});
  step();
  // These references are read again after later steps, so the test relies on observe updating an
  // object's entry in place.
  const Watched& p = *watch.find(player);
  const Watched& z = *watch.find(zombie);
  EXPECT_EQ(p.aim, 1);
  EXPECT_EQ(p.facing, 1) << "running left, the player still faces the way it shoots";
  EXPECT_EQ(z.aim, 0);
  EXPECT_EQ(z.facing, -1);
  step();  // standing still keeps the way it faces
  EXPECT_EQ(z.facing, -1);
  zombie.setPosition({5, 1, 0});
  step();
  EXPECT_EQ(z.facing, 1);
  // Its shots fly right, out of the front of the picture it shows.
  t.call("Player", "Shooting.Shot");
  step();
  step();
  // Without this flag the loop would pass when no shot exists. Only the Bullet template has a
  // Body, so having one is what marks a shot here.
  bool seen = false;
  for (SceneObject* o : t.world().objects())
    if (const Watched* shot = o->get<Body>() ? watch.find(*o) : nullptr) {
      seen = true;
      EXPECT_GT(shot->velocity.x, 0) << o->path();
      EXPECT_EQ(shot->velocity.x > 0 ? 1 : -1, p.facing);
    }
  EXPECT_TRUE(seen) << "no shot flew";
}

TEST_F(Watching, WhileTheGameIsPausedItsPicturesStandStill) {
  step();
  SceneObject& player = t.object("Player");
  player.setPosition({2, 1, 0});
  step();
  double before = watch.now();
  Vec2 running = watch.find(player)->velocity;
  setTimeScale(0);
  step();
  step();
  EXPECT_EQ(watch.now(), before);
  EXPECT_EQ(watch.find(player)->velocity.x, running.x) << "a paused runner keeps running";
  // The time scale is set by a free function and not on this world, so it is put back to 1 before
  // the test ends. The checks above are not fatal and cannot skip this line.
  setTimeScale(1);
  step();
  EXPECT_GT(watch.now(), before);
}

TEST(Poses, RunShootAndBobFollowWhatTheObjectDid) {
  SpriteTexture t;
  t.frames.resize(6, SpriteFrame{{0, 0, 1, 1}, {1, 0, 1, 1}, false});
  // Each entry is name, frames a second, once, first frame and count: frame 0 is idle, 1 and 2
  // run, 3 shoot, 4 and 5 back.
  t.animations = {{"idle", 2, false, 0, 1},
                  {"run", 10, false, 1, 2},
                  {"shoot", 10, true, 3, 1},
                  {"back", 10, false, 4, 2}};
  Watched w;
  w.size = {1, 2};
  w.velocity = {-3, 0};
  w.facing = -1;
  Pose p = poseOf(t, w, 0.12);
  // 0.12 s at 10 frames a second is step 1, so run gives 1 + 1 = 2, and back, below, gives 4 + 1 =
  // 5.
  EXPECT_EQ(p.frame, &t.frames[2]);  // run, second frame
  EXPECT_TRUE(p.mirrored);
  // A shooter aiming right runs left backwards, unturned; right, it runs.
  w.aim = w.facing = 1;
  p = poseOf(t, w, 0.12);
  EXPECT_EQ(p.frame, &t.frames[5]);
  EXPECT_FALSE(p.mirrored);
  w.velocity = {3, 0};
  EXPECT_EQ(poseOf(t, w, 0.12).frame, &t.frames[2]);
  w.velocity = {-3, 0};
  // Aim and movement now agree, so once the shot is over the pose returns to run and not to back:
  // 0.45 s is step 4, which wraps to frame 1.
  w.aim = w.facing = -1;
  w.shotAt = 0.1;
  EXPECT_EQ(poseOf(t, w, 0.15).frame, &t.frames[3]);  // shooting wins over running
  EXPECT_EQ(poseOf(t, w, 0.45).frame, &t.frames[1]);  // and is over
  // A picture that only spins neither turns nor stops; a bob lifts it.
  SpriteTexture coin;
  coin.frames.resize(2, SpriteFrame{{0, 0, 1, 1}, {1, 0, 1, 1}, false});
  coin.animations = {{"spin", 4, false, 0, 2}};
  coin.bobHeight = 0.5f;
  coin.bobPeriod = 1;
  w = Watched{};
  w.size = {1, 1};
  w.facing = -1;
  EXPECT_FALSE(poseOf(coin, w, 0).mirrored);
  EXPECT_EQ(poseOf(coin, w, 0.3).frame, &coin.frames[1]);
  // With a period of 1 s the top comes at a quarter and the bottom at three quarters. The bottom
  // is 0, so a bob raises the picture by up to bobHeight and does not sink it.
  EXPECT_NEAR(poseOf(coin, w, 0.25).lift, 0.5f, 1e-5);  // the top of the bob
  EXPECT_NEAR(poseOf(coin, w, 0.75).lift, 0, 1e-5);
}

}  // namespace
}  // namespace horde::frontend

namespace horde::frontend {
namespace {

// The game's own pictures on a software renderer drawing into a surface.
class EffectsOnTheGamesPictures : public ::testing::Test {
 protected:
  EffectsOnTheGamesPictures() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    bank = std::make_unique<SpriteBank>(renderer,
                                        std::filesystem::path(HORDE_SOURCE_DATA) / "sprites");
    effects = std::make_unique<Effects>(*bank);
    effects->playSound = [this](const std::string& clip, float volume) {
      played.push_back(clip);
      volumes.push_back(volume);
    };
    effects->volume = 0.5f;
  }
  // Torn down in the reverse order of building, as each part was made from the one before it. Left
  // to the members' own destructors, effects and bank would go only after this body had destroyed
  // the renderer.
  ~EffectsOnTheGamesPictures() override {
    effects.reset();
    bank.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  std::unique_ptr<SpriteBank> bank;
  std::unique_ptr<Effects> effects;
  std::vector<std::string> played;
  std::vector<float> volumes;
};

TEST_F(EffectsOnTheGamesPictures, ADeathBurstsSoundsAndIsGoneSoon) {
  const Dressing& d = bank->dressing();
  Look zombie = *std::find_if(d.looks().begin(), d.looks().end(),
                              [](const Look& l) { return l.tag == "Zombie" && l.name.empty(); });
  Watched w;
  w.look = &zombie;
  w.size = {0.9f, 1.8f};
  w.picture = "zombie";
  effects->take({WatchEvent::Kind::Vanished, &w, {3, 1}}, 1.0);
  EXPECT_GT(effects->particles(), 10u);
  EXPECT_EQ(played, std::vector<std::string>{"death_walker"});
  EXPECT_FLOAT_EQ(volumes[0], 0.5f);
  // advance takes a time on the same clock as take, not a step length. The burst began at 1.0, so
  // this is 0.3 s into it and the next call 2 s.
  effects->advance(1.3);
  EXPECT_GT(effects->particles(), 0u);
  effects->advance(3.0);
  EXPECT_EQ(effects->particles(), 0u);
  effects->take({WatchEvent::Kind::Hurt, &w, {0, 0}}, 3.0);
  EXPECT_EQ(played.back(), "hit");
}

TEST_F(EffectsOnTheGamesPictures, AHurtEveryStepSoundsAFewTimesASecond) {
  Watched w;
  // The sixty hurts run from 0 to 59/60 s, so a fifth sound, due at 1.2 s, falls outside the loop.
  for (int frame = 0; frame < 60; ++frame)
    effects->take({WatchEvent::Kind::Hurt, &w, {0, 0}}, frame / 60.0);
  EXPECT_EQ(played.size(), 4u);  // at 0, 0.3, 0.6 and 0.9 s
  Look coin;
  coin.name = "Coin";
  coin.vanish.sound = "pickup";
  w.look = &coin;
  for (int i = 0; i < 5; ++i) effects->take({WatchEvent::Kind::Vanished, &w, {0, 0}}, 2.0);
  EXPECT_EQ(played.size(), 5u) << "five coins taken at once: one pickup sound";
}

TEST_F(EffectsOnTheGamesPictures, TheNukeShakesTheCameraBriefly) {
  Look nuke;
  nuke.component = "Yaderka";
  nuke.vanish.shake = 0.35f;
  Watched w;
  w.look = &nuke;
  effects->take({WatchEvent::Kind::Vanished, &w, {0, 0}}, 2.0);
  Vec2 s = effects->shake(2.05);
  // One axis may be near zero at a given moment, so the two are added before asking whether the
  // camera moved at all.
  EXPECT_GT(std::fabs(s.x) + std::fabs(s.y), 0.01f);
  EXPECT_LE(std::fabs(s.x), 0.35f);
  Vec2 after = effects->shake(2.6);
  EXPECT_EQ(after.x, 0);
  EXPECT_EQ(after.y, 0);
}

TEST_F(EffectsOnTheGamesPictures, EveryLookNamesPicturesAndSoundsTheGameHas) {
  namespace fs = std::filesystem;
  fs::path sounds = fs::path(HORDE_SOURCE_DATA) / "sounds";
  for (const Look& l : bank->dressing().looks()) {
    if (!l.picture.empty()) {
      EXPECT_TRUE(bank->lookup(l.picture)) << l.picture;
    }
    for (const std::string& clip : {l.hitSound, l.vanish.sound}) {
      if (!clip.empty()) {
        EXPECT_TRUE(fs::exists(sounds / (clip + ".json"))) << clip;
      }
    }
    // An animation is looked up in the look's own picture, so a look that names no picture has
    // nothing to check it against.
    if (!l.vanish.animation.empty() && !l.picture.empty()) {
      EXPECT_TRUE(bank->lookup(l.picture)->animation(l.vanish.animation))
          << l.picture << " has no " << l.vanish.animation;
    }
  }
}

}  // namespace
}  // namespace horde::frontend

namespace horde::frontend {
namespace {

// The shop's loot case: the window hears the win once, in the frame the
// reel shows its drop panel, and not while the reel runs or stands shown.
TEST(LootCaseWin, SoundsOnceAsTheDropPanelOpens) {
  test::GameLevel g(3, [](PrefStore& p) { p.writeInt("diamonds", 100); });
  // With an empty dressing no object gets a look, so no look's sounds can mix with the win.
  Dressing none;
  ObjectWatch watch(none);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    // The bank and effects live in an inner block so that they are gone before the renderer and
    // surface are destroyed below.
    SpriteBank bank(renderer, std::filesystem::path(HORDE_SOURCE_DATA) / "sprites");
    Effects effects(bank);
    std::vector<std::string> played;
    effects.playSound = [&](const std::string& clip, float) { played.push_back(clip); };
    int wonAt = -1, openedAt = -1;
    for (int f = 0; f < 60 * 10; ++f) {
      // The presses are two frames apart, so the world runs in between and each panel can open
      // before its button is pressed.
      if (f == 2) g.press("ShopUI/Tabs/Cases");
      if (f == 4) g.press("ShopUI/Pages/Cases/Case/Buy");
      if (f == 6) g.press("CasePanel/Spin");
      g.frame();
      watch.observe(g.world(), [&](const WatchEvent& e) {
        // This keeps the last such event while openedAt keeps the first frame with the panel, so a
        // win reported again later would break their equality.
        if (e.kind == WatchEvent::Kind::DropShown) wonAt = f;
        effects.take(e, watch.now());
      });
      if (openedAt < 0 && g.world().findByPath("CasePanel/Drop")) openedAt = f;
    }
    // Spin is pressed at frame 6, so a panel found after frame 60 means the reel ran for most of a
    // second. It also catches a panel that never opened, which leaves -1.
    ASSERT_GT(openedAt, 60) << "seed 1 stops on a card";
    EXPECT_EQ(wonAt, openedAt);
    EXPECT_EQ(std::count(played.begin(), played.end(), "win"), 1);
    // playSound is replaced above and opens no file, so the clip's presence has to be checked
    // separately.
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(HORDE_SOURCE_DATA) / "sounds" / "win.json"));
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace horde::frontend

namespace horde::frontend {
namespace {

// The reel ticks once for every gap between cards that passes its marker: the
// world ticks where a frame lands in a gap, and the window for each gap a
// fast frame stepped over, so the ticks run from a rattle to a slow click.
TEST(LootCaseTicks, EveryGapThatPassesTheMarkerTicksOnce) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  {
    SpriteBank bank(renderer, std::filesystem::path(HORDE_SOURCE_DATA) / "sprites");
    for (uint64_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      test::GameLevel g(
          3, [](PrefStore& p) { p.writeInt("diamonds", 100); }, seed);
      Dressing none;
      ObjectWatch watch(none);
      Effects effects(bank);
      int windowTicks = 0, worldTicks = 0, doubled = 0;
      int thisFrame = 0;
      effects.playSound = [&](const std::string& clip, float) {
        if (clip == "tick") ++windowTicks, ++thisFrame;
      };
      float startX = 0;
      for (int f = 0; f < 60 * 9; ++f) {
        if (f == 2) g.press("ShopUI/Tabs/Cases");
        if (f == 4) g.press("ShopUI/Pages/Cases/Case/Buy");
        if (f == 6) g.press("CasePanel/Spin");
        // The log keeps growing, so its size before the frame marks where this frame's own sounds
        // begin.
        size_t sounds = g.world().log().sounds.size();
        g.frame();
        // After the case is bought and before Spin is pressed at frame 6, so this is where the
        // reel rests before it runs.
        if (f == 5) startX = g.world().findByPath("CasePanel/Reel", false)->position().x;
        // Cleared before both counts: the world's ticks are added from the log, then the window's
        // through playSound during observe. A sum above 1 is a doubled tick.
        thisFrame = 0;
        for (size_t i = sounds; i < g.world().log().sounds.size(); ++i)
          if (g.world().log().sounds[i].clip == "tick") ++worldTicks, ++thisFrame;
        watch.observe(g.world(), [&](const WatchEvent& e) { effects.take(e, watch.now()); });
        doubled += thisFrame > 1;
      }
      // The gaps the reel carried past the marker, from the cards' places.
      SceneObject& reel = g.object("CasePanel/Reel");
      float endX = reel.position().x;
      std::vector<std::pair<float, float>> cards;
      for (SceneObject* c : reel.children()) {
        // Taking away the reel's end position leaves each card's place relative to the reel, which
        // does not change as the reel moves.
        float at = c->position().x - endX, half = c->get<BoxCollider>()->size.x / 2;
        cards.emplace_back(at - half, at + half);
      }
      // Sorted by left edge, so that neighbours in the list are neighbours on the reel and each
      // pair encloses one gap.
      std::sort(cards.begin(), cards.end());
      int gaps = 0;
      for (size_t i = 1; i < cards.size(); ++i) {
        float gap = (cards[i - 1].second + cards[i].first) / 2;
        // The marker is at x 0, so with the reel at x the place under it is -x. A reel going from
        // 0 to -10 carries past the gaps whose middles lie above 0 and up to 10.
        gaps += gap > -startX && gap <= -endX;
      }
      ASSERT_GT(gaps, 15) << "the reel travelled";
      // A stop inside a gap ticks for it though its middle never passed.
      EXPECT_GE(windowTicks + worldTicks, gaps);
      EXPECT_LE(windowTicks + worldTicks, gaps + 1);
      EXPECT_GT(windowTicks, 5) << "at speed the world steps over gaps";
      EXPECT_EQ(doubled, 0) << "one tick a frame at most";
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace horde::frontend
