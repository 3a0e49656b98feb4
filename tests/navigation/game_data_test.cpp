// The game's own data: the scene order of data/build.json, the buttons of
// the real scenes and where they lead, the menu in three languages, and the
// menu sample script of `horde sim`.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/build_order.h"
#include "engine/process_state.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/classes.h"
#include "game/settings/localization.h"
#include "support/dump.h"

namespace horde::test {
namespace {

// The real build order in a headless world, started at one scene.
class Game {
 public:
  // The order matters. Process-wide state is reset first so that a pause left by an earlier test
  // cannot leak in, and the build order is given to the world before start, which picks a scene by
  // its index in that order. One frame is then run, so the scene has been through a frame before
  // the first press.
  explicit Game(int scene) {
    resetProcessState();
    order_.configure(world_);
    world_.start(scene);
    world_.runFrame(1.0f / 60);
  }
  // Clears the process-wide state again, since a test may end paused and the time scale outlives
  // the world.
  ~Game() { resetProcessState(); }

  World& world() { return world_; }
  PrefStore& prefs() { return *prefs_; }
  int active() { return world_.scenes().activeIndex(); }
  void press(const std::string& path) {
    ASSERT_NE(world_.findByPath(path), nullptr) << "no button " << path;
    InputEvent e;
    e.type = InputEvent::Type::Press;
    e.target = path;
    e.value = 1;
    world_.input().queue(e);
    frame();
  }
  void frame() { world_.runFrame(1.0f / 60); }

