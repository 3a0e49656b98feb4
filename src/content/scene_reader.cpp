#include "content/scene_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "engine/class_registry.h"
#include "engine/world.h"

namespace horde {

using nlohmann::json;

SceneError::SceneError(std::string file, std::string path, std::string what)
    : std::runtime_error(file + (path.empty() ? "" : ": " + path) + ": " + what),
      file_(std::move(file)),
      path_(std::move(path)) {}

json parseJsonFile(const std::string& text, const std::string& fileName,
                   const json::parser_callback_t& callback) {
  try {
    return json::parse(text, callback, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    std::string what = e.what();
    if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
    throw SceneError(fileName + ":" + std::to_string(line) + ":" + std::to_string(col), "",
                     "not valid JSON (" + what + ")");
  } catch (const json::exception& e) {
    // Other reader failures (a number beyond any double, e.g. 1e999) name
    // what they found but not where.
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    throw SceneError(fileName, "", "not valid JSON (" + what + ")");
  }
}

json readJsonFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path.string(), "", "cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  return parseJsonFile(ss.str(), path.string());
}

namespace {

std::string describe(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "the string " + v.dump();
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    default:
      return "the number " + v.dump();
  }
}

template <class Names>
std::string joinNames(const Names& names) {
  std::string s;
  for (const auto& n : names) {
    if (!s.empty()) s += ", ";
    s += n;
  }
  return s;
}

// A place inside a document: a chain of keys and list indices, each link
// living on the caller's stack (or in the builder, for places read again in
// the second pass). Spelt out ("/objects/3/components/0") only for a message.
struct Path {
  const Path* parent = nullptr;  // null: the document itself
  std::string_view key;
  size_t index = 0;
  bool isIndex = false;

  Path operator/(std::string_view k) const { return {this, k, 0, false}; }
  Path operator/(size_t i) const { return {this, {}, i, true}; }

  std::string str() const {
    if (!parent) return "";
    std::string s = parent->str();
    s += '/';
    if (isIndex)
      s += std::to_string(index);
    else
      s += key;
    return s;
  }
};

// The keys a JSON object may have, in the order the messages list them.
template <size_t N>
using KeySet = std::array<std::string_view, N>;
constexpr KeySet<2> kIncludeKeys{"templates", "objects"};
constexpr KeySet<5> kSceneKeys{"name", "gravity", "include", "objects", "templates"};
enum SceneKey { kSceneName, kGravity, kInclude, kObjects, kTemplates };
constexpr KeySet<9> kObjectKeys{"name",     "tag",   "layer",      "active",  "position",
                                "rotation", "scale", "components", "children"};
enum ObjectKey {
  kName,
  kTag,
  kLayer,
  kActive,
  kPosition,
  kRotation,
  kScale,
  kComponents,
  kChildren
};
constexpr KeySet<3> kBindingKeys{"target", "call", "arg"};
enum BindingKey { kTarget, kCall, kArg };

// Builds one document: objects first (pass 1), then fields (pass 2), so a
// reference may point at any object of the scene or its templates.
class Builder {
 public:
  Builder(World& world, const AssetNames* assets) : world_(world), assets_(assets) {}

  void build(const SceneDocument& doc) {
    // Included files bring shared templates, and shared scene objects (a
    // player with its controls, a pause menu) placed before the scene's own.
    for (auto& [file, inc] : doc.includes) {
      file_ = &file;
      if (!inc.is_object()) fail(root_, "expected an object with \"templates\" or \"objects\"");
      auto [templates, objects] = keys(inc, root_, kIncludeKeys);
      if (templates) objectList(*templates, keep(root_ / "templates"), nullptr, true);
      if (objects) objectList(*objects, keep(root_ / "objects"), nullptr, false);
    }
    file_ = &doc.file;
    const json& j = doc.json;
    if (!j.is_object()) fail(root_, "expected an object with \"objects\"");
    auto k = keys(j, root_, kSceneKeys);
    if (k[kGravity]) world_.physics().setGravity(vec2(*k[kGravity], root_ / "gravity"));
    if (k[kTemplates]) objectList(*k[kTemplates], keep(root_ / "templates"), nullptr, true);
    if (k[kObjects]) objectList(*k[kObjects], keep(root_ / "objects"), nullptr, false);
    for (const Pending& p : pending_) {
      file_ = p.file;
      setFields(p);
    }
  }

