#include "game/navigation/scene_buttons.h"

#include <string>

#include "engine/class_registry.h"
#include "engine/world.h"

namespace horde {
namespace {

using enum LoadKind;

struct ButtonClass {
  const char* name;
  const char* summary;
};

const ButtonClass kClasses[] = {
    {"Menu", "menu buttons: play the next scene, quit the game"},
    {"MenuNagrada", "reward-scene button back to the menu"},
    {"Defeat", "defeat-scene buttons: play again, back to the menu"},
    {"DesertScene", "menu button to the desert level"},
    {"PlayOreshek", "menu buttons to two levels"},
    {"PlaySpeed", "menu buttons to the levels and the shop"},
    {"ShopExit", "shop buttons back to the menu and to the knife level"},
    {"ShopGo", "menu button to the shop"},
};

// Where each button leads, for the scene order of data/build.json.
const SceneLoadRow kLoads[] = {
    {"Menu", "PlayGame", Relative, 1},
    {"MenuNagrada", "PlayGame", Relative, -6},
    {"Defeat", "PlayGame", Relative, -1},
    {"Defeat", "PlaGame", Relative, -2},
    {"DesertScene", "DesertPlay", Relative, 4},
    {"PlayOreshek", "SpeedPlay", Relative, 7},
    {"PlayOreshek", "CommunityPlay", Relative, 8},
    {"PlaySpeed", "SpeedPlay", Relative, 5},
    {"PlaySpeed", "Knife", Relative, 11},
    {"PlaySpeed", "Small", Absolute, 12},
    {"PlaySpeed", "Winter", Absolute, 13},
    {"PlaySpeed", "Poni", Absolute, 15},
    {"PlaySpeed", "YouZombie", Absolute, 16},
    {"PlaySpeed", "Shop", Absolute, 3},
    {"ShopExit", "PlayGame", Relative, -3},
    {"ShopExit", "Knife", Absolute, 11},
    {"ShopGo", "PlayGame", Relative, 3},
};

}  // namespace

void SceneLoadButtons::load(const SceneLoadRow& row) {
  SceneLoader& scenes = world().scenes();
  int target = row.kind == Relative ? scenes.ActiveIndex() + row.amount : row.amount;
  scenes.LoadIndex(target);
}

void SceneLoadButtons::ExitGame() { world().quit(); }

void registerSceneButtons(ClassRegistry& r) {
  for (const ButtonClass& c : kClasses) {
    auto b = r.add<SceneLoadButtons>(c.name).summary(c.summary);
    for (const SceneLoadRow& row : kLoads)
      if (std::string(row.className) == c.name)
        b.operation(row.operation, [&row](SceneLoadButtons& self) { self.load(row); });
    if (std::string(c.name) == "Menu") b.operation("ExitGame", &SceneLoadButtons::ExitGame);
  }
}

}  // namespace horde
