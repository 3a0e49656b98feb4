// Helpers shared by the files that make up the world; not for use outside it.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/scene_object.h"

namespace horde {
class World;
namespace world_internal {

// The world whose behaviour code is running (World::current()).
extern World* g_current;
// Float frame times add up with tiny errors; a wait that is due within
// this margin is due (far below one frame, so no frame is skipped).
constexpr double kTimeEpsilon = 1e-4;

// Runs `fn` with `world` as the current world, restoring the previous one.
template <class Fn>
void withCurrent(World* world, Fn&& fn) {
  World* previous = g_current;
  g_current = world;
  try {
    fn();
  } catch (...) {
    g_current = previous;
    throw;
  }
  g_current = previous;
}

// The registry says which classes are behaviours; cheaper than dynamic_cast
// in loops over every component.
inline Behaviour* asBehaviour(Component* c) {
  return c->classInfo().isBehaviour ? static_cast<Behaviour*>(c) : nullptr;
}

inline void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (SceneObject* c : root.children()) collectSubtree(*c, out);
}

}  // namespace world_internal
}  // namespace horde
