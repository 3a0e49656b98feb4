// The object store: slots, creation, components, staging and freeing.
#include <algorithm>
#include <stdexcept>

#include "engine/ui.h"
#include "engine/world.h"
#include "engine/world_internal.h"

namespace horde {

using world_internal::asBehaviour;

// Creates, starts and frees the world's objects, and keeps the lists the rest of the world runs
// through. An object that is not a template is staged first; startObjects then gives it its place
// in the object order, the tag index and the button and behaviour lists before goLive. Freeing
// takes two steps: freeObject detaches components and moves the object to the graveyard, and
// flushFreed later cleans the lists and destroys it. Between the two, pointers left in those lists
// still point to existing objects.
void world_internal::collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
  // Without recursion: nesting may be deep.
  // Depth first, children in order: a node's subtree follows it.
  if (root.children_.empty()) {
    out.push_back(&root);
    return;
  }
  // Nothing here calls out of the walk, so one stack serves every call.
  thread_local std::vector<SceneObject*> stack;
  stack.clear();
  stack.push_back(&root);
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    out.push_back(o);
    const std::vector<SceneObject*>& kids = o->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (!(*it)->freed_) stack.push_back(*it);
  }
}

SceneObject& World::createObject(const std::string& name, SceneObject* parent, bool asTemplate) {
  uint32_t index;
  // The slot freed last is reused first. freeObject has raised its generation, so ids of the
  // former object do not match the new one.
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& slot = slots_[index];
  slot.object.reset(new SceneObject());
  SceneObject& o = *slot.object;
  o.world_ = this;
  o.id_ = {index, slot.generation};
  o.serial_ = nextSerial_++;
  o.name_ = name;
  // A child of a template is a template too, but only roots go into templates_; the children are
  // reached through them.
  o.isTemplate_ = asTemplate || (parent && parent->isTemplate_);
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
  }
  if (o.isTemplate_) {
    if (!parent) templates_.push_back(&o);
  } else {
    o.staged_ = true;
    staged_.push_back(&o);
  }
  return o;
}

Component& World::addComponent(SceneObject& object, const std::string& className) {
  const ClassInfo* info = classes_.find(className);
  if (!info) throw std::out_of_range("unknown component class \"" + className + "\"");
  return addComponent(object, *info);
}

// What happens depends on the object's stage. On a staged object or a template the component is
// only stored and noted. On a started object a behaviour joins the frame's lists and is enabled if
// the object is active, while another component is attached at once if the object is active.
Component& World::addComponent(SceneObject& object, const ClassInfo& classInfo) {
  const ClassInfo* info = &classInfo;
  std::unique_ptr<Component> c = info->create();
  c->object_ = &object;
  c->world_ = this;
  c->class_ = info;
  c->slot_ = static_cast<uint32_t>(object.components_.size());
  noteComponent(object, *c);
  if (info->hooks & kHookContacts) physics_->hooksChanged();
  // A staged object has startSeq_ 0 and is left to startObjects. The search keeps an object with
  // two Buttons from being listed twice.
  if (object.hasButton_ && object.startSeq_ && !object.freed_ &&
      std::find(buttonObjects_.begin(), buttonObjects_.end(), &object) == buttonObjects_.end())
    buttonObjects_.insert(std::lower_bound(buttonObjects_.begin(), buttonObjects_.end(), &object,
                                           [](const SceneObject* a, const SceneObject* b) {
                                             // Keeps the list in start order: with 3, 5 and 9
                                             // listed, an object numbered 7 goes before 9.
                                             return a->startSeq_ < b->startSeq_;
                                           }),
                          &object);
  Component& ref = *c;
  // Stored before enabling or onAttach runs, so code called from there finds the component on its
  // object. The move passes on ownership only; ref stays valid.
  object.components_.push_back(std::move(c));
  if (auto* b = asBehaviour(&ref)) {
    object.behaviours_.push_back(b);
    if (!object.staged_ && !object.isTemplate_) {
      addBehaviour(*b);
      if (object.activeInHierarchy()) enableBehaviour(*b);
    }
  } else if (!object.staged_ && !object.isTemplate_ && object.activeInHierarchy()) {
    ref.attached_ = true;
    ref.onAttach();
  }
  return ref;
}

// What the world keeps per kind of component, noted once when it is added.
void World::noteComponent(SceneObject& object, Component& c) {
  object.contactHooks_ |= c.classInfo().hooks & kHookContacts;
  uint8_t kind = componentKind(c);
  // The first Body added stays the object's body; later ones do not replace it.
  if (!object.body_ && (kind & kBody)) object.body_ = static_cast<Body*>(&c);
  if (kind & kCollider) object.colliders_.push_back(static_cast<Collider*>(&c));
  if (kind & kButton) object.hasButton_ = true;
}

// Works out the kind with dynamic_cast and stores it on the class, as every component of one class
// gives the same answer. kKindKnown is set whichever casts match, so a class that is none of these
// kinds carries a mark too.
uint8_t World::findKind(const Component& c) {
  const ClassInfo& info = c.classInfo();
  info.engineKind =
      static_cast<uint8_t>(ClassInfo::kKindKnown | (dynamic_cast<const Body*>(&c) ? kBody : 0) |
                           (dynamic_cast<const Collider*>(&c) ? kCollider : 0) |
                           (dynamic_cast<const Button*>(&c) ? kButton : 0) |
                           (dynamic_cast<const AudioSource*>(&c) ? kAudioSource : 0));
  return info.engineKind;
}

