// Going live and back: attaching components, enabling behaviours, active flags.
#include "engine/world.h"
#include "engine/world_internal.h"

namespace horde {

using world_internal::asBehaviour;
using world_internal::collectSubtree;
using world_internal::withCurrent;

// Attaches built-in components of every object first, then creates and
// enables behaviours, so a behaviour's onCreate finds bodies and labels ready.
void World::goLive(std::span<SceneObject* const> objects) {
  // Bodies before colliders, so every collider finds the body it belongs to.
  for (int pass = 0; pass < 2; ++pass) {
    for (SceneObject* o : objects) {
      for (auto& c : o->components_) {
        if (c->classInfo().isBehaviour) continue;
        if (((componentKind(*c) & kBody) != 0) != (pass == 0)) continue;
        if (!c->attached_) {
          c->attached_ = true;
          c->onAttach();
        } else {
          c->onLiveChanged(true);
        }
      }
    }
  }
  for (SceneObject* o : objects) {
    for (size_t i = 0; i < o->behaviours_.size(); ++i)
      if (o->activeInHierarchy()) enableBehaviour(*o->behaviours_[i]);
  }
}

void World::enableBehaviour(Behaviour& b) {
  if (!b.created_) {
    // Set before the call, so a nested enable cannot run onCreate twice. A behaviour with enabled
    // off is still created.
    b.created_ = true;
    withCurrent(this, [&] { b.onCreate(); });
  }
  // Read after onCreate, which may have switched the behaviour or its object off.
  if (b.live_ || !b.enabled || !b.object().activeInHierarchy() || b.object().staged_) return;
  b.live_ = true;
  // One that is off when the queue runs loses its place without onFirstFrame, so its next enabling
  // queues it again.
  if (!b.firstFrameDone_ && !b.firstFrameQueued_) {
    b.firstFrameQueued_ = true;
    firstFrameQueue_.push_back(&b);
  }
  withCurrent(this, [&] { b.onEnable(); });
}

void World::disableBehaviour(Behaviour& b) {
  if (!b.live_) return;
  // Cleared before the hook, so a nested disable returns at once instead of running onDisable
  // twice.
  b.live_ = false;
  withCurrent(this, [&] { b.onDisable(); });
}

void World::behaviourEnabledChanged(Behaviour& b) {
  if (b.object().staged_ || b.object().isTemplate_) return;
  if (b.enabled && b.object().activeInHierarchy())
    enableBehaviour(b);
  else
    disableBehaviour(b);
}

void World::setActive(SceneObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  bool was = object.activeInHierarchy();
  object.activeSelf_ = active;
  object.invalidate(SceneObject::kStaleActive);
  activeMaybeChanged(object, was);
}

void World::activeMaybeChanged(SceneObject& object, bool wasActive) {
  if (object.isTemplate_ || object.activeInHierarchy() == wasActive) return;
  if (!object.staged_) {
    refreshLive(object);
    return;
  }
  // Started objects moved under a staged one still leave or join the tag index.
  std::vector<SceneObject*> subtree;
  collectSubtree(object, subtree);
  indexActive(subtree);
}

void World::refreshLive(SceneObject& root) {
  std::vector<SceneObject*> subtree;
  collectSubtree(root, subtree);
  indexActive(subtree);
  if (root.activeInHierarchy()) {
    std::vector<SceneObject*> live;
    for (SceneObject* o : subtree)
      if (o->activeInHierarchy()) live.push_back(o);
    goLive(live);
    return;
  }
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) {
      if (auto* b = asBehaviour(c.get())) {
        stopRoutines(*b);
        disableBehaviour(*b);
      } else if (c->attached_) {
        c->onLiveChanged(false);
      }
    }
  }
}

void World::placementChanged(SceneObject& root, bool readBack) {
  // Without recursion: nesting may be deep. Each object before its
  // children, children in order.
  std::vector<SceneObject*>& stack = placementStack_;
  stack.clear();
  auto pushChildren = [&](const SceneObject& o) {
    for (auto it = o.children_.rbegin(); it != o.children_.rend(); ++it) stack.push_back(*it);
  };
  if (readBack)
    pushChildren(root);
  else
    stack.push_back(&root);
  while (!stack.empty()) {
    SceneObject& o = *stack.back();
    stack.pop_back();
    if (o.staged_ || o.isTemplate_) continue;
    if (readBack && o.body_ && physics_->readsBackLater(*o.body_)) continue;
    for (auto& c : o.components_)
      if (c->attached_) c->onPlacementChanged();
    pushChildren(o);
  }
}

}  // namespace horde