 private:
  // A component whose fields are set in pass 2.
  struct Pending {
    const std::string* file;
    const Path* object;  // the object's place; the component is its components/<index>
    size_t index;
    const json* row;
    Component* component;
  };
  struct PathEntry {
    SceneObject* object;     // the first object with this path
    bool ambiguous = false;  // more than one has it
  };
  struct NameEntry {
    SceneObject* object;  // the only scene object with this name, when matches == 1
    int matches = 0;
  };

  [[noreturn]] void fail(const Path& path, const std::string& what) {
    std::string p = path.str();
    throw SceneError(*file_, p.empty() ? "/" : p, what);
  }

  // A copy of `path` that lives as long as the builder.
  const Path& keep(const Path& path) { return kept_.emplace_back(path); }

  // The values of `obj`'s keys in `allowed`'s order (null when absent); any
  // other key is an error.
  template <size_t N>
  std::array<const json*, N> keys(const json& obj, const Path& path, const KeySet<N>& allowed) {
    std::array<const json*, N> values{};
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      auto found = std::find(allowed.begin(), allowed.end(), it.key());
      if (found == allowed.end())
        fail(path / it.key(), "unknown key; expected one of: " + joinNames(allowed));
      values[found - allowed.begin()] = &it.value();
    }
    return values;
  }

  void objectList(const json& list, const Path& path, SceneObject* parent, bool asTemplate) {
    if (!list.is_array()) fail(path, "expected a list of objects, got " + describe(list));
    for (size_t i = 0; i < list.size(); ++i) object(list[i], keep(path / i), parent, asTemplate);
  }

  // `path` is kept: the object's components are read again in pass 2.
  void object(const json& j, const Path& path, SceneObject* parent, bool asTemplate) {
    if (!j.is_object()) fail(path, "expected an object, got " + describe(j));
    auto k = keys(j, path, kObjectKeys);
    if (!k[kName] || !k[kName]->is_string() || k[kName]->get_ref<const std::string&>().empty())
      fail(path / "name", "every object needs a non-empty name");
    const std::string& name = k[kName]->get_ref<const std::string&>();
    if (name.find('/') != std::string::npos || name[0] == '#')
      fail(path / "name", "a name may not contain '/' or start with '#'");
    SceneObject& o = world_.createObject(name, parent, asTemplate);
    auto [entry, added] = paths_.try_emplace(o.path(), PathEntry{&o});
    if (!added) entry->second.ambiguous = true;
    if (k[kTag]) o.setTag(string(*k[kTag], path / "tag"));
    if (k[kLayer]) {
      const std::string& layer = string(*k[kLayer], path / "layer");
      int index = world_.layers().index(layer);
      if (index < 0)
        fail(path / "layer",
             "unknown layer \"" + layer + "\"; layers are: " + joinNames(world_.layers().names()));
      o.setLayer(index);
    }
    if (k[kActive]) {
      if (!k[kActive]->is_boolean()) fail(path / "active", "expected true or false");
      o.setActive(k[kActive]->get<bool>());
    }
    if (k[kPosition]) o.setLocalPosition(vec3(*k[kPosition], path / "position"));
    if (k[kRotation]) o.setLocalRotation(number(*k[kRotation], path / "rotation"));
    if (k[kScale]) o.setLocalScale(vec3(*k[kScale], path / "scale", 1));
    if (k[kComponents]) {
      const json& comps = *k[kComponents];
      if (!comps.is_array()) fail(path / "components", "expected a list of components");
      for (size_t i = 0; i < comps.size(); ++i) component(o, comps[i], path, i);
    }
    if (k[kChildren]) objectList(*k[kChildren], keep(path / "children"), &o, asTemplate);
  }

