// The menu, level-choice, shop-door and defeat buttons: Menu, MenuNagrada,
// Defeat, DesertScene, PlayOreshek, PlaySpeed, ShopExit and ShopGo. They
// have no fields; each operation loads one scene, either relative to the
// build index that is active at the moment of the press or by a fixed index.
// One implementation; every operation is a row of the load table.
#pragma once

#include <cstdint>

#include "engine/behaviour.h"

namespace horde {

class ClassRegistry;

enum class LoadKind {
  Relative,  // active index + amount
  Absolute,  // amount is the index
};

struct SceneLoadRow {
  const char* className;
  const char* operation;
  LoadKind kind;
  int32_t amount;
};

class SceneLoadButtons : public Behaviour {
 public:
  // Requests the row's scene; the load happens at the end of the frame.
  void load(const SceneLoadRow& row);
  // Menu.ExitGame: a normal shutdown; the displays store their totals as
  // the application disables every behaviour.
  void ExitGame();
};

void registerSceneButtons(ClassRegistry& r);

}  // namespace horde
