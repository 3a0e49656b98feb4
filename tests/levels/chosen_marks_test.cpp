// What the buttons of the game's own scenes show of themselves: the buttons
// of a setting's choice in force marked as chosen (the language in use on
// the menu, the background chosen or just bought in the shop), and "Esc" on
// each button that Escape presses (pause and resume in a level, the way
// back out of the shop and its panels).
#include <gtest/gtest.h>

#ifdef HORDE_HAS_FRONTEND

#include <string>
#include <vector>

#include "engine/ui.h"
#include "frontend/control_hints.h"
#include "frontend/screen_layout.h"
#include "frontend/ui_navigation.h"
#include "support/game_level.h"

namespace horde::test {
namespace {

constexpr int kMenu = 0, kLevel = 1, kShop = 3;

// The buttons whose press calls `call` ("Behaviour.Operation"), chosen or not.
std::vector<bool> marks(World& world, const std::string& call) {
  std::vector<bool> out;
  for (SceneObject* o : world.objects())
    if (const Button* b = o->get<Button>())
      for (const Binding& binding : b->onPress)
        if (binding.behaviour + "." + binding.operation == call) {
          out.push_back(frontend::isChosen(*b));
          break;
        }
  return out;
}

TEST(ChosenMarks, TheLanguageInUseIsMarkedAndNoOther) {
  const char* const calls[] = {"LocalizationButton.Russian", "LocalizationButton.English",
                               "LocalizationButton.Uckraine"};
  for (int language = 0; language < 3; ++language) {
    SCOPED_TRACE(language);
    GameLevel g(kMenu, [&](PrefStore& p) { p.writeInt("language", language); });
    g.frame();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(marks(g.world(), calls[i]), std::vector<bool>{i == language}) << calls[i];
  }
}

TEST(ChosenMarks, TheBackgroundChosenIsMarkedAtOnce) {
  GameLevel g(kShop);
  g.frame();
  std::vector<bool> white = marks(g.world(), "Background.White");
  ASSERT_FALSE(white.empty());
  EXPECT_EQ(white, std::vector<bool>(white.size(), false)) << "nothing chosen yet";
  // Choosing (buying) the white one marks it, and the black one no longer.
  for (SceneObject* o : g.world().objects())
    if (const Button* b = o->get<Button>())
      for (const Binding& binding : b->onPress)
        if (binding.behaviour == "Background" && binding.operation == "White") {
          g.world().callOperation(*binding.target.get(), "Background", "White", std::nullopt);
          break;
        }
  g.frame();
  EXPECT_EQ(marks(g.world(), "Background.White"), std::vector<bool>(white.size(), true));
  std::vector<bool> black = marks(g.world(), "Background.Black");
  EXPECT_EQ(black, std::vector<bool>(black.size(), false));
}

// The reachable buttons that Escape presses now, by path.
std::vector<std::string> escapeButtons(World& world) {
  std::vector<frontend::UiElement> elements =
      frontend::uiElements(world, frontend::WorldView::of(world));
  const SceneObject* back = frontend::backButton(world, elements);
  std::vector<std::string> out;
  for (const frontend::UiHit& hit : frontend::reachableButtons(elements))
    if (frontend::takesEscape(*hit.object->get<Button>(), back)) out.push_back(hit.object->path());
  return out;
}

TEST(EscapeHints, EveryButtonEscapePressesSaysSo) {
  GameLevel level(kLevel);
  EXPECT_EQ(escapeButtons(level.world()), std::vector<std::string>{"Pause"});
  level.press("Pause");
  level.release("Pause");
  level.frame();
  EXPECT_EQ(escapeButtons(level.world()), std::vector<std::string>{"PausePanel/Resume"});
  GameLevel shop(kShop);
  std::vector<std::string> back = escapeButtons(shop.world());
  ASSERT_EQ(back.size(), 1u) << "the shop's way back";
}

}  // namespace
}  // namespace horde::test

#endif  // HORDE_HAS_FRONTEND
