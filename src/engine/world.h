// The world: every scene object and template, the frame loop, physics,
// input, sound, the store and the scene service. One frame runs, in order:
//   0. onFirstFrame of behaviours started since the last frame
//   1. input of the frame (keys, axes, button presses -> bound operations)
//   2. physics steps of 0.02 s game time, as many as the scaled time allows:
//      objects asked to be destroyed since the last step leave the physics,
//      onPhysicsStep of every live behaviour, one Box2D step, then the
//      recorded contacts (begin, then stay) to both objects' behaviours
//   3. onFirstFrame of behaviours that have not had it, then onFrame
//   4. routines whose wait has run out
//   5. destruction that is due (and what it asks for in turn); then a
//      requested scene load
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <memory_resource>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/class_registry.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/pref_store.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/scene_loader.h"
#include "engine/scene_object.h"

namespace horde {

// What happened, for the state dump and for tests. By default (horde sim, tests) everything is
// kept for the dump, a warning given again only counted. A long session (horde play) sets
// `recentLimit`: each list then keeps about its latest entries only, so memory stays flat.
struct WorldLog {
  struct Load {
    uint64_t frame;
    int index;
    std::string name;
    bool ignored;
  };
  struct Sound {
    uint64_t frame;
    std::string object;
    std::string clip;
    bool layered;
  };
  struct Link {
    uint64_t frame;
    std::string url;
  };
  std::vector<Load> loads;
  std::vector<Sound> sounds;
  std::vector<Link> links;
  std::vector<std::string> warnings;  // without recentLimit: each message once, as first given
  // Without recentLimit: every warning kept, with the times it was given again (often 0).
  std::map<std::string, uint64_t> repeats;
  size_t recentLimit = 0;  // 0: keep everything

  void addLoad(Load load) { append(loads, std::move(load)); }
  // Without recentLimit the sounds keep their latest kSoundsKept to 2 * kSoundsKept entries
  // and count the older ones by clip (a sim of a million frames played millions of them).
  static constexpr size_t kSoundsKept = 4096;
  uint64_t soundsEarlier = 0;                         // sounds no longer listed
  std::map<std::string, uint64_t> soundsEarlierClip;  // the same, by clip
  void addSound(Sound sound) {
    if (recentLimit == 0 && sounds.size() >= 2 * kSoundsKept) {
      auto cut = sounds.end() - static_cast<std::ptrdiff_t>(kSoundsKept);
      for (auto it = sounds.begin(); it != cut; ++it) ++soundsEarlierClip[it->clip];
      soundsEarlier += static_cast<uint64_t>(cut - sounds.begin());
      sounds.erase(sounds.begin(), cut);
    }
    append(sounds, std::move(sound));
  }
  void addLink(Link link) { append(links, std::move(link)); }
  void addWarning(const std::string& message);

 private:
  template <class T>
  void append(std::vector<T>& list, T entry) {
    list.push_back(std::move(entry));
    // Trimmed in halves, so keeping the window costs O(1) per entry.
    if (recentLimit > 0 && list.size() >= 2 * recentLimit)
      list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(recentLimit));
  }
};

// Services of the application around the world.
struct Application {
  std::map<std::string, std::string> settings;               // data/settings.json
  std::function<void(const std::string& url)> openLinkHook;  // frontend: browser
  bool quitRequested = false;
};

class World;

// World::objects(): the first `size` entries of the world's list of objects,
// read by index, so objects made while a loop runs (the list grows and may
// move) never leave it reading freed memory; a list that shrinks under it
// (a scene unloaded in the loop) ends it early.
class WorldObjectView {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = SceneObject*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = SceneObject*;
    Iterator() = default;
    Iterator(const std::vector<SceneObject*>* list, size_t i) : list_(list), i_(i) {}
    SceneObject* operator*() const { return (*list_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator was = *this;
      ++i_;
      return was;
    }
    bool operator==(const Iterator& o) const { return at() == o.at(); }

   private:
    size_t at() const { return list_ ? std::min(i_, list_->size()) : i_; }
    const std::vector<SceneObject*>* list_ = nullptr;
    size_t i_ = 0;
  };
  explicit WorldObjectView(const std::vector<SceneObject*>& list)
      : list_(&list), size_(list.size()) {}
  Iterator begin() const { return {list_, 0}; }
  Iterator end() const { return {list_, size_}; }
  size_t size() const { return std::min(size_, list_->size()); }
  bool empty() const { return size() == 0; }
  SceneObject* operator[](size_t i) const { return (*list_)[i]; }
  SceneObject* front() const { return (*list_)[0]; }
  // A list of its own, for a caller that keeps it past the frame.
  std::vector<SceneObject*> copy() const {
    return {list_->begin(), list_->begin() + static_cast<std::ptrdiff_t>(size())};
  }

