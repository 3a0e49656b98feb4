// A world with the engine's own components and a few small behaviours of
// the tests' own, built from inline scene texts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scene_reader.h"
#include "engine/process_state.h"
#include "engine/text_format.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace horde::test {

// Every hook call, as "<object>.<hook>", in one shared list.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Behaviour {
 public:
  bool logFrames = false;
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onFirstFrame() override { note("first"); }
  void onFrame() override {
    if (logFrames) note("frame");
  }
  void onPhysicsStep() override {
    if (logFrames) note("step");
  }
  void onTriggerBegin(Collider& other) override { note("trigger:" + other.object().name()); }
  void onDisable() override { note("disable"); }
  void onFocus(bool f) override { note(f ? "focus" : "blur"); }
  void noteOp() { note("note"); }
  void noteArg(int32_t n) { note("note" + std::to_string(n)); }
  void noteAmount(float a) { note("amount" + formatFloat(a)); }
  void note(const std::string& what) { journal().push_back(object().name() + "." + what); }
};

// Pushes its body along +x every frame and counts trigger contacts.
class Pusher : public Behaviour {
 public:
  float force = 1;
  int32_t contacts = 0;
  void onFrame() override {
    if (Body* b = find<Body>()) b->addForce({force, 0});
  }
  void onTriggerBegin(Collider&) override { ++contacts; }
};

// Counts trigger begins it receives (also after it was asked to be destroyed).
class Target : public Behaviour {
 public:
  int32_t hits = 0;
  void onTriggerBegin(Collider&) override { ++hits; }
};

// On a trigger contact with a Target, destroys it and counts.
class Killer : public Behaviour {
 public:
  int32_t kills = 0;
  void onTriggerBegin(Collider& other) override {
    if (!other.object().get<Target>()) return;
    ++kills;
    destroyObject(other.object());
  }
};

// Counts the trigger begins it hears, and on each deactivates its own object
// or, with `hideOther`, the other one.
class Shy : public Behaviour {
 public:
  bool hideOther = false;
  int32_t heard = 0;
  void onTriggerBegin(Collider& other) override {
    ++heard;
    (hideOther ? other.object() : object()).setActive(false);
  }
};

// When its object is disabled (destroyed), asks for `next`'s destruction.
class Chain : public Behaviour {
 public:
  ObjectRef next;
  void onDisable() override {
    if (SceneObject* n = next.get()) destroyObject(*n);
  }
};

// When its object is disabled (destroyed), copies the template at the path
// `egg` and asks for the copy's destruction: a chain that never ends.
class Phoenix : public Behaviour {
 public:
  std::string egg;
  void onDisable() override {
    if (SceneObject* t = world().findByPath(egg, false))
      if (SceneObject* c = copy(t, {0, 0, 0})) destroyObject(*c);
  }
};

// Every frame and every physics step, notes what a circle one unit below it
// overlaps and what a ray straight down from it hits first:
// "<object>.overlap:<name>", ".ray:<name>" (".step-overlap", ".step-ray").
class Prober : public Behaviour {
 public:
  void onFrame() override { probe(""); }
  void onPhysicsStep() override { probe("step-"); }
  void probe(const std::string& when) {
    Physics& physics = world().physics();
    LayerMask all = world().layers().defaultQueryMask();
    Vec2 at = object().position().xy();
    if (Collider* c = physics.overlapCircle({at.x, at.y - 1}, 0.1f, all))
      journal().push_back(object().name() + "." + when + "overlap:" + c->object().name());
    if (RayHit hit = physics.raycast(at, {0, -1}, 2, all))
      journal().push_back(object().name() + "." + when + "ray:" + hit.collider->object().name());
  }
};

// Holds references, to check how copies re-point them.
class Holder : public Behaviour {
 public:
  ObjectRef inside;
  ObjectRef outside;
  ComponentRef<Label> label;
  std::vector<ObjectRef> many;
  int32_t count = 0;
  float ratio = 0.5f;
};

// Ticks in game time with routines.
class Ticker : public Behaviour {
 public:
  float period = 1;
  int32_t ticks = 0;
  void onFirstFrame() override { startRoutine(tick()); }
  void again() { startRoutine(tick()); }
  Routine tick() {
    for (;;) {
      co_await seconds(period);
      ++ticks;
      journal().push_back(object().name() + ".tick");
    }
  }
};

inline const ClassRegistry& engineTestRegistry() {
  static const ClassRegistry r = [] {
    ClassRegistry reg;
    registerEngineComponents(reg);
    reg.add<Recorder>("Recorder")
        .field("logFrames", &Recorder::logFrames)
        .operation("Note", &Recorder::noteOp)
        .operation("NoteArg", &Recorder::noteArg)
        .operation("NoteAmount", &Recorder::noteAmount);
    reg.add<Pusher>("Pusher").field("force", &Pusher::force).state("contacts", &Pusher::contacts);
    reg.add<Killer>("Killer").state("kills", &Killer::kills);
    reg.add<Target>("Target").state("hits", &Target::hits);
    reg.add<Shy>("Shy").field("hideOther", &Shy::hideOther).state("heard", &Shy::heard);
    reg.add<Chain>("Chain").field("next", &Chain::next);
    reg.add<Prober>("Prober");
    reg.add<Phoenix>("Phoenix").field("egg", &Phoenix::egg);
    reg.add<Holder>("Holder")
        .field("inside", &Holder::inside)
        .field("outside", &Holder::outside)
        .field("label", &Holder::label)
        .field("many", &Holder::many)
        .field("count", &Holder::count)
        .field("ratio", &Holder::ratio);
    reg.add<Ticker>("Ticker")
        .field("period", &Ticker::period)
        .state("ticks", &Ticker::ticks)
        .operation("Again", &Ticker::again);
    return reg;
  }();
  return r;
}

struct EngineWorld {
  std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
  InlineScenes scenes;
  std::unique_ptr<World> world;

  explicit EngineWorld(std::vector<std::string> texts) {
    resetProcessState();
    journal().clear();
    for (auto& t : texts) scenes.add(t);
    world = std::make_unique<World>(*prefs, engineTestRegistry());
    world->scenes().setSource(&scenes);
    world->start(0);
  }
  ~EngineWorld() { resetProcessState(); }
  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) world->runFrame(dt);
  }
  SceneObject& at(const std::string& path) {
    SceneObject* o = world->findByPath(path, false);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& get(const std::string& path) {
    return *at(path).get<T>();
  }
};

}  // namespace horde::test