 private:
  // Declared before world_, which is built from *prefs_. Members are built in this order and
  // destroyed in reverse, so the store outlives the world that uses it.
  std::unique_ptr<PrefStore> prefs_ = makeMemoryPrefStore();
  BuildOrder order_{HORDE_SOURCE_DATA};
  World world_{*prefs_, gameClasses()};
};

// Each scene gets a fresh world and runs 30 frames after the one in the constructor. It must still
// be the active scene then, so a scene that leaves by itself at once would fail.
TEST(GameData, TheBuildOrderHoldsSeventeenScenesThatAllRun) {
  BuildOrder order(HORDE_SOURCE_DATA);
  ASSERT_EQ(order.sceneCount(), 17);
  EXPECT_EQ(order.sceneName(0), "Menu");
  for (int i = 0; i < order.sceneCount(); ++i) {
    SCOPED_TRACE(order.sceneName(i));
    Game g(i);
    for (int f = 0; f < 30; ++f) g.frame();
    EXPECT_EQ(g.active(), i);
    // The message is evaluated just when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(g.world().log().warnings.empty()) << g.world().log().warnings.front();
  }
}

TEST(GameData, EveryButtonLeadsWhereTheSceneOrderSays) {
  struct Case {
    int scene;
    std::vector<std::string> presses;
    int expected;
  };
  const Case cases[] = {
      {0, {"Main/Play"}, 1},
      {0, {"Main/Shop"}, 3},
      {0, {"Levels/Desert"}, 4},
      {0, {"Levels/Speed"}, 5},
      {0, {"Levels/Oreshek"}, 7},
      {0, {"Levels/Community"}, 8},
      {0, {"Levels/Knife"}, 11},
      {0, {"Levels/Small"}, 12},
      {0, {"Levels/Winter"}, 13},
      {0, {"Levels/Poni"}, 15},
      {0, {"Levels/YouZombie"}, 16},
      {0, {"Levels/Shop"}, 3},
      {2, {"Buttons/Again"}, 1},
      {2, {"Buttons/Menu"}, 0},
      {3, {"Exits/Menu"}, 0},
      {3, {"Exits/Knife"}, 11},
      {6, {"Menu"}, 0},
      {1, {"Pause", "PausePanel/Menu"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("scene " + std::to_string(c.scene) + ": " + c.presses.back());
    Game g(c.scene);
    for (const std::string& p : c.presses) g.press(p);
    EXPECT_EQ(g.active(), c.expected);
    EXPECT_EQ(timeScale(), 1.0f);
  }
  // Every scene but the menu has a way back to it.
  for (int i = 1; i < 17; ++i) {
    SCOPED_TRACE(i);
    Game g(i);
    if (g.world().findByPath("Pause")) {
      // A level: the way back is in the pause panel.
      g.press("Pause");
      g.press("PausePanel/Menu");
    } else {
      for (const char* back : {"ToMenu", "Buttons/Menu", "Exits/Menu", "Menu"})
        if (g.world().findByPath(back)) {
          g.press(back);
          break;
        }
    }
    EXPECT_EQ(g.active(), 0);
  }
}

TEST(GameData, EveryMenuLabelSpeaksTheChosenLanguage) {
  for (const char* button : {"Languages/English", "Languages/Ukrainian", "Languages/Russian"}) {
    SCOPED_TRACE(button);
    Game g(0);
    g.press(button);
    // The settings panel starts closed; its labels take the language as it opens.
    g.press("Main/Settings");
    g.frame();
    int language = g.prefs().readInt("language");
    int labels = 0;
    for (SceneObject* o : g.world().objects()) {
      Label* label = o->get<Label>();
      if (!label) continue;
      // A language button names its language in that language, in every one.
      if (o->parent() && o->parent()->name() == "Languages" && o->name() != "Heading") continue;
      ++labels;
      auto* l = dynamic_cast<Localization*>(o->findComponent("Localization"));
      ASSERT_NE(l, nullptr) << o->path() << " has no translations";
      ASSERT_EQ(l->translations.size(), 3u) << o->path();
      EXPECT_EQ(label->text, l->translations[language]) << o->path();
    }
    EXPECT_GT(labels, 20);
  }
}

TEST(GameData, TheMenuSlidersAreStoredOnFocusLossAndTheChatLinkIsAWebLink) {
  Game g(0);
  g.press("Main/Settings");
  EXPECT_EQ(g.world().findByPath("Settings/MusicSlider")->get<Slider>()->value, 0.25f);
  g.world().findByPath("Settings/MusicSlider")->get<Slider>()->setValue(0.6f);
  g.world().findByPath("Settings/EffectsSlider")->get<Slider>()->setValue(0.1f);
  g.world().notifyFocus(false);
  EXPECT_EQ(g.prefs().readFloat("MusicPref"), 0.6f);
  EXPECT_EQ(g.prefs().readFloat("SoundEffectsPref"), 0.1f);
  g.press("Main/Discord");
  ASSERT_EQ(g.world().log().links.size(), 1u);
  EXPECT_EQ(g.world().log().links[0].url.rfind("https://", 0), 0u);
  g.press("Main/Exit");
  EXPECT_TRUE(g.world().app().quitRequested);
}

TEST(GameData, TheMenuSampleScriptPausesTheLevel) {
  const Dump dump = runSim(sampleRun(0, "menu.input.json", -1));
  // Asserted first because both pointers are dereferenced a few lines below.
  ASSERT_NE(storedValue(dump, "MusicPref"), nullptr);
  ASSERT_NE(storedValue(dump, "SoundEffectsPref"), nullptr);
  EXPECT_EQ(stored(dump, "language"), 1);
  EXPECT_EQ(*storedValue(dump, "MusicPref"), 0.4);
  EXPECT_EQ(*storedValue(dump, "SoundEffectsPref"), 0.9);
  ASSERT_EQ(dump["loads"].size(), 3u);
  EXPECT_EQ(dump["loads"][1]["name"], "Menu");
  EXPECT_EQ(dump["loads"][2]["name"], "Level");
  EXPECT_EQ(dump["timeScale"], 0.0);
  EXPECT_EQ(label(dump, "Title"), "Level");
  // 9.3 s of level time in 24.3 s of frames: the pause held the countdown
  // and both spawners (5 s and 8.5 s: one zombie each, not six).
  EXPECT_EQ(label(dump, "Countdown"), "51");
  EXPECT_EQ(count(dump, "Zombie"), 2);
}

}  // namespace
}  // namespace horde::test