 private:
  const std::vector<SceneObject*>* list_;
  size_t size_;
};

class World {
 public:
  World(PrefStore& prefs, const ClassRegistry& classes);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- Services -----------------------------------------------------------
  PrefStore& prefs() { return *prefs_; }
  SceneLoader& scenes() { return scenes_; }
  Physics& physics() { return *physics_; }
  Layers& layers() { return layers_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  AudioListener& listener() { return listener_; }
  void setListener(float volume, bool paused);
  AudioSink* audioSink() const { return audioSink_; }
  void setAudioSink(AudioSink* sink) { audioSink_ = sink; }
  Application& app() { return app_; }
  void quit() { app_.quitRequested = true; }
  // Opens an outside link in the system browser: an http or https link to a host on the
  // internet only (outsideLinkProblem); any other is refused with a warning.
  void openLink(const std::string& url);
  const ClassRegistry& classes() const { return classes_; }
  WorldLog& log() { return log_; }
  void warn(const std::string& message);  // stderr and the log

  // --- Time ---------------------------------------------------------------
  uint64_t frame() const { return frame_; }
  double gameTime() const { return gameTime_; }
  // Physics steps run since the world began (several a frame, or none).
  uint64_t physicsSteps() const { return physicsSteps_; }
  // Game time that passed since the previous frame (0 while time scale is 0).
  float deltaTime() const { return deltaTime_; }

  // --- Frames -------------------------------------------------------------
  // Loads the scene at `index` now (start-up; tests). Throws on a broken scene.
  void start(int sceneIndex);
  // Runs one frame of `dt` seconds of real time.
  void runFrame(float dt);
  // Normal shutdown: every live behaviour is disabled (totals get stored).
  void shutdown();
  void notifyFocus(bool hasFocus);
  void notifyPause(bool paused);

  // --- Objects ------------------------------------------------------------
  // A new empty object (scene object, or template when `asTemplate`).
  SceneObject& createObject(const std::string& name, SceneObject* parent = nullptr,
                            bool asTemplate = false);
  // Objects built since the last startStaged, in creation order.
  const std::vector<SceneObject*>& staged() const { return staged_; }
  // Adds a component of a registered class; returns it. Started with the
  // object when the object is started.
  Component& addComponent(SceneObject& object, const std::string& className);
  // The same for a class of this world's registry already looked up (a
  // scene reader looks each name up once).
  Component& addComponent(SceneObject& object, const ClassInfo& classInfo);
  template <class T>
  T& add(SceneObject& object, const std::string& className) {
    return dynamic_cast<T&>(addComponent(object, className));
  }
  // Starts objects built since the last call (scene build, tests): their
  // components attach and their behaviours are created and enabled.
  void startStaged();
  // Drops staged objects without running anything (a scene that failed).
  void discardStaged();

  // Copy of a template at `position` with identity rotation and no parent;
  // references into the template point into the copy. Created and enabled
  // at once. Returns nullptr when the reference is empty.
  SceneObject* copy(const ObjectRef& templateRef, Vec3 position);
  // Copy placed under `parent` keeping its world placement.
  SceneObject* copyUnder(const ObjectRef& templateRef, Vec3 position, SceneObject* parent);

  // Destruction at the end of the frame, or `delay` seconds of game time later.
  // Asked for during a physics step, the object still gives and receives
  // every contact of that step and takes part in no later step; asked for
  // outside a step, in no later step. Lookups and queries see it until the
  // end of the frame.
  void destroy(SceneObject& object, float delay = 0);
  // Destruction asked for and not yet done: the object, and the game time it
  // falls due (minus infinity: at the end of this frame). Read-only, for a
  // window that shows what is about to go.
  struct PendingDestroy {
    ObjectId id;
    double due;
  };
  const std::vector<PendingDestroy>& pendingDestructions() const { return destroyQueue_; }

  SceneObject* resolve(ObjectId id) const;
  // First active scene object with this name / tag, in creation order.
  SceneObject* findByName(const std::string& name) const;
  SceneObject* findByTag(const std::string& tag) const;
  // "Root/Child" path, or a plain name; "#Template/Child" for templates.
  SceneObject* findByPath(const std::string& path, bool activeOnly = true) const;
  // Live scene objects in creation order (templates excluded), as a view
  // of the world's own list: nothing is copied. A loop over it sees the
  // objects there were when the view was made; objects created meanwhile
  // come after them and are left out, and objects destroyed meanwhile are
  // still there (freed only at the end of the frame).
  using ObjectView = WorldObjectView;
  ObjectView objects() const { return ObjectView(order_); }
  std::vector<SceneObject*> templates() const;
  size_t objectCount() const { return order_.size(); }

  // Operations every object has, bound as "SceneObject.Show", "Hide",
  // "Toggle" or "SetActive" (argument 0 or 1).
  static constexpr const char* kObjectOperations = "SceneObject";
  static bool isObjectOperation(const std::string& operation) {
    return operation == "Show" || operation == "Hide" || operation == "Toggle" ||
           operation == "SetActive";
  }
  // Runs an operation of a behaviour on `target` by class and name; false
  // (with a warning) when the class, operation or component is missing.
  bool callOperation(SceneObject& target, const std::string& className,
                     const std::string& operation, std::optional<double> argument);
  void runBindings(const Bindings& bindings);

  // Internal: which engine components a component is (Body, Collider, ...),
  // found once per class rather than cast for every component.
  enum ComponentKind : uint8_t { kBody = 1, kCollider = 2, kButton = 4, kAudioSource = 8 };
  static uint8_t componentKind(const Component& c) {
    const ClassInfo& info = c.classInfo();
    if (info.isBehaviour) return 0;
    uint8_t kind = info.engineKind;
    return (kind & ClassInfo::kKindKnown) ? kind : findKind(c);
  }

 private:
  // Engine internals, reached only through these classes' own calls
  // (SceneObject::setActive, Behaviour::startRoutine, AudioSource::play, ...).
  friend class SceneObject;
  friend class Behaviour;
  friend class AudioSource;
  friend struct Wait;

  void setActive(SceneObject& object, bool active);
  void behaviourEnabledChanged(Behaviour& b);
  void startRoutine(Behaviour& owner, Routine routine);
  void stopRoutines(Behaviour& owner);
  // Tells the components of the object's subtree (only of what is below it
  // when `readBack`: its body was just read back, and a body below that is
  // read back later in the same pass places itself and what is below it).
  void placementChanged(SceneObject& object, bool readBack);
  void noteComponent(SceneObject& object, Component& component);
  static uint8_t findKind(const Component& c);
  void tagChanged(SceneObject& object, const std::string& oldTag);
  void activeMaybeChanged(SceneObject& object, bool wasActive);
  void logSound(const AudioSource& source, const SoundClip& clip, bool layered);
  static World* current();  // the world whose routine is being resumed

  struct Slot {
    std::unique_ptr<SceneObject> object;
    uint32_t generation = 0;
  };
  struct RoutineEntry {
    Routine::Handle handle;  // empty: a free slot
    Behaviour* owner = nullptr;
    uint64_t serial = 0;  // start order
    bool cancelled = false;
  };
  // A routine's wait running out.
  struct RoutineWake {
    double at;
    uint64_t serial;
    uint32_t slot;
  };

  void applyInput();
  void applyEvent(const InputEvent& e);
  SceneObject* eventTarget(const InputEvent& e);
  void runFirstFrames();
  void runPhysics();
  void runFrameHooks();
  void prefetchAhead(size_t behaviour) const;
  void runRoutines();
  void withdrawRequested();
  void runDestruction();
  void runSceneLoad();
  void unloadScene();
  void buildScene(int index);

  void startObjects(std::span<SceneObject* const> objects);
  void goLive(std::span<SceneObject* const> objects);
  void refreshLive(SceneObject& object);
  void enableBehaviour(Behaviour& b);
  void disableBehaviour(Behaviour& b);
  void destroyNow(SceneObject& object);
  void freeObject(SceneObject& object);
  void flushFreed();
  template <class T>
  void dropFreed(std::vector<T*>& list, std::vector<ObjectId>& ids);
  void addBehaviour(Behaviour& b);
  void queueWake(const RoutineWake& wake);
  void resumeRoutine(uint32_t slot);
  void freeRoutine(uint32_t slot);
  bool routineEnded(uint32_t slot, uint64_t serial) const;
  void dropEnded(Behaviour& owner);
  void destroyAllRoutines();
  // Slot index of each object of a template, and its copy.
  using CopyMap = std::pmr::vector<std::pair<uint32_t, SceneObject*>>;
  SceneObject* cloneTree(const SceneObject& source, SceneObject* parent, CopyMap& mapping,
                         std::pmr::vector<SceneObject*>& made);
  void copyFields(const Component& from, Component& to, const CopyMap& mapping);

  PrefStore* prefs_;
  const ClassRegistry& classes_;
  SceneLoader scenes_;
  Layers layers_;
  std::unique_ptr<Physics> physics_;
  Input input_;
  Random random_;
  AudioListener listener_;
  AudioSink* audioSink_ = nullptr;
  Application app_;
  WorldLog log_;

  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<SceneObject*> order_;         // scene objects, creation order
  std::vector<SceneObject*> templates_;     // template roots
  std::vector<SceneObject*> staged_;        // built, not yet started
  std::vector<Behaviour*> behaviours_;      // creation order
  std::vector<Behaviour*> stepBehaviours_;  // those with onPhysicsStep, creation order
  // The ids of the objects of order_, behaviours_ and stepBehaviours_, entry
  // by entry: freed objects leave the lists by their slots' generations, no
  // entry read (after a big destruction none of them is in the cache).
  std::vector<ObjectId> orderIds_, behaviourIds_, stepIds_;
  size_t queuedFreed_ = 0;  // freed behaviours still in firstFrameQueue_
  std::vector<Behaviour*> firstFrameQueue_;
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<ObjectId> toWithdraw_;    // asked to be destroyed, still in the physics
  std::vector<RoutineEntry> routines_;  // slots
  std::vector<uint32_t> freeRoutines_;
  // Waits by the slice of game time they run out in (kWakeSlices a
  // second), so a wake costs the same however many routines wait.
  static constexpr double kWakeSlices = 256;
  std::map<int64_t, std::vector<RoutineWake>> wakes_;
  int64_t lastWakeKey_ = 0;
  std::vector<RoutineWake>* lastWakeSlice_ = nullptr;  // wakes_[lastWakeKey_]
  std::vector<RoutineWake> dueNow_;
  std::vector<RoutineWake> notYet_;
  std::vector<std::vector<RoutineWake>> spareSlices_;  // emptied, capacity kept
  uint64_t nextRoutineSerial_ = 1;
  // Active scene objects by tag, in object order (for findByTag): the first
  // is the answer, and an object comes or goes in O(log n) however many
  // inactive ones share its tag. Nodes from one pool, as every object is in.
  struct ByStartSeq {
    bool operator()(const SceneObject* a, const SceneObject* b) const {
      return a->startSeq_ < b->startSeq_;
    }
  };
  using TagSet = std::pmr::set<SceneObject*, ByStartSeq>;
  // Most objects keep the default tag and nothing looks them up by it: they
  // are left out of the index (a look-up of the default tag walks the
  // objects), so making and destroying them costs no index work.
  static bool indexedTag(std::string_view tag) {
    return tag != std::string_view(SceneObject::kUntagged);
  }
  void indexActive(const std::vector<SceneObject*>& objects);
  void indexActive(SceneObject& object);
  std::pmr::unsynchronized_pool_resource tagNodes_;
  std::unordered_map<std::string, TagSet> byTag_;
  uint64_t nextStartSeq_ = 1;
  std::vector<SceneObject*> buttonObjects_;              // objects with a Button, in object order
  std::vector<SceneObject*> placementStack_;             // placementChanged's, capacity kept
  std::vector<SceneObject*> subtreeScratch_;             // destroyNow's, capacity kept
  std::vector<SceneObject*> shrunkParents_;              // lost children in this destruction batch
  std::vector<std::unique_ptr<SceneObject>> graveyard_;  // freed this frame
  Routine::Handle running_;
  uint64_t nextSerial_ = 1;
  bool orderDirty_ = false;

  uint64_t frame_ = 0;
  double gameTime_ = 0;
  double physicsDebt_ = 0;
  uint64_t physicsSteps_ = 0;
  float deltaTime_ = 0;
};

}  // namespace horde
