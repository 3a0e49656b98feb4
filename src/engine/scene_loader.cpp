/*
 * Checks scene load requests against the source and keeps the accepted one as a single pending
 * index, which a later accepted request replaces. A refused request leaves an earlier pending one
 * in place, adds nothing to the request count, and is still logged.
 */
#include "engine/scene_loader.h"

#include "engine/world.h"

namespace horde {

void SceneLoader::loadIndex(int index) {
  int count = source_ ? source_->sceneCount() : 0;
  if (index < 0 || index >= count) {
    world_.warn("scene load of index " + std::to_string(index) + " ignored: the build order has " +
                std::to_string(count) + " scenes");
    world_.log().addLoad({world_.frame(), index, "", true});
    return;
  }
  pending_ = index;
  ++requests_;
}

void SceneLoader::loadName(const std::string& name) {
  int count = source_ ? source_->sceneCount() : 0;
  for (int i = 0; i < count; ++i)
    if (source_->sceneName(i) == name) {
      // Of scenes that share a name, the one with the lowest index is taken.
      pending_ = i;
      ++requests_;
      return;
    }
  world_.warn("scene load of \"" + name + "\" ignored: no scene of that name");
  world_.log().addLoad({world_.frame(), -1, name, true});
}

void SceneLoader::setActive(int index) {
  active_ = index;
  activeName_ = source_ ? source_->sceneName(index) : "";
}

}  // namespace horde
