// The frame loop in frame order, destruction at the end of the frame, scene loads.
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
  unscaledDeltaTime_ = dt;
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
    size_t n = behaviours_.size();
    withCurrent(this, [&] {
      for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->live_ && b->firstFrameDone_) b->onPhysicsStep();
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
  if (object.parent_) std::erase(object.parent_->children_, &object);
  object.parent_ = nullptr;
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) freeObject(**it);
}

void World::destroy(SceneObject& object, float delay) {
  double due = delay > 0 ? gameTime_ + delay : -std::numeric_limits<double>::infinity();
  if (delay <= 0) object.destroyRequested_ = true;
  destroyQueue_.push_back({object.id_, due});
}

void World::unloadScene() {
  // Every behaviour of the old scene is disabled before anything is freed.
  std::vector<Behaviour*> all = behaviours_;
  withCurrent(this, [&] {
    for (Behaviour* b : all) disableBehaviour(*b);
  });
  for (auto& r : routines_)
    if (r.handle && r.handle != running_) r.handle.destroy();
  routines_.clear();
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
