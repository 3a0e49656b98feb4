// `horde classes`: what a level designer may put in a scene.
#include <memory>

#include "app/commands.h"
#include "content/scene_values.h"
#include "content/state_dump.h"
#include "engine/class_registry.h"
#include "engine/text_format.h"
#include "engine/world.h"
#include "game/classes.h"

namespace horde {

namespace {

// A class without a summary gets its bare name, with no trailing tab.
void listAll(std::ostream& out) {
  for (const ClassInfo* c : gameClasses().all())
    out << c->name << (c->summary.empty() ? "" : "\t" + c->summary) << "\n";
}

// Prints one class from two sources: the registry gives names, kinds and operations, and a newly
// made component gives the default values. An unknown name prints the nearest ones to `err` and
// returns 2 before any world is made.
int describe(const std::string& name, const CliContext& context) {
  const ClassRegistry& reg = gameClasses();
  const ClassInfo* c = reg.find(name);
  if (!c) {
    context.err << "horde: no class \"" << forTerminal(name) << "\"; nearest:";
    for (auto& n : reg.nearest(name)) context.err << " " << n;
    context.err << "\n";
    return 2;
  }
  // Fresh values come from a fresh instance on a scratch object.
  auto store = makeMemoryPrefStore();
  // The world is given a reference to the store, so the store is declared first and destroyed
  // last.
  World world(*store, reg);
  SceneObject& scratch = world.createObject("scratch", nullptr, true);
  Component& fresh = world.addComponent(scratch, name);
  nlohmann::ordered_json values = dumpFields(fresh);
  std::ostream& out = context.out;
  out << c->name << (c->isBehaviour ? " (behaviour)" : " (component)")
      << (c->summary.empty() ? "" : ": " + c->summary) << "\nfields:\n";
  for (const FieldInfo& f : c->fields) {
    // The text grows from the inside out: a list field of kind K with component class Door reads
    // "list of K<Door>". A Bindings field never gets the "list of" prefix.
    std::string type = std::string(fieldKindName(f.kind));
    if (f.kind == FieldKind::Component) type += "<" + f.componentClass + ">";
    if (f.list && f.kind != FieldKind::Bindings) type = "list of " + type;
    if (!f.oneOf.empty()) type += ": one of " + joinNames(f.oneOf);
    out << "  " << f.name << "\t" << type << "\t" << values[f.name].dump()
        << (f.designer ? "" : "\t(run-time state)") << "\n";
  }
  out << "operations:\n";
  // An argument kind other than Int or Float prints as "()".
  for (const OperationInfo& op : c->operations)
    out << "  " << op.name
        << (op.arg == ArgKind::Int     ? "(int)"
            : op.arg == ArgKind::Float ? "(float)"
                                       : "()")
        << "\n";
  return 0;
}

}  // namespace

Command addClassesCommand(CLI::App& cli, const CliContext& context) {
  CLI::App* cmd = cli.add_subcommand(
      "classes", "every class a scene may use, or one class's fields and operations");
  auto name = std::make_shared<std::string>();
  cmd->add_option("NAME", *name, "the class to describe");
  // The name is read when the command runs, as parsing sets it only later. Left empty, it selects
  // the listing of all classes.
  return {cmd, [name, &context] {
            if (name->empty()) {
              listAll(context.out);
              return 0;
            }
            return describe(*name, context);
          }};
}

}  // namespace horde
