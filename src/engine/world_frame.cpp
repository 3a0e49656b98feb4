// The frame loop in frame order, destruction at the end of the frame, scene loads.
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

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
  log_.addLoad({frame_, index, scenes_.activeName(), false});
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
    ++physicsSteps_;
    runFirstFrames();
    // What was asked to be destroyed in the last step, or since it outside a
    // step, takes part in no step from here on.
    withdrawRequested();
    // Queries made from here to the end of the step's contacts are part of
    // the step: they no longer see what has left it.
    Physics::Stepping stepping(*physics_);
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
      prefetchAhead(i);
      Behaviour* b = behaviours_[i];
      if (b->live_ && b->firstFrameDone_) b->onFrame();
    }
  });
}

// A busy scene's behaviours, objects and bodies do not fit in the cache;
// what a hook reads first (the behaviour, its object, its body) is asked
// for a few behaviours ahead, each step once the one before has come.
void World::prefetchAhead(size_t i) const {
  constexpr size_t kAhead = 4;
  size_t size = behaviours_.size();
  if (i + 3 * kAhead < size) __builtin_prefetch(behaviours_[i + 3 * kAhead]);
  if (i + 2 * kAhead < size) __builtin_prefetch(behaviours_[i + 2 * kAhead]->object_);
  if (i + kAhead < size)
    if (Body* body = behaviours_[i + kAhead]->object_->body_) __builtin_prefetch(body);
}

void World::runDestruction() {
  // A destruction may ask for more (an onDisable that destroys): those go in
  // this pass too, as long as new ones come, within a bound against a chain
  // that never ends.
  constexpr int kMaxPasses = 1000;
  auto isDue = [&](const PendingDestroy& d) { return d.due <= gameTime_ + kTimeEpsilon; };
  for (int pass = 0;; ++pass) {
    auto first = std::find_if(destroyQueue_.begin(), destroyQueue_.end(), isDue);
    if (first == destroyQueue_.end()) break;
    if (pass == kMaxPasses) {
      SceneObject* next = resolve(first->id);
      warn((next ? next->path() + ": " : std::string()) + "destruction still asked for after " +
           std::to_string(kMaxPasses) + " passes in one frame; the rest waits for the next frame");
      break;
    }
    std::vector<ObjectId> due;
    std::erase_if(destroyQueue_, [&](const PendingDestroy& d) {
      if (!isDue(d)) return false;
      due.push_back(d.id);
      return true;
    });
    for (ObjectId id : due)
      if (SceneObject* o = resolve(id)) destroyNow(*o);
  }
  // Each parent that lost children is cleaned once, so destroying many
  // children of one parent stays linear.
  for (SceneObject* p : shrunkParents_) {
    std::erase_if(p->children_, [](SceneObject* c) { return c->freed_; });
    p->shrinking_ = false;
  }
  shrunkParents_.clear();
  flushFreed();
  std::erase_if(toWithdraw_, [&](ObjectId id) { return !resolve(id); });
  physics_->forgetWithdrawn();
}

void World::destroyNow(SceneObject& object) {
  // Its list is kept from call to call (an onDisable below that destroys in
  // turn only queues it, but a nested call would find the list taken).
  std::vector<SceneObject*> subtree = std::exchange(subtreeScratch_, {});
  subtree.clear();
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
  subtreeScratch_ = std::move(subtree);
}

void World::destroy(SceneObject& object, float delay) {
  double due = delay > 0 ? gameTime_ + delay : -std::numeric_limits<double>::infinity();
  destroyQueue_.push_back({object.id_, due});
  if (delay > 0 || object.destroyRequested_) return;
  object.destroyRequested_ = true;
  // It stays in the physics for the rest of the step it was asked in (every
  // contact of that step still reaches it and comes from it) and leaves it
  // before the next step, so no result depends on how many steps a frame
  // holds. Lookups and queries see it until it is freed at the end of the
  // frame.
  if (object.staged_ || object.isTemplate_) return;
  toWithdraw_.push_back(object.id_);
}

void World::withdrawRequested() {
  if (toWithdraw_.empty()) return;
  std::vector<ObjectId> list = std::exchange(toWithdraw_, {});
  std::vector<SceneObject*> subtree;
  for (ObjectId id : list) {
    SceneObject* object = resolve(id);
    if (!object || object->withdrawn_) continue;
    subtree.clear();
    collectSubtree(*object, subtree);
    for (SceneObject* o : subtree) {
      o->withdrawn_ = true;
      for (Behaviour* b : o->behaviours_) b->withdrawn_ = true;
    }
    physics_->withdraw(*object);
  }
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
  toWithdraw_.clear();
  physics_->forgetWithdrawn();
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
