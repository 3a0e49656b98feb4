// The frame loop in frame order, destruction at the end of the frame, scene loads.
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/process_state.h"
#include "engine/world.h"
#include "engine/world_internal.h"

namespace horde {

using world_internal::asBehaviour;
using world_internal::collectSubtree;
using world_internal::kTimeEpsilon;
using world_internal::withCurrent;

void World::start(int sceneIndex) { buildScene(sceneIndex); }

void World::buildScene(int index) {
  const SceneSource* source = scenes_.source();
  if (!source) throw std::runtime_error("no scene source");
  try {
    source->buildScene(index, *this);
  } catch (...) {
    discardStaged();
    throw;
  }
  scenes_.setActive(index);
  log_.addLoad({frame_, index, scenes_.ActiveName(), false});
  startStaged();
}

void World::runFrame(float dt) {
  ++frame_;
  deltaTime_ = dt * timeScale();
  gameTime_ += deltaTime_;
  // Behaviours started since the last frame are ready before any input.
  runFirstFrames();
  applyInput();
  runPhysics();
  runFrameHooks();
  runRoutines();
  runDestruction();
  runSceneLoad();
  input_.endFrame();
}

void World::runFirstFrames() {
  withCurrent(this, [&] {
    while (!firstFrameQueue_.empty()) {
      std::vector<Behaviour*> queue = std::exchange(firstFrameQueue_, {});
      for (Behaviour* b : queue) {
        b->firstFrameQueued_ = false;
        if (!b->live_ || b->firstFrameDone_) continue;
        b->firstFrameDone_ = true;
        b->onFirstFrame();
      }
    }
  });
}

void World::runPhysics() {
  physicsDebt_ += deltaTime_;
  while (physicsDebt_ + kTimeEpsilon >= Physics::kStep) {
    physicsDebt_ -= Physics::kStep;
    runFirstFrames();
    // Only the behaviours with a step hook of their own, in creation order.
    size_t n = stepBehaviours_.size();
    withCurrent(this, [&] {
      for (size_t i = 0; i < n; ++i) {
        Behaviour* b = stepBehaviours_[i];
        if (b->live_ && b->firstFrameDone_ && !b->withdrawn_) b->onPhysicsStep();
      }
    });
    physics_->syncDirty();
    physics_->step();
    physics_->readBack();
    withCurrent(this, [&] { physics_->dispatchContacts(); });
  }
}

void World::runFrameHooks() {
  runFirstFrames();
  size_t n = behaviours_.size();
  withCurrent(this, [&] {
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b->live_ && b->firstFrameDone_) b->onFrame();
    }
  });
}

void World::runDestruction() {
  if (destroyQueue_.empty()) return;
  std::vector<ObjectId> due;
  std::erase_if(destroyQueue_, [&](const PendingDestroy& d) {
    if (d.due > gameTime_ + kTimeEpsilon) return false;
    due.push_back(d.id);
    return true;
  });
  for (ObjectId id : due)
    if (SceneObject* o = resolve(id)) destroyNow(*o);
  // Each parent that lost children is cleaned once, so destroying many
  // children of one parent stays linear.
  for (SceneObject* p : shrunkParents_) {
    std::erase_if(p->children_, [](SceneObject* c) { return c->freed_; });
    p->shrinking_ = false;
  }
  shrunkParents_.clear();
  flushFreed();
}

void World::destroyNow(SceneObject& object) {
  std::vector<SceneObject*> subtree;
  collectSubtree(object, subtree);
  for (SceneObject* o : subtree)
    for (auto& c : o->components_)
      if (auto* b = asBehaviour(c.get())) {
        stopRoutines(*b);
        disableBehaviour(*b);
      }
  // Listed under its parent until the end of the batch (freed objects are
  // skipped by subtree walks and child look-ups meanwhile).
  if (object.parent_ && !object.parent_->shrinking_) {
    object.parent_->shrinking_ = true;
    shrunkParents_.push_back(object.parent_);
  }
  object.parent_ = nullptr;
  object.invalidate(SceneObject::kStaleAll);
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) freeObject(**it);
}

void World::destroy(SceneObject& object, float delay) {
  double due = delay > 0 ? gameTime_ + delay : -std::numeric_limits<double>::infinity();
  destroyQueue_.push_back({object.id_, due});
  if (delay > 0 || object.destroyRequested_) return;
  object.destroyRequested_ = true;
  // Out of the physics world at once: a frame of several steps must give
  // the same hits as one step a frame, so it meets no later contact, query
  // or step; the object itself goes at the end of the frame.
  if (object.staged_ || object.isTemplate_) return;
  std::vector<SceneObject*> subtree;
  collectSubtree(object, subtree);
  for (SceneObject* o : subtree) {
    o->withdrawn_ = true;
    for (Behaviour* b : o->behaviours_) b->withdrawn_ = true;
  }
  physics_->withdraw(object);
}

void World::unloadScene() {
  // Every behaviour of the old scene is disabled before anything is freed.
  std::vector<Behaviour*> all = behaviours_;
  withCurrent(this, [&] {
    for (Behaviour* b : all) disableBehaviour(*b);
  });
  destroyAllRoutines();
  std::vector<SceneObject*> roots;
  for (SceneObject* o : order_)
    if (!o->parent_) roots.push_back(o);
  for (SceneObject* o : templates_) roots.push_back(o);
  for (SceneObject* root : roots) {
    std::vector<SceneObject*> subtree;
    collectSubtree(*root, subtree);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) freeObject(**it);
  }
  flushFreed();
  destroyQueue_.clear();
  firstFrameQueue_.clear();
}

void World::runSceneLoad() {
  std::optional<int> target = scenes_.takePending();
  if (!target) return;
  unloadScene();
  buildScene(*target);
}

void World::shutdown() {
  std::vector<Behaviour*> all = behaviours_;
  withCurrent(this, [&] {
    for (Behaviour* b : all) disableBehaviour(*b);
  });
}

void World::notifyFocus(bool hasFocus) {
  std::vector<Behaviour*> all = behaviours_;
  withCurrent(this, [&] {
    for (Behaviour* b : all)
      if (b->live_) b->onFocus(hasFocus);
  });
}

void World::notifyPause(bool paused) {
  std::vector<Behaviour*> all = behaviours_;
  withCurrent(this, [&] {
    for (Behaviour* b : all)
      if (b->live_) b->onPause(paused);
  });
}

}  // namespace horde
