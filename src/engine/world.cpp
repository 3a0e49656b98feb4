#include "engine/world.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "engine/process_state.h"
#include "engine/ui.h"

namespace horde {
namespace {

World* g_current = nullptr;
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
Behaviour* asBehaviour(Component* c) {
  return c->classInfo().isBehaviour ? static_cast<Behaviour*>(c) : nullptr;
}

void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (SceneObject* c : root.children()) collectSubtree(*c, out);
}

}  // namespace

// ---------------------------------------------------------------- handles

ObjectRef::ObjectRef(SceneObject* object)
    : world_(object ? &object->world() : nullptr), id_(object ? object->id() : ObjectId{}) {}

SceneObject* ObjectRef::get() const { return world_ ? world_->resolve(id_) : nullptr; }

AnyComponentRef::AnyComponentRef(Component* component)
    : object_(component ? ObjectRef(&component->object()) : ObjectRef()),
      slot_(component ? component->slot() : 0) {}

Component* AnyComponentRef::getAny() const {
  SceneObject* o = object_.get();
  if (!o || slot_ >= o->components().size()) return nullptr;
  return o->components()[slot_].get();
}

// ---------------------------------------------------------------- routines

void Wait::await_suspend(Routine::Handle h) const noexcept {
  World* w = World::current();
  h.promise().resumeAt = (w ? w->gameTime() : 0.0) + static_cast<double>(seconds);
  h.promise().waiting = true;
}

World* World::current() { return g_current; }

void Behaviour::setEnabled(bool on) {
  if (enabled == on) return;
  enabled = on;
  world().behaviourEnabledChanged(*this);
}
void Behaviour::startRoutine(Routine routine) { world().startRoutine(*this, std::move(routine)); }
void Behaviour::stopRoutines() { world().stopRoutines(*this); }
SceneObject* Behaviour::copy(const ObjectRef& templateRef, Vec3 position) const {
  return world().copy(templateRef, position);
}
SceneObject* Behaviour::copyAt(const ObjectRef& templateRef, const ObjectRef& point) const {
  SceneObject* at = point.get();
  return at ? world().copy(templateRef, at->position()) : nullptr;
}
void Behaviour::destroyObject(SceneObject& target, float delaySeconds) const {
  world().destroy(target, delaySeconds);
}
void Behaviour::destroySelf(float delaySeconds) const { world().destroy(object(), delaySeconds); }

// ---------------------------------------------------------------- world

World::World(PrefStore& prefs, const ClassRegistry& classes)
    : prefs_(&prefs),
      classes_(classes),
      scenes_(*this),
      physics_(std::make_unique<Physics>(*this)) {}

World::~World() {
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  // Box2D bodies go with the physics world; components must not touch it.
  for (auto& slot : slots_)
    if (slot.object)
      for (auto& c : slot.object->components_) c->attached_ = false;
  physics_.reset();
}

void World::warn(const std::string& message) {
  std::fprintf(stderr, "horde: warning: %s\n", message.c_str());
  log_.warnings.push_back(message);
}

void World::setListener(float volume, bool paused) {
  listener_.volume = volume;
  listener_.paused = paused;
  if (audioSink_) audioSink_->listenerChanged(volume, paused);
}

void World::openLink(const std::string& url) {
  bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  bool clean =
      std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
  if (!web || !clean) {
    warn("outside link refused (only plain http/https links open): \"" + url + "\"");
    return;
  }
  log_.links.push_back({frame_, url});
  if (app_.openLinkHook) app_.openLinkHook(url);
}

void World::logSound(const AudioSource& source, const SoundClip& clip, bool layered) {
  log_.sounds.push_back({frame_, source.object().path(), clip.name, layered});
}

// ---------------------------------------------------------------- objects

SceneObject& World::createObject(const std::string& name, SceneObject* parent, bool asTemplate) {
  uint32_t index;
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
  std::unique_ptr<Component> c = info->create();
  c->object_ = &object;
  c->class_ = info;
  c->slot_ = static_cast<uint32_t>(object.components_.size());
  Component& ref = *c;
  object.components_.push_back(std::move(c));
  if (auto* b = asBehaviour(&ref)) {
    object.behaviours_.push_back(b);
    if (!object.staged_ && !object.isTemplate_) {
      behaviours_.push_back(b);
      if (object.activeInHierarchy()) enableBehaviour(*b);
    }
  } else if (!object.staged_ && !object.isTemplate_ && object.activeInHierarchy()) {
    ref.attached_ = true;
    ref.onAttach();
  }
  return ref;
}