void World::startStaged() {
  // Taken out first: objects created while these start go into a fresh staged_ and not into the
  // list being walked.
  std::vector<SceneObject*> list = std::exchange(staged_, {});
  startObjects(list);
}

void World::startObjects(std::span<SceneObject* const> objects) {
  // All objects enter the lists before goLive is called for any of them, so code it runs can look
  // up the others started with it.
  for (SceneObject* o : objects) {
    o->staged_ = false;
    o->startSeq_ = nextStartSeq_++;
    order_.push_back(o);
    orderIds_.push_back(o->id_);
    o->tagIndexed_ = true;
    if (indexedTag(o->tag_) && o->activeInHierarchy()) {
      TagSet& set = byTag_.try_emplace(o->tag_, &tagNodes_).first->second;
      set.insert(set.end(), o);  // the latest in object order
    }
    if (o->hasButton_) buttonObjects_.push_back(o);
    for (Behaviour* b : o->behaviours_) addBehaviour(*b);
  }
  // Usually all of them: then no list of their own.
  auto inactive = [](const SceneObject* o) { return !o->activeInHierarchy(); };
  if (std::none_of(objects.begin(), objects.end(), inactive)) {
    goLive(objects);
    return;
  }
  std::vector<SceneObject*> live;
  for (SceneObject* o : objects)
    if (o->activeInHierarchy()) live.push_back(o);
  goLive(live);
}

// The latest in creation order, in the frame's lists.
void World::addBehaviour(Behaviour& b) {
  // Each id list runs parallel to its pointer list, index for index. dropFreed relies on that, so
  // both must be pushed together.
  ObjectId id = b.object().id_;
  behaviours_.push_back(&b);
  behaviourIds_.push_back(id);
  if (b.classInfo().hooks & kHookPhysicsStep) {
    stepBehaviours_.push_back(&b);
    stepIds_.push_back(id);
  }
}

void World::discardStaged() {
  std::vector<SceneObject*> list = std::exchange(staged_, {});
  // Backwards, because a child is created after its parent: children are freed before the object
  // that holds them.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    SceneObject* o = *it;
    // Only a parent that stays must forget the child; a staged parent is discarded in this same
    // pass.
    if (o->parent_ && !o->parent_->staged_) std::erase(o->parent_->children_, o);
    o->children_.clear();
    freeObject(*o);
  }
  flushFreed();
}

// Routines are stopped and components detached in reverse order of adding, while the object still
// sits in its slot. The object itself lives on in the graveyard until flushFreed.
void World::freeObject(SceneObject& object) {
  object.beingFreed_ = true;
  for (auto it = object.components_.rbegin(); it != object.components_.rend(); ++it) {
    Component& c = **it;
    if (auto* b = asBehaviour(&c)) {
      stopRoutines(*b);
      // Counts the freed behaviours still waiting for a first frame, so flushFreed can tell
      // whether the queue needs a search at all.
      queuedFreed_ += b->firstFrameQueued_;
    } else if (c.attached_) {
      c.onDetach();
      c.attached_ = false;
      if (audioSink_)
        if (componentKind(c) & kAudioSource) audioSink_->sourceGone(static_cast<AudioSource&>(c));
    }
  }
  // Taken out of the lists in one pass by flushFreed, not one by one.
  object.freed_ = true;
  Slot& slot = slots_[object.id_.index];
  graveyard_.push_back(std::move(slot.object));
  // From here old handles fail: an id with index 4 and generation 7 no longer resolves once slot 4
  // is at generation 8. The slot can be reused at once, since the graveyard owns the old object.
  ++slot.generation;
  freeSlots_.push_back(object.id_.index);
}

// Closes the gaps in place and keeps the order: with the middle one of three entries freed, the
// third moves to index 1 and both lists shrink to 2. An entry counts as freed when its id's
// generation is no longer that of the slot.
template <class T>
void World::dropFreed(std::vector<T*>& list, std::vector<ObjectId>& ids) {
  size_t out = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (slots_[ids[i].index].generation != ids[i].generation) continue;  // freed
    list[out] = list[i];
    ids[out++] = ids[i];
  }
  list.resize(out);
  ids.resize(out);
}

void World::flushFreed() {
  if (graveyard_.empty()) return;
  // Reads the object through the pointer, so the lists must be cleaned before the graveyard lets
  // the objects go.
  auto gone = [](SceneObject* o) { return o->freed_; };
  // The long lists without reading their entries; the short ones as they are.
  dropFreed(order_, orderIds_);
  dropFreed(behaviours_, behaviourIds_);
  dropFreed(stepBehaviours_, stepIds_);
  std::erase_if(buttonObjects_, gone);
  std::erase_if(templates_, gone);
  std::erase_if(staged_, gone);
  // Behaviours made in a frame and freed in it are often all that waits for
  // a first frame.
  if (queuedFreed_ == firstFrameQueue_.size())
    firstFrameQueue_.clear();
  else if (queuedFreed_ > 0)
    std::erase_if(firstFrameQueue_, [](Behaviour* b) { return b->object().freed_; });
  // The count covers one batch. With 3 waiting and 3 freed the queue was cleared outright; with 1
  // of 3 freed it was searched; with none freed it was left as it is.
  queuedFreed_ = 0;
  // Each freed object read once more: it leaves the tag index and goes.
  for (auto& dead : graveyard_) {
    if (dead->tagIndexed_ && indexedTag(dead->tag_))
      if (auto it = byTag_.find(dead->tag_); it != byTag_.end())
        if (it->second.erase(dead.get()) && it->second.empty()) byTag_.erase(it);
    dead.reset();
  }
  graveyard_.clear();
}

}  // namespace horde
