#include "app/cli.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/options.h"
#include "app/sim.h"
#include "content/build_order.h"
#include "content/state_dump.h"
#include "engine/class_registry.h"
#include "engine/world.h"
#include "game/classes.h"
#if defined(HORDE_HAS_FRONTEND) && __has_include("frontend/play.h")
#define HORDE_WINDOW 1
#include "frontend/play.h"
#endif

namespace horde {

namespace {

const char* kUsage = R"(usage: horde <command> [options]

  play     [--scene N] [--data DIR] [--prefs PATH] [--screenshot FILE.png [--frames N]]
           [--input SCRIPT.json] [--record SCRIPT.json] [--seed S] [--fullscreen]
           the game in a window
  sim      (--scene INDEX | --scene-file FILE) [--data DIR] [--order FILE] [--frames N]
           [--fps F] [--seed S] [--prefs PATH|:memory:] [--input SCRIPT.json]
           [--dump FILE|-] [--shutdown]
           the same world headless; writes a JSON dump of the end state
  check    [--data DIR] [--order FILE]     validate every scene of the build order
  prefs    [--prefs PATH] list | get KEY | set KEY VALUE | set-float KEY VALUE | clear
  classes  [NAME]                          what a level designer may put in a scene
)";

std::filesystem::path dataDirOf(const Options& o) {
  if (auto d = o.get("data")) return *d;
  return defaultDataDir();
}

int sim(const std::vector<std::string>& args) {
  Options o(
      args, 1,
      {"scene", "scene-file", "data", "order", "frames", "fps", "seed", "prefs", "input", "dump"},
      {"shutdown"});
  SimOptions s;
  s.dataDir = dataDirOf(o);
  s.orderFile = o.get("order", "build.json");
  s.scene = static_cast<int>(o.integer("scene", 0));
  s.sceneFile = o.get("scene-file", "");
  s.frames = o.integer("frames", -1);
  s.fps = o.number("fps", 60);
  if (s.fps <= 0 || s.fps > 10000) throw UsageError("--fps must be between 0 and 10000");
  s.seed = static_cast<uint64_t>(o.integer("seed", 1));
  s.prefs = o.get("prefs", ":memory:");
  s.inputScript = o.get("input", "");
  s.shutdown = o.flag("shutdown");
  std::string text = runSim(s).dump(2) + "\n";
  std::string out = o.get("dump", "-");
  if (out == "-") {
    std::cout << text;
  } else {
    std::ofstream f(out, std::ios::binary);
    if (!f) throw UsageError("cannot write the dump to " + out);
    f << text;
  }
  return 0;
}

int check(const std::vector<std::string>& args) {
  Options o(args, 1, {"data", "order"}, {});
  std::filesystem::path data = dataDirOf(o);
  BuildOrder order(data, o.get("order", "build.json"));
  int errors = 0;
  for (int i = 0; i < order.sceneCount(); ++i) {
    auto prefs = makeMemoryPrefStore();
    World world(*prefs, gameClasses());
    order.configure(world);
    try {
      order.buildScene(i, world);
      world.discardStaged();
    } catch (const SceneError& e) {
      world.discardStaged();
      std::cerr << "error: scene " << i << " (" << order.sceneName(i) << "): " << e.what() << "\n";
      ++errors;
    }
  }
  if (errors) {
    std::cerr << errors << " of " << order.sceneCount() << " scenes have errors\n";
    return 2;
  }
  std::cout << "ok: " << order.sceneCount() << " scenes of "
            << (data / o.get("order", "build.json")).string() << " are valid\n";
  return 0;
}

int prefs(const std::vector<std::string>& args) {
  Options o(args, 1, {"prefs"}, {});
  std::string path = o.get("prefs", defaultPrefStorePath());
  auto store = path == ":memory:" ? makeMemoryPrefStore() : openSqlitePrefStore(path);
  const auto& p = o.positional();
  if (p.empty()) throw UsageError("prefs needs list, get, set, set-float or clear");
  const std::string& verb = p[0];
  if (verb == "list" && p.size() == 1) {
    for (const PrefEntry& e : store->Entries()) {
      if (auto* i = std::get_if<int32_t>(&e.value))
        std::cout << e.key << "\tint\t" << *i << "\n";
      else
        std::cout << e.key << "\tfloat\t" << floatJson(std::get<float>(e.value)).dump() << "\n";
    }
    return 0;
  }
  if (verb == "get" && p.size() == 2) {
    for (const PrefEntry& e : store->Entries())
      if (e.key == p[1]) {
        if (auto* i = std::get_if<int32_t>(&e.value))
          std::cout << *i << "\n";
        else
          std::cout << floatJson(std::get<float>(e.value)).dump() << "\n";
        return 0;
      }
    std::cerr << "horde: no key \"" << p[1] << "\"\n";
    return 1;
  }
  if ((verb == "set" || verb == "set-float") && p.size() == 3) {
    const std::string& v = p[2];
    size_t used = 0;
    try {
      if (verb == "set") {
        long long n = std::stoll(v, &used);
        if (used != v.size() || n < INT32_MIN || n > INT32_MAX) throw std::invalid_argument(v);
        store->WriteInt(p[1], static_cast<int32_t>(n));
      } else {
        float f = std::stof(v, &used);
        if (used != v.size()) throw std::invalid_argument(v);
        store->WriteFloat(p[1], f);
      }
    } catch (const std::exception&) {
      throw UsageError("\"" + v + "\" is not a " +
                       (verb == "set" ? "32-bit whole number" : "number") +
                       (verb == "set" ? " (use set-float for floats)" : ""));
    }
    return 0;
  }
  if (verb == "clear" && p.size() == 1) {
    store->ClearAll();
    return 0;
  }
  throw UsageError("prefs: unknown or incomplete command");
}

int classes(const std::vector<std::string>& args) {
  Options o(args, 1, {}, {});
  const ClassRegistry& reg = gameClasses();
  if (o.positional().empty()) {
    for (const ClassInfo* c : reg.all())
      std::cout << c->name << (c->summary.empty() ? "" : "\t" + c->summary) << "\n";
    return 0;
  }
  const std::string& name = o.positional()[0];
  const ClassInfo* c = reg.find(name);
  if (!c) {
    std::cerr << "horde: no class \"" << name << "\"; nearest:";
    for (auto& n : reg.nearest(name)) std::cerr << " " << n;
    std::cerr << "\n";
    return 2;
  }
  // Fresh values come from a fresh instance on a scratch object.
  auto store = makeMemoryPrefStore();
  World world(*store, gameClasses());
  SceneObject& scratch = world.createObject("scratch", nullptr, true);
  Component& fresh = world.addComponent(scratch, name);
  nlohmann::ordered_json values = dumpFields(fresh);
  std::cout << c->name << (c->isBehaviour ? " (behaviour)" : " (component)")
            << (c->summary.empty() ? "" : ": " + c->summary) << "\nfields:\n";
  for (const FieldInfo& f : c->fields) {
    std::string type = std::string(fieldKindName(f.kind));
    if (f.kind == FieldKind::Component) type += "<" + f.componentClass + ">";
    if (f.list && f.kind != FieldKind::Bindings) type = "list of " + type;
    std::cout << "  " << f.name << "\t" << type << "\t" << values[f.name].dump()
              << (f.designer ? "" : "\t(run-time state)") << "\n";
  }
  std::cout << "operations:\n";
  for (const OperationInfo& op : c->operations)
    std::cout << "  " << op.name
              << (op.arg == ArgKind::Int     ? "(int)"
                  : op.arg == ArgKind::Float ? "(float)"
                                             : "()")
              << "\n";
  return 0;
}

int play(const std::vector<std::string>& args) {
#ifdef HORDE_WINDOW
  Options o(args, 1,
            {"scene", "data", "order", "prefs", "screenshot", "frames", "input", "record", "seed"},
            {"fullscreen"});
  PlayOptions p;
  p.dataDir = dataDirOf(o);
  p.orderFile = o.get("order", "build.json");
  p.scene = static_cast<int>(o.integer("scene", 0));
  p.prefsPath = o.get("prefs", "");
  p.screenshot = o.get("screenshot", "");
  p.frames = static_cast<int>(o.integer("frames", 120));
  p.inputScript = o.get("input", "");
  p.recordScript = o.get("record", "");
  p.seed = static_cast<uint64_t>(o.integer("seed", 1));
  p.fullscreen = o.flag("fullscreen");
  return runPlay(p);
#else
  (void)args;
  std::cerr
      << "horde: this build has no window frontend; use `horde sim` to run the game headless\n";
  return 2;
#endif
}

}  // namespace

int runCli(const std::vector<std::string>& args) {
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    std::cout << kUsage;
    return args.empty() ? 2 : 0;
  }
  try {
    const std::string& cmd = args[0];
    if (cmd == "sim") return sim(args);
    if (cmd == "check") return check(args);
    if (cmd == "prefs") return prefs(args);
    if (cmd == "classes") return classes(args);
    if (cmd == "play") return play(args);
    throw UsageError("unknown command \"" + cmd + "\"");
  } catch (const UsageError& e) {
    std::cerr << "horde: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const SceneError& e) {
    std::cerr << "horde: error: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace horde