  void component(SceneObject& o, const json& j, const Path& objectPath, size_t index) {
    const json* cls = nullptr;
    if (j.is_object()) {
      auto it = j.find("class");
      if (it != j.end() && it->is_string()) cls = &*it;
    }
    Path comps = objectPath / "components";
    Path path = comps / index;
    if (!cls) fail(path, "expected an object with a \"class\" name");
    const std::string& name = cls->get_ref<const std::string&>();
    if (!world_.classes().find(name)) {
      fail(path / "class", "unknown class \"" + name +
                               "\"; nearest known: " + joinNames(world_.classes().nearest(name)));
    }
    Component& c = world_.addComponent(o, name);
    pending_.push_back({file_, &objectPath, index, &j, &c});
  }

  void setFields(const Pending& p) {
    const ClassInfo& info = p.component->classInfo();
    Path comps = *p.object / "components";
    Path path = comps / p.index;
    for (auto it = p.row->begin(); it != p.row->end(); ++it) {
      const std::string& key = it.key();
      if (key == "class") continue;
      const FieldInfo* f = info.field(key);
      if (!f) {
        std::vector<std::string> names;
        for (const FieldInfo& fi : info.fields)
          if (fi.designer) names.push_back(fi.name);
        fail(path / key, info.name + " has no field \"" + key +
                             "\"; nearest: " + joinNames(nearestNames(key, names)));
      }
      if (!f->designer)
        fail(path / key,
             "\"" + f->name + "\" of " + info.name + " is run-time state, not settable");
      setField(*f, *p.component, it.value(), path / key);
    }
  }

  void setField(const FieldInfo& f, Component& c, const json& v, const Path& path) {
    if (f.kind == FieldKind::Bindings) {
      *static_cast<Bindings*>(f.element(c, 0)) = bindings(v, path);
      return;
    }
    if (f.list) {
      if (!v.is_array())
        fail(path,
             std::string("expected a list of ") + fieldKindName(f.kind) + ", got " + describe(v));
      f.resize(c, v.size());
      for (size_t i = 0; i < v.size(); ++i) value(f, f.element(c, i), v[i], path / i);
      return;
    }
    value(f, f.element(c, 0), v, path);
  }

  void value(const FieldInfo& f, void* at, const json& v, const Path& path) {
    switch (f.kind) {
      case FieldKind::Int: {
        if (!v.is_number_integer() &&
            !(v.is_number_float() && std::floor(v.get<double>()) == v.get<double>()))
          fail(path, "expected a whole number, got " + describe(v));
        double d = v.get<double>();
        if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
          fail(path, "expected a 32-bit whole number, got " + describe(v));
        *static_cast<int32_t*>(at) = static_cast<int32_t>(v.get<int64_t>());
        break;
      }
      case FieldKind::Float:
        *static_cast<float*>(at) = number(v, path);
        break;
      case FieldKind::Bool:
        if (!v.is_boolean()) fail(path, "expected true or false, got " + describe(v));
        *static_cast<bool*>(at) = v.get<bool>();
        break;
      case FieldKind::String:
        *static_cast<std::string*>(at) = string(v, path);
        break;
      case FieldKind::Vec2:
        *static_cast<Vec2*>(at) = vec2(v, path);
        break;
      case FieldKind::Vec3:
        *static_cast<Vec3*>(at) = vec3(v, path);
        break;
      case FieldKind::Object:
        *static_cast<ObjectRef*>(at) = objectRef(v, path, false);
        break;
      case FieldKind::Template:
        *static_cast<ObjectRef*>(at) = objectRef(v, path, true);
        break;
      case FieldKind::Component: {
        if (v.is_null()) {
          *static_cast<AnyComponentRef*>(at) = {};
          break;
        }
        ObjectRef obj = objectRef(v, path, false);
        SceneObject* o = obj.get();
        Component* found = nullptr;
        for (auto& comp : o->components())
          if (f.accepts && f.accepts(*comp)) {
            found = comp.get();
            break;
          }
        if (!found) fail(path, "\"" + o->path() + "\" has no " + f.componentClass + " component");
        *static_cast<AnyComponentRef*>(at) = AnyComponentRef(found);
        break;
      }
      case FieldKind::LayerMask:
        *static_cast<LayerMask*>(at) = layerMask(v, path);
        break;
      case FieldKind::Picture: {
        std::string n = v.is_null() ? "" : string(v, path);
        if (!n.empty() && assets_ && !assets_->pictures.empty() && !assets_->pictures.count(n))
          fail(path, "no picture \"" + n + "\" in data/sprites");
        *static_cast<Picture*>(at) = Picture{std::move(n)};
        break;
      }
      case FieldKind::Clip: {
        std::string n = v.is_null() ? "" : string(v, path);
        if (!n.empty() && assets_ && !assets_->clips.empty() && !assets_->clips.count(n))
          fail(path, "no sound \"" + n + "\" in data/sounds");
        *static_cast<SoundClip*>(at) = SoundClip{std::move(n)};
        break;
      }
      case FieldKind::Bindings:
        break;
    }
  }

