/*
 * Places each child from its index alone: with start.x 2 and step.x 3, child 2 lands at local x 8.
 */
#include "engine/row_layout.h"

#include "engine/scene_object.h"

namespace horde {

void RowLayout::arrange() {
  const auto& children = object().children();
  for (size_t i = 0; i < children.size(); ++i) {
    const float n = static_cast<float>(i);
    children[i]->setLocalPosition(
        {start.x + n * step.x, start.y + n * step.y, start.z + n * step.z});
  }
}

}  // namespace horde
