// Reads a component's list of bindings: each target an object of the scene
// being built, each call "Class.Operation" checked against the class registry
// (or the scene object's own operations) with its argument's kind.
#include "content/binding_reader.h"

#include "content/scene_values.h"
#include "engine/world.h"

namespace horde {
namespace {

// The names and the enum below must keep the same order, since the enum values index the result of
// `keys`.
constexpr KeySet<3> kBindingKeys{"target", "call", "arg"};
enum BindingKey { kTarget, kCall, kArg };

// Checks the type first and then whether the value suits `kind`; both errors name the place in the
// scene file.
double argument(const SceneValues& scene, const JsonNode& v, const JsonPath& path, ArgKind kind) {
  if (!v.is_number()) scene.fail(path, "expected a number, got " + describeJson(v));
  const double value = v.get<double>();
  if (std::string problem = operationArgumentProblem(kind, value); !problem.empty())
    scene.fail(path, problem + ", got " + v.toJson().dump());
  return value;
}

}  // namespace

// Turns each list entry into one Binding, in the order of the file; an empty list gives no
// bindings. Every name is checked while reading, so a misspelt call fails with its path when the
// scene is read and not when it is triggered.
Bindings readBindings(SceneValues& scene, const JsonNode& v, const JsonPath& path) {
  if (!v.is_array()) scene.fail(path, "expected a list of {\"target\", \"call\"} bindings");
  Bindings out;
  for (size_t i = 0; i < v.size(); ++i) {
    JsonPath bp = path / i;
    const JsonNode& b = v[i];
    if (!b.is_object())
      scene.fail(bp, "expected {\"target\": object, \"call\": \"Class.Operation\"}");
    auto k = scene.keys(b, bp, kBindingKeys);
    // The code after a `fail` relies on it not returning: both values are dereferenced right
    // below.
    if (!k[kTarget] || !k[kCall]) scene.fail(bp, "a binding needs \"target\" and \"call\"");
    Binding binding;
    binding.target = scene.objectRef(*k[kTarget], bp / "target", false);
    const std::string& call = scene.string(*k[kCall], bp / "call");
    // Splits at the last dot, so "A.B.Run" would mean operation "Run" of class "A.B".
    size_t dot = call.rfind('.');
    if (dot == std::string::npos)
      scene.fail(bp / "call", "expected \"Class.Operation\", got \"" + call + "\"");
    binding.behaviour = call.substr(0, dot);
    binding.operation = call.substr(dot + 1);
    // The scene object's own operations are handled before the registry lookup, and need no
    // component on the target.
    if (binding.behaviour == World::kObjectOperations) {
      if (!World::isObjectOperation(binding.operation))
        scene.fail(bp / "call", "SceneObject has no operation \"" + binding.operation +
                                    "\"; it has: Show, Hide, Toggle, SetActive");
      // The argument is optional here and is checked as a float.
      if (k[kArg]) binding.argument = argument(scene, *k[kArg], bp / "arg", ArgKind::Float);
      out.push_back(std::move(binding));
      continue;
    }
    const ClassInfo* cls = scene.world().classes().find(binding.behaviour);
    if (!cls)
      scene.fail(bp / "call", "unknown class \"" + binding.behaviour + "\"; nearest known: " +
                                  joinNames(scene.world().classes().nearest(binding.behaviour)));
    const OperationInfo* op = cls->operation(binding.operation);
    if (!op) {
      std::vector<std::string> ops;
      for (auto& o : cls->operations) ops.push_back(o.name);
      scene.fail(bp / "call",
                 binding.behaviour + " has no operation \"" + binding.operation +
                     "\"; it has: " + (ops.empty() ? std::string("none") : joinNames(ops)));
    }
    // The component check needs an actual object, so a null target skips it.
    SceneObject* target = binding.target.get();
    if (target && !target->findComponent(binding.behaviour))
      scene.fail(bp / "target",
                 "\"" + target->path() + "\" has no " + binding.behaviour + " component");
    // An argument is refused where the operation takes none. Where it takes one and none is given,
    // 0 is stored, so leaving out "arg" means the same as "arg": 0.
    if (k[kArg]) {
      if (op->arg == ArgKind::None)
        scene.fail(bp / "arg", binding.operation + " takes no argument");
      binding.argument = argument(scene, *k[kArg], bp / "arg", op->arg);
    } else if (op->arg != ArgKind::None) {
      binding.argument = 0;
    }
    out.push_back(std::move(binding));
  }
  return out;
}

}  // namespace horde