  float number(const json& v, const Path& path) {
    if (!v.is_number()) fail(path, "expected a number, got " + describe(v));
    return static_cast<float>(v.get<double>());
  }
  const std::string& string(const json& v, const Path& path) {
    if (!v.is_string()) fail(path, "expected a string, got " + describe(v));
    return v.get_ref<const std::string&>();
  }
  Vec2 vec2(const json& v, const Path& path) {
    if (!v.is_array() || v.size() != 2) fail(path, "expected [x, y], got " + describe(v));
    return {number(v[0], path / 0u), number(v[1], path / 1u)};
  }
  Vec3 vec3(const json& v, const Path& path, float defaultZ = 0) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3)
      fail(path, "expected [x, y] or [x, y, z], got " + describe(v));
    return {number(v[0], path / 0u), number(v[1], path / 1u),
            v.size() == 3 ? number(v[2], path / 2u) : defaultZ};
  }

  ObjectRef objectRef(const json& v, const Path& path, bool wantTemplate) {
    if (v.is_null()) return {};
    const std::string& text = string(v, path);
    std::string hashed;  // a template named without its '#'
    if (wantTemplate && !text.empty() && text[0] != '#') hashed = "#" + text;
    const std::string& p = hashed.empty() ? text : hashed;
    auto it = paths_.find(p);
    if (it != paths_.end() && it->second.ambiguous)
      fail(path, "\"" + p + "\" names more than one object; give it a unique name or path");
    if (it == paths_.end() && !wantTemplate && p.find('/') == std::string::npos && p[0] != '#') {
      // A plain name may name a nested object when only one has that name.
      const NameEntry* named = byName(p);
      if (named && named->matches == 1) return named->object->ref();
      if (named && named->matches > 1)
        fail(path, "\"" + p + "\" names " + std::to_string(named->matches) +
                       " objects; use its path (Parent/Child)");
    }
    if (it == paths_.end())
      fail(path,
           std::string(wantTemplate ? "no template \"" : "no object \"") + p + "\" in this scene");
    if (wantTemplate && !it->second.object->isTemplate())
      fail(path, "\"" + p + "\" is not a template");
    return it->second.object->ref();
  }

  // Scene objects (one per distinct path) by their own name; made on first
  // use, in pass 2, when every object exists.
  const NameEntry* byName(const std::string& name) {
    if (!namesIndexed_) {
      for (auto& [key, entry] : paths_) {
        SceneObject* o = entry.object;
        if (o->isTemplate()) continue;
        NameEntry& n = names_.try_emplace(o->name(), NameEntry{o}).first->second;
        ++n.matches;
      }
      namesIndexed_ = true;
    }
    auto it = names_.find(name);
    return it == names_.end() ? nullptr : &it->second;
  }

  LayerMask layerMask(const json& v, const Path& path) {
    if (v.is_string()) {
      const std::string& s = v.get_ref<const std::string&>();
      if (s == "everything") return LayerMask{0xFFFFu};
      if (s == "nothing") return LayerMask{};
    }
    if (!v.is_array()) fail(path, "expected a list of layer names, \"everything\" or \"nothing\"");
    LayerMask m;
    for (size_t i = 0; i < v.size(); ++i) {
      const std::string& n = string(v[i], path / i);
      int index = world_.layers().index(n);
      if (index < 0)
        fail(path / i,
             "unknown layer \"" + n + "\"; layers are: " + joinNames(world_.layers().names()));
      m.bits |= 1u << index;
    }
    return m;
  }

  double argument(const json& v, const Path& path, ArgKind kind) {
    if (!v.is_number()) fail(path, "expected a number, got " + describe(v));
    const double value = v.get<double>();
    if (std::string problem = operationArgumentProblem(kind, value); !problem.empty())
      fail(path, problem + ", got " + v.dump());
    return value;
  }

  Bindings bindings(const json& v, const Path& path) {
    if (!v.is_array()) fail(path, "expected a list of {\"target\", \"call\"} bindings");
    Bindings out;
    for (size_t i = 0; i < v.size(); ++i) {
      Path bp = path / i;
      const json& b = v[i];
      if (!b.is_object()) fail(bp, "expected {\"target\": object, \"call\": \"Class.Operation\"}");
      auto k = keys(b, bp, kBindingKeys);
      if (!k[kTarget] || !k[kCall]) fail(bp, "a binding needs \"target\" and \"call\"");
      Binding binding;
      binding.target = objectRef(*k[kTarget], bp / "target", false);
      const std::string& call = string(*k[kCall], bp / "call");
      size_t dot = call.rfind('.');
      if (dot == std::string::npos)
        fail(bp / "call", "expected \"Class.Operation\", got \"" + call + "\"");
      binding.behaviour = call.substr(0, dot);
      binding.operation = call.substr(dot + 1);
      if (binding.behaviour == World::kObjectOperations) {
        if (!World::isObjectOperation(binding.operation))
          fail(bp / "call", "SceneObject has no operation \"" + binding.operation +
                                "\"; it has: Show, Hide, Toggle, SetActive");
        if (k[kArg]) binding.argument = argument(*k[kArg], bp / "arg", ArgKind::Float);
        out.push_back(std::move(binding));
        continue;
      }
      const ClassInfo* cls = world_.classes().find(binding.behaviour);
      if (!cls)
        fail(bp / "call", "unknown class \"" + binding.behaviour + "\"; nearest known: " +
                              joinNames(world_.classes().nearest(binding.behaviour)));
      const OperationInfo* op = cls->operation(binding.operation);
      if (!op) {
        std::vector<std::string> ops;
        for (auto& o : cls->operations) ops.push_back(o.name);
        fail(bp / "call",
             binding.behaviour + " has no operation \"" + binding.operation +
                 "\"; it has: " + (ops.empty() ? std::string("none") : joinNames(ops)));
      }
      SceneObject* target = binding.target.get();
      if (target && !target->findComponent(binding.behaviour))
        fail(bp / "target",
             "\"" + target->path() + "\" has no " + binding.behaviour + " component");
      if (k[kArg]) {
        if (op->arg == ArgKind::None) fail(bp / "arg", binding.operation + " takes no argument");
        binding.argument = argument(*k[kArg], bp / "arg", op->arg);
      } else if (op->arg != ArgKind::None) {
        binding.argument = 0;
      }
      out.push_back(std::move(binding));
    }
    return out;
  }

  World& world_;
  const AssetNames* assets_;
  const std::string* file_ = nullptr;
  const Path root_;
  std::deque<Path> kept_;  // places read again later; a deque keeps them where they are
  std::unordered_map<std::string, PathEntry> paths_;
  std::unordered_map<std::string_view, NameEntry> names_;
  bool namesIndexed_ = false;
  std::vector<Pending> pending_;
};

}  // namespace

void buildScene(const SceneDocument& doc, World& world, const AssetNames* assets) {
  Builder(world, assets).build(doc);
}

void loadSceneText(World& world, const std::string& jsonText, const std::string& fileName) {
  SceneDocument doc{fileName, parseJsonFile(jsonText, fileName), {}};
  try {
    buildScene(doc, world);
  } catch (...) {
    world.discardStaged();
    throw;
  }
  world.startStaged();
}

void InlineScenes::add(const std::string& jsonText, const std::string& fileName) {
  SceneDocument doc{fileName, parseJsonFile(jsonText, fileName), {}};
  std::string name = "Scene" + std::to_string(docs_.size());
  if (doc.json.is_object() && doc.json.contains("name") && doc.json["name"].is_string())
    name = doc.json["name"];
  docs_.push_back(std::move(doc));
  names_.push_back(name);
}

std::string InlineScenes::sceneName(int index) const { return names_.at(index); }

void InlineScenes::buildScene(int index, World& world) const {
  horde::buildScene(docs_.at(index), world);
}

}  // namespace horde