void World::startStaged() {
  std::vector<SceneObject*> list = std::exchange(staged_, {});
  startObjects(list);
}

void World::startObjects(const std::vector<SceneObject*>& objects) {
  for (SceneObject* o : objects) {
    o->staged_ = false;
    order_.push_back(o);
    behaviours_.insert(behaviours_.end(), o->behaviours_.begin(), o->behaviours_.end());
  }
  std::vector<SceneObject*> live;
  for (SceneObject* o : objects)
    if (o->activeInHierarchy()) live.push_back(o);
  goLive(live);
}

void World::discardStaged() {
  std::vector<SceneObject*> list = std::exchange(staged_, {});
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    SceneObject* o = *it;
    if (o->parent_ && !o->parent_->staged_) std::erase(o->parent_->children_, o);
    o->children_.clear();
    freeObject(*o);
  }
  flushFreed();
}

// Attaches built-in components of every object first, then creates and
// enables behaviours, so a behaviour's onCreate finds bodies and labels ready.
void World::goLive(const std::vector<SceneObject*>& objects) {
  // Bodies before colliders, so every collider finds the body it belongs to.
  for (int pass = 0; pass < 2; ++pass) {
    for (SceneObject* o : objects) {
      for (auto& c : o->components_) {
        if (c->classInfo().isBehaviour) continue;
        if ((dynamic_cast<Body*>(c.get()) != nullptr) != (pass == 0)) continue;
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
    b.created_ = true;
    withCurrent(this, [&] { b.onCreate(); });
  }
  if (b.live_ || !b.enabled || !b.object().activeInHierarchy() || b.object().staged_) return;
  b.live_ = true;
  if (!b.firstFrameDone_ && !b.firstFrameQueued_) {
    b.firstFrameQueued_ = true;
    firstFrameQueue_.push_back(&b);
  }
  withCurrent(this, [&] { b.onEnable(); });
}

void World::disableBehaviour(Behaviour& b) {
  if (!b.live_) return;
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
  activeMaybeChanged(object, was);
}

void World::activeMaybeChanged(SceneObject& object, bool wasActive) {
  if (object.staged_ || object.isTemplate_) return;
  if (object.activeInHierarchy() != wasActive) refreshLive(object);
}

void World::refreshLive(SceneObject& root) {
  std::vector<SceneObject*> subtree;
  collectSubtree(root, subtree);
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

void World::placementChanged(SceneObject& object) {
  if (object.staged_ || object.isTemplate_) return;
  for (auto& c : object.components_)
    if (c->attached_) c->onPlacementChanged();
  for (SceneObject* child : object.children_) placementChanged(*child);
}

SceneObject* World::copy(const ObjectRef& templateRef, Vec3 position) {
  SceneObject* source = templateRef.get();
  if (!source) return nullptr;
  std::map<uint32_t, SceneObject*> mapping;
  std::vector<SceneObject*> made;
  SceneObject* root = cloneTree(*source, nullptr, mapping, made);
  for (auto& [index, clone] : mapping) {
    const SceneObject& original = *slots_[index].object;
    for (size_t i = 0; i < original.components_.size(); ++i)
      copyFields(*original.components_[i], *clone->components_[i], mapping);
  }
  root->localPosition_ = position;
  root->localRotation_ = 0;
  // The clones are started on their own, apart from any scene being built.
  std::erase_if(staged_, [&](SceneObject* o) {
    return std::find(made.begin(), made.end(), o) != made.end();
  });
  startObjects(made);
  return root;
}

SceneObject* World::copyUnder(const ObjectRef& templateRef, Vec3 position, SceneObject* parent) {
  SceneObject* c = copy(templateRef, position);
  if (c && parent) c->setParent(parent, true);
  return c;
}

SceneObject* World::cloneTree(const SceneObject& source, SceneObject* parent,
                              std::map<uint32_t, SceneObject*>& mapping,
                              std::vector<SceneObject*>& made) {
  SceneObject& o = createObject(source.name_, parent, false);
  o.isTemplate_ = false;
  if (!o.staged_) {
    o.staged_ = true;
    staged_.push_back(&o);
  }
  made.push_back(&o);
  mapping[source.id_.index] = &o;
  o.tag_ = source.tag_;
  o.layer_ = source.layer_;
  o.activeSelf_ = source.activeSelf_;
  o.localPosition_ = source.localPosition_;
  o.localRotation_ = source.localRotation_;
  o.localScale_ = source.localScale_;
  for (auto& c : source.components_) {
    std::unique_ptr<Component> fresh = c->class_->create();
    fresh->object_ = &o;
    fresh->class_ = c->class_;
    fresh->slot_ = static_cast<uint32_t>(o.components_.size());
    if (auto* b = asBehaviour(fresh.get())) o.behaviours_.push_back(b);
    o.components_.push_back(std::move(fresh));
  }
  for (SceneObject* child : source.children_) cloneTree(*child, &o, mapping, made);
  return &o;
}

namespace {

ObjectRef remap(const ObjectRef& ref, const std::map<uint32_t, SceneObject*>& mapping) {
  SceneObject* target = ref.get();
  if (!target) return ref;
  auto it = mapping.find(target->id().index);
  return it == mapping.end() ? ref : it->second->ref();
}

void copyValue(const FieldInfo& f, void* from, void* to,
               const std::map<uint32_t, SceneObject*>& mapping) {
  switch (f.kind) {
    case FieldKind::Int:
      *static_cast<int32_t*>(to) = *static_cast<int32_t*>(from);
      break;
    case FieldKind::Float:
      *static_cast<float*>(to) = *static_cast<float*>(from);
      break;
    case FieldKind::Bool:
      *static_cast<bool*>(to) = *static_cast<bool*>(from);
      break;
    case FieldKind::String:
      *static_cast<std::string*>(to) = *static_cast<std::string*>(from);
      break;
    case FieldKind::Vec2:
      *static_cast<Vec2*>(to) = *static_cast<Vec2*>(from);
      break;
    case FieldKind::Vec3:
      *static_cast<Vec3*>(to) = *static_cast<Vec3*>(from);
      break;
    case FieldKind::Object:
    case FieldKind::Template:
      *static_cast<ObjectRef*>(to) = remap(*static_cast<ObjectRef*>(from), mapping);
      break;
    case FieldKind::Component: {
      auto& src = *static_cast<AnyComponentRef*>(from);
      *static_cast<AnyComponentRef*>(to) =
          AnyComponentRef(remap(src.object(), mapping), src.slot());
      break;
    }
    case FieldKind::LayerMask:
      *static_cast<LayerMask*>(to) = *static_cast<LayerMask*>(from);
      break;
    case FieldKind::Picture:
      *static_cast<Picture*>(to) = *static_cast<Picture*>(from);
      break;
    case FieldKind::Clip:
      *static_cast<SoundClip*>(to) = *static_cast<SoundClip*>(from);
      break;
    case FieldKind::Bindings: {
      Bindings copy = *static_cast<Bindings*>(from);
      for (Binding& b : copy) b.target = remap(b.target, mapping);
      *static_cast<Bindings*>(to) = std::move(copy);
      break;
    }
  }
}

}  // namespace

void World::copyFields(const Component& from, Component& to,
                       const std::map<uint32_t, SceneObject*>& mapping) {
  auto& src = const_cast<Component&>(from);
  for (const FieldInfo& f : from.classInfo().fields) {
    if (!f.designer) continue;
    if (f.list && f.kind != FieldKind::Bindings) {
      size_t n = f.size(src);
      f.resize(to, n);
      for (size_t i = 0; i < n; ++i) copyValue(f, f.element(src, i), f.element(to, i), mapping);
    } else {
      copyValue(f, f.element(src, 0), f.element(to, 0), mapping);
    }
  }
}

void World::destroy(SceneObject& object, float delay) {
  double due = delay > 0 ? gameTime_ + delay : -std::numeric_limits<double>::infinity();
  if (delay <= 0) object.destroyRequested_ = true;
  destroyQueue_.push_back({object.id_, due});
}

SceneObject* World::resolve(ObjectId id) const {
  if (id.index >= slots_.size()) return nullptr;
  const Slot& s = slots_[id.index];
  if (s.generation != id.generation || !s.object) return nullptr;
  return s.object.get();
}

SceneObject* World::findByName(const std::string& name) const {
  for (SceneObject* o : order_)
    if (o->name_ == name && o->activeInHierarchy()) return o;
  return nullptr;
}

SceneObject* World::findByTag(const std::string& tag) const {
  for (SceneObject* o : order_)
    if (o->tag_ == tag && o->activeInHierarchy()) return o;
  return nullptr;
}

SceneObject* World::findByPath(const std::string& path, bool activeOnly) const {
  bool isTemplate = !path.empty() && path[0] == '#';
  std::string rest = isTemplate ? path.substr(1) : path;
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t slash = rest.find('/', start);
    parts.push_back(rest.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  auto matches = [&](SceneObject* o) { return !activeOnly || o->activeInHierarchy(); };
  if (parts.size() == 1 && !isTemplate) {
    // A plain name: a root first, else any object of that name.
    for (SceneObject* o : order_)
      if (!o->parent_ && o->name_ == parts[0] && matches(o)) return o;
    for (SceneObject* o : order_)
      if (o->name_ == parts[0] && matches(o)) return o;
    return nullptr;
  }
  const std::vector<SceneObject*>& roots = isTemplate ? templates_ : order_;
  for (SceneObject* root : roots) {
    if (root->parent_ || root->name_ != parts[0]) continue;
    SceneObject* cur = root;
    for (size_t i = 1; cur && i < parts.size(); ++i) cur = cur->child(parts[i]);
    if (cur && (isTemplate || matches(cur))) return cur;
  }
  return nullptr;
}

std::vector<SceneObject*> World::objects() const { return order_; }
std::vector<SceneObject*> World::templates() const { return templates_; }

bool World::callOperation(SceneObject& target, const std::string& className,
                          const std::string& operation, std::optional<double> argument) {
  if (className == kObjectOperations) {
    // Every object can be shown and hidden by a button, without a behaviour.
    if (isObjectOperation(operation)) {
      bool on = operation == "Show"     ? true
                : operation == "Hide"   ? false
                : operation == "Toggle" ? !target.activeSelf()
                                        : argument.value_or(1) != 0;
      setActive(target, on);
      return true;
    }
    warn("SceneObject has no operation \"" + operation + "\"");
    return false;
  }
  Component* c = target.findComponent(className);
  if (!c) {
    warn("no " + className + " on \"" + target.path() + "\" for operation " + operation);
    return false;
  }
  const OperationInfo* op = c->classInfo().operation(operation);
  if (!op) {
    warn(className + " has no operation \"" + operation + "\"");
    return false;
  }
  withCurrent(this, [&] { op->call(*c, argument.value_or(0)); });
  return true;
}

void World::runBindings(const Bindings& bindings) {
  Bindings copy = bindings;
  for (const Binding& b : copy) {
    SceneObject* target = b.target.get();
    if (!target) continue;
    callOperation(*target, b.behaviour, b.operation, b.argument);
  }
}

// ---------------------------------------------------------------- routines

void World::startRoutine(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return;
  if (!owner.live_) {
    h.destroy();
    return;
  }
  routines_.push_back({h, &owner});
  resumeRoutine(routines_.size() - 1);
}

void World::stopRoutines(Behaviour& owner) {
  for (RoutineEntry& r : routines_) {
    if (r.owner != &owner || r.cancelled) continue;
    r.cancelled = true;
    if (r.handle && r.handle != running_) {
      r.handle.destroy();
      r.handle = {};
    }
  }
}

void World::resumeRoutine(size_t index) {
  Routine::Handle h = routines_[index].handle;
  Routine::Handle previous = running_;
  running_ = h;
  h.promise().waiting = false;
  withCurrent(this, [&] { h.resume(); });
  running_ = previous;
  // The entry may have moved (routines started meanwhile); find it again.
  for (RoutineEntry& r : routines_) {
    if (r.handle != h) continue;
    if (h.done() || r.cancelled) {
      std::exception_ptr error = h.promise().error;
      h.destroy();
      r.handle = {};
      r.cancelled = true;
      if (error) std::rethrow_exception(error);
    }
    break;
  }
}

void World::runRoutines() {
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& r = routines_[i];
    if (r.cancelled || !r.handle || !r.handle.promise().waiting) continue;
    if (gameTime_ + kTimeEpsilon < r.handle.promise().resumeAt) continue;
    resumeRoutine(i);
  }
  cleanRoutines();
}

void World::cleanRoutines() {
  std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

// ---------------------------------------------------------------- frames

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
  log_.loads.push_back({frame_, index, scenes_.ActiveName(), false});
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
  runFirstFrames();
  size_t n = behaviours_.size();
  withCurrent(this, [&] {
    for (size_t i = 0; i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b->live_ && b->firstFrameDone_) b->onFrame();
    }
  });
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

void World::freeObject(SceneObject& object) {
  for (auto it = object.components_.rbegin(); it != object.components_.rend(); ++it) {
    Component& c = **it;
    if (auto* b = asBehaviour(&c)) {
      stopRoutines(*b);
    } else if (c.attached_) {
      c.onDetach();
      c.attached_ = false;
      if (audioSink_)
        if (auto* a = dynamic_cast<AudioSource*>(&c)) audioSink_->sourceGone(*a);
    }
  }
  // Taken out of the lists in one pass by flushFreed, not one by one.
  object.freed_ = true;
  Slot& slot = slots_[object.id_.index];
  graveyard_.push_back(std::move(slot.object));
  ++slot.generation;
  freeSlots_.push_back(object.id_.index);
}

void World::flushFreed() {
  if (graveyard_.empty()) return;
  auto gone = [](SceneObject* o) { return o->freed_; };
  std::erase_if(order_, gone);
  std::erase_if(templates_, gone);
  std::erase_if(staged_, gone);
  auto behaviourGone = [](Behaviour* b) { return b->object().freed_; };
  std::erase_if(behaviours_, behaviourGone);
  std::erase_if(firstFrameQueue_, behaviourGone);
  graveyard_.clear();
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

// ---------------------------------------------------------------- input

SceneObject* World::eventTarget(const InputEvent& e) {
  if (e.targetId.valid()) return resolve(e.targetId);
  SceneObject* o = findByPath(e.target);
  // A finger lifted from a button hidden while it was held still releases it.
  if (!o && e.type == InputEvent::Type::Release) o = findByPath(e.target, false);
  return o;
}

void World::applyInput() {
  std::vector<InputEvent> events = input_.takeQueued();
  withCurrent(this, [&] {
    for (const InputEvent& e : events) applyEvent(e);
  });
}

void World::applyEvent(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
    case T::KeyUp: {
      bool down = e.type == T::KeyDown;
      if (down == input_.keyHeld(e.name)) return;  // repeats are not new presses
      if (down)
        input_.pressKey(e.name);
      else
        input_.releaseKey(e.name);
      // Buttons that declare this key are pressed and released by it.
      for (SceneObject* o : std::vector<SceneObject*>(order_)) {
        Button* button = o->get<Button>();
        if (!button || !o->activeInHierarchy() ||
            std::find(button->keys.begin(), button->keys.end(), e.name) == button->keys.end())
          continue;
        InputEvent press;
        press.type = down ? T::Press : T::Release;
        press.targetId = o->id();
        applyEvent(press);
      }
      return;
    }
    case T::Axis:
      input_.setAxis(e.name, static_cast<float>(e.value));
      return;
    case T::Focus:
      notifyFocus(e.value != 0);
      return;
    case T::Pause:
      notifyPause(e.value != 0);
      return;
    case T::Quit:
      quit();
      return;
    default:
      break;
  }
  SceneObject* target = eventTarget(e);
  if (!target) {
    warn("input: no active object \"" + e.target + "\"");
    return;
  }
  switch (e.type) {
    case T::Press:
    case T::Release:
    case T::Hover: {
      Button* b = target->get<Button>();
      if (!b) {
        warn("input: \"" + target->path() + "\" has no Button");
        return;
      }
      if (!b->interactable) return;
      if (e.type == T::Press) {
        ++b->holders_;
        runBindings(b->onPress);
      } else if (e.type == T::Release) {
        if (b->holders_ == 0) return;
        --b->holders_;
        runBindings(b->onRelease);
      } else {
        bool entering = e.value != 0;
        if (entering && !b->hovered_) {
          b->hovered_ = true;
          runBindings(b->onHover);
        } else if (!entering) {
          b->hovered_ = false;
        }
      }
      return;
    }
    case T::Call: {
      size_t dot = e.name.rfind('.');
      if (dot == std::string::npos) {
        warn("input: call \"" + e.name + "\" is not Behaviour.Operation");
        return;
      }
      callOperation(*target, e.name.substr(0, dot), e.name.substr(dot + 1), e.argument);
      return;
    }
    case T::Type:
    case T::Backspace:
    case T::Submit:
    case T::SetText: {
      TextField* f = target->get<TextField>();
      if (!f) {
        warn("input: \"" + target->path() + "\" has no TextField");
        return;
      }
      if (e.type == T::Type) f->insert(e.text);
      if (e.type == T::SetText) f->setText(e.text);
      if (e.type == T::Backspace) f->backspace();
      if (e.type == T::Submit) runBindings(f->onSubmit);
      return;
    }
    case T::SliderValue: {
      Slider* s = target->get<Slider>();
      if (!s) {
        warn("input: \"" + target->path() + "\" has no Slider");
        return;
      }
      s->setValue(static_cast<float>(e.value));
      return;
    }
    default:
      return;
  }
}

}  // namespace horde
