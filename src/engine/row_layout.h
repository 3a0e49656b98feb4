// Arranges the children of its object in a row: child i, in child order,
// at local position `start` + i * `step`. It arranges them when the object
// starts and again whenever a child is placed under the object or taken
// from it (for example items added to a reel or a list at run time).
#pragma once

#include "engine/component.h"
#include "engine/vec.h"

namespace horde {

class RowLayout : public Component {
 public:
  static constexpr const char* kClassLabel = "RowLayout";
  Vec3 start;
  Vec3 step{1, 0, 0};

  void arrange();

 protected:
  void onAttach() override { arrange(); }
  void onChildrenChanged() override { arrange(); }
};

}  // namespace horde
