// The menu, level-choice, shop-door and defeat buttons: Menu, MenuNagrada,
// Defeat, DesertScene, PlayOreshek, PlaySpeed, ShopExit and ShopGo. They
// have no fields; each operation loads one scene, either relative to the
// build index that is active at the moment of the press or by a fixed index.
// One implementation; every operation is a row of the load table.
#pragma once

#include <cstdint>
#include <span>

#include "engine/behaviour.h"

namespace horde {

template <class T>
class ClassBuilder;

// One button class and what its operations share.
struct SceneButtonsRow {
  const char* className;
  const char* summary;
  bool exitGame = false;  // also offers ExitGame
};

enum class LoadKind {
  Relative,  // active index + amount
  Absolute,  // amount is the index
};

// One operation of a button class: the scene it loads.
struct SceneLoadRow {
  const char* className;
  const char* operation;
  LoadKind kind = LoadKind::Relative;
  int32_t amount;
};

class SceneLoadButtons : public Behaviour {
 public:
  explicit SceneLoadButtons(const SceneButtonsRow& row) : row_(row) {}

  // Requests the row's scene; the load happens at the end of the frame.
  void load(const SceneLoadRow& row);
  // Menu.ExitGame: a normal shutdown; the displays store their totals as
  // the application disables every behaviour.
  void exitGame();

  const SceneButtonsRow& row() const { return row_; }
  static std::span<const SceneButtonsRow> rows();
  // The row's summary and one operation per load-table row of its class.
  static void describe(ClassBuilder<SceneLoadButtons>& b, const SceneButtonsRow& row);

 private:
  const SceneButtonsRow& row_;
};

}  // namespace horde
