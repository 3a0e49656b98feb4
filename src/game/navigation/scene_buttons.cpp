/*
 * Turns two tables into button operations. For each class row, describe picks the load rows with
 * the same class name and binds each to a handler, which later passes its row to load. The target
 * index is worked out at the press, not at registration, because relative rows depend on the
 * active scene.
 */
#include "game/navigation/scene_buttons.h"

#include <string>

#include "engine/class_registry.h"
#include "engine/world.h"

namespace horde {
namespace {

using enum LoadKind;

// className joins this table to kLoads, so the spelling must agree in both; a class without a
// matching load row would get no load operation.
const SceneButtonsRow kClasses[] = {
    {.className = "Menu",
     .summary = "menu buttons: play the next scene, quit the game",
     .exitGame = true},
    {.className = "MenuNagrada", .summary = "reward-scene button back to the menu"},
    {.className = "Defeat", .summary = "defeat-scene buttons: play again, back to the menu"},
    {.className = "DesertScene", .summary = "menu button to the desert level"},
    {.className = "PlayOreshek", .summary = "menu buttons to two levels"},
    {.className = "PlaySpeed", .summary = "menu buttons to the levels and the shop"},
    {.className = "ShopExit", .summary = "shop buttons back to the menu and to the knife level"},
    {.className = "ShopGo", .summary = "menu button to the shop"},
};

// Where each button leads, for the scene order of data/build.json.
const SceneLoadRow kLoads[] = {
    {.className = "Menu", .operation = "PlayGame", .amount = 1},
    {.className = "MenuNagrada", .operation = "PlayGame", .amount = -6},
    {.className = "Defeat", .operation = "PlayGame", .amount = -1},
    {.className = "Defeat", .operation = "PlaGame", .amount = -2},
    {.className = "DesertScene", .operation = "DesertPlay", .amount = 4},
    {.className = "PlayOreshek", .operation = "SpeedPlay", .amount = 7},
    {.className = "PlayOreshek", .operation = "CommunityPlay", .amount = 8},
    {.className = "PlaySpeed", .operation = "SpeedPlay", .amount = 5},
    {.className = "PlaySpeed", .operation = "Knife", .amount = 11},
    {.className = "PlaySpeed", .operation = "Small", .kind = Absolute, .amount = 12},
    {.className = "PlaySpeed", .operation = "Winter", .kind = Absolute, .amount = 13},
    {.className = "PlaySpeed", .operation = "Poni", .kind = Absolute, .amount = 15},
    {.className = "PlaySpeed", .operation = "YouZombie", .kind = Absolute, .amount = 16},
    {.className = "PlaySpeed", .operation = "Shop", .kind = Absolute, .amount = 3},
    {.className = "ShopExit", .operation = "PlayGame", .amount = -3},
    {.className = "ShopExit", .operation = "Knife", .kind = Absolute, .amount = 11},
    {.className = "ShopGo", .operation = "PlayGame", .amount = 3},
};

}  // namespace

// Instances keep a reference to their row, which stays valid because the table has static storage.
std::span<const SceneButtonsRow> SceneLoadButtons::rows() { return kClasses; }

void SceneLoadButtons::load(const SceneLoadRow& row) {
  SceneLoader& scenes = world().scenes();
  // From active index 5, Defeat's PlayGame (-1) gives 4 and its PlaGame (-2) gives 3, while
  // PlaySpeed's Shop gives 3 from anywhere. Relative amounts therefore hold only for the scene the
  // button stands in, and reordering scenes can change both kinds. The result is not range-checked
  // here.
  int target = row.kind == Relative ? scenes.activeIndex() + row.amount : row.amount;
  scenes.loadIndex(target);
}

void SceneLoadButtons::exitGame() { world().quit(); }

void SceneLoadButtons::describe(ClassBuilder<SceneLoadButtons>& b, const SceneButtonsRow& row) {
  b.summary(row.summary);
  // Each handler captures its table row by reference, so the loop variable must stay a reference
  // into kLoads; a per-iteration copy would be gone by the time of the press. The std::string
  // makes the comparison go by characters rather than by pointer.
  for (const SceneLoadRow& load : kLoads)
    if (std::string(load.className) == row.className)
      b.operation(load.operation, [&load](SceneLoadButtons& self) { self.load(load); });
  if (row.exitGame) b.operation("ExitGame", &SceneLoadButtons::exitGame);
}

}  // namespace horde
