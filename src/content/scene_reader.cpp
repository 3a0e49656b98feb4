#include "content/scene_reader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/class_registry.h"
#include "platform/world.h"

namespace horde {

using nlohmann::json;

SceneError::SceneError(std::string file, std::string path, std::string what)
    : std::runtime_error(file + (path.empty() ? "" : ": " + path) + ": " + what),
      file_(std::move(file)),
      path_(std::move(path)) {}

json parseJsonFile(const std::string& text, const std::string& fileName) {
  try {
    return json::parse(text, nullptr, true, /*ignore_comments=*/true);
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
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "the string " + v.dump();
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "the number " + v.dump();
  }
}

std::string joinNames(const std::vector<std::string>& names) {
  std::string s;
  for (size_t i = 0; i < names.size(); ++i) s += (i ? ", " : "") + names[i];
  return s;
}

// Builds one document: objects first (pass 1), then fields (pass 2), so a
// reference may point at any object of the scene or its templates.
class Builder {
 public:
  Builder(World& world, const AssetNames* assets) : world_(world), assets_(assets) {}

  void build(const SceneDocument& doc) {
    // Included files bring shared templates, and shared scene objects (a
    // player with its controls, a pause menu) placed before the scene's own.
    for (auto& [file, inc] : doc.includes) {
      file_ = file;
      if (!inc.is_object()) fail("", "expected an object with \"templates\" or \"objects\"");
      expectKeys(inc, "", {"templates", "objects"});
      if (inc.contains("templates")) objectList(inc["templates"], "/templates", nullptr, true);
      if (inc.contains("objects")) objectList(inc["objects"], "/objects", nullptr, false);
    }
    file_ = doc.file;
    const json& j = doc.json;
    if (!j.is_object()) fail("", "expected an object with \"objects\"");
    expectKeys(j, "", {"name", "gravity", "include", "objects", "templates"});
    if (j.contains("gravity")) world_.physics().setGravity(vec2(j["gravity"], "/gravity"));
    if (j.contains("templates")) objectList(j["templates"], "/templates", nullptr, true);
    if (j.contains("objects")) objectList(j["objects"], "/objects", nullptr, false);
    for (Pending& p : pending_) {
      file_ = p.file;
      setFields(p);
    }
  }

 private:
  struct Pending {
    std::string file;
    std::string path;  // json path of the component
    const json* row;
    Component* component;
  };

  [[noreturn]] void fail(const std::string& path, const std::string& what) {
    throw SceneError(file_, path.empty() ? "/" : path, what);
  }

  void expectKeys(const json& obj, const std::string& path, std::vector<std::string> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
      fail(path + "/" + it.key(), "unknown key; expected one of: " + joinNames(allowed));
    }
  }

  void objectList(const json& list, const std::string& path, SceneObject* parent, bool asTemplate) {
    if (!list.is_array()) fail(path, "expected a list of objects, got " + describe(list));
    for (size_t i = 0; i < list.size(); ++i)
      object(list[i], path + "/" + std::to_string(i), parent, asTemplate);
  }

  void object(const json& j, const std::string& path, SceneObject* parent, bool asTemplate) {
    if (!j.is_object()) fail(path, "expected an object, got " + describe(j));
    expectKeys(j, path, {"name", "tag", "layer", "active", "position", "rotation", "scale",
                         "components", "children"});
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
      fail(path + "/name", "every object needs a non-empty name");
    std::string name = j["name"];
    if (name.find('/') != std::string::npos || name[0] == '#')
      fail(path + "/name", "a name may not contain '/' or start with '#'");
    SceneObject& o = world_.createObject(name, parent, asTemplate);
    std::string objPath = o.path();
    if (!paths_.emplace(objPath, &o).second) ambiguous_.insert(objPath);
    if (j.contains("tag")) o.setTag(string(j["tag"], path + "/tag"));
    if (j.contains("layer")) {
      std::string layer = string(j["layer"], path + "/layer");
      int index = world_.layers().index(layer);
      if (index < 0)
        fail(path + "/layer", "unknown layer \"" + layer + "\"; layers are: " +
                                  joinNames(world_.layers().names()));
      o.setLayer(index);
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) fail(path + "/active", "expected true or false");
      o.setActive(j["active"].get<bool>());
    }
    if (j.contains("position")) o.setLocalPosition(vec3(j["position"], path + "/position"));
    if (j.contains("rotation")) o.setLocalRotation(number(j["rotation"], path + "/rotation"));
    if (j.contains("scale")) {
      Vec3 s = vec3(j["scale"], path + "/scale", 1);
      o.setLocalScale(s);
    }
    if (j.contains("components")) {
      const json& comps = j["components"];
      if (!comps.is_array()) fail(path + "/components", "expected a list of components");
      for (size_t i = 0; i < comps.size(); ++i) component(o, comps[i], path + "/components/" + std::to_string(i));
    }
    if (j.contains("children")) objectList(j["children"], path + "/children", &o, asTemplate);
  }

  void component(SceneObject& o, const json& j, const std::string& path) {
    if (!j.is_object() || !j.contains("class") || !j["class"].is_string())
      fail(path, "expected an object with a \"class\" name");
    std::string cls = j["class"];
    if (!world_.classes().find(cls)) {
      fail(path + "/class", "unknown class \"" + cls + "\"; nearest known: " +
                                joinNames(world_.classes().nearest(cls)));
    }
    Component& c = world_.addComponent(o, cls);
    pending_.push_back({file_, path, &j, &c});
  }

  void setFields(const Pending& p) {
    const ClassInfo& info = p.component->classInfo();
    for (auto it = p.row->begin(); it != p.row->end(); ++it) {
      if (it.key() == "class") continue;
      std::string fpath = p.path + "/" + it.key();
      const FieldInfo* f = info.field(it.key());
      if (!f) {
        std::vector<std::string> names;
        for (const FieldInfo& fi : info.fields)
          if (fi.designer) names.push_back(fi.name);
        fail(fpath, info.name + " has no field \"" + it.key() + "\"; nearest: " +
                        joinNames(nearestNames(it.key(), names)));
      }
      if (!f->designer)
        fail(fpath, "\"" + f->name + "\" of " + info.name + " is run-time state, not settable");
      setField(*f, *p.component, it.value(), fpath);
    }
  }

  void setField(const FieldInfo& f, Component& c, const json& v, const std::string& path) {
    if (f.kind == FieldKind::Bindings) {
      *static_cast<Bindings*>(f.element(c, 0)) = bindings(v, path);
      return;
    }
    if (f.list) {
      if (!v.is_array()) fail(path, std::string("expected a list of ") + fieldKindName(f.kind) + ", got " + describe(v));
      f.resize(c, v.size());
      for (size_t i = 0; i < v.size(); ++i) value(f, f.element(c, i), v[i], path + "/" + std::to_string(i));
      return;
    }
    value(f, f.element(c, 0), v, path);
  }

  void value(const FieldInfo& f, void* at, const json& v, const std::string& path) {
    switch (f.kind) {
      case FieldKind::Int: {
        if (!v.is_number_integer() && !(v.is_number_float() && std::floor(v.get<double>()) == v.get<double>()))
          fail(path, "expected a whole number, got " + describe(v));
        double d = v.get<double>();
        if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
          fail(path, "expected a 32-bit whole number, got " + describe(v));
        *static_cast<int32_t*>(at) = static_cast<int32_t>(v.get<int64_t>());
        break;
      }
      case FieldKind::Float: *static_cast<float*>(at) = number(v, path); break;
      case FieldKind::Bool:
        if (!v.is_boolean()) fail(path, "expected true or false, got " + describe(v));
        *static_cast<bool*>(at) = v.get<bool>();
        break;
      case FieldKind::String: *static_cast<std::string*>(at) = string(v, path); break;
      case FieldKind::Vec2: *static_cast<Vec2*>(at) = vec2(v, path); break;
      case FieldKind::Vec3: *static_cast<Vec3*>(at) = vec3(v, path); break;
      case FieldKind::Object: *static_cast<ObjectRef*>(at) = objectRef(v, path, false); break;
      case FieldKind::Template: *static_cast<ObjectRef*>(at) = objectRef(v, path, true); break;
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
      case FieldKind::LayerMask: *static_cast<LayerMask*>(at) = layerMask(v, path); break;
      case FieldKind::Picture: {
        std::string n = v.is_null() ? "" : string(v, path);
        if (!n.empty() && assets_ && !assets_->pictures.empty() && !assets_->pictures.count(n))
          fail(path, "no picture \"" + n + "\" in data/sprites");
        *static_cast<Picture*>(at) = Picture{n};
        break;
      }
      case FieldKind::Clip: {
        std::string n = v.is_null() ? "" : string(v, path);
        if (!n.empty() && assets_ && !assets_->clips.empty() && !assets_->clips.count(n))
          fail(path, "no sound \"" + n + "\" in data/sounds");
        *static_cast<SoundClip*>(at) = SoundClip{n};
        break;
      }
      case FieldKind::Bindings: break;
    }
  }

  float number(const json& v, const std::string& path) {
    if (!v.is_number()) fail(path, "expected a number, got " + describe(v));
    return static_cast<float>(v.get<double>());
  }
  std::string string(const json& v, const std::string& path) {
    if (!v.is_string()) fail(path, "expected a string, got " + describe(v));
    return v.get<std::string>();
  }
  Vec2 vec2(const json& v, const std::string& path) {
    if (!v.is_array() || v.size() != 2) fail(path, "expected [x, y], got " + describe(v));
    return {number(v[0], path + "/0"), number(v[1], path + "/1")};
  }
  Vec3 vec3(const json& v, const std::string& path, float defaultZ = 0) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3)
      fail(path, "expected [x, y] or [x, y, z], got " + describe(v));
    return {number(v[0], path + "/0"), number(v[1], path + "/1"),
            v.size() == 3 ? number(v[2], path + "/2") : defaultZ};
  }

  ObjectRef objectRef(const json& v, const std::string& path, bool wantTemplate) {
    if (v.is_null()) return {};
    std::string p = string(v, path);
    if (wantTemplate && !p.empty() && p[0] != '#') p = "#" + p;
    if (ambiguous_.count(p)) fail(path, "\"" + p + "\" names more than one object; give it a unique name or path");
    auto it = paths_.find(p);
    if (it == paths_.end() && !wantTemplate && p.find('/') == std::string::npos && p[0] != '#') {
      // A plain name may name a nested object when only one has that name.
      SceneObject* only = nullptr;
      int matches = 0;
      for (auto& [key, o] : paths_)
        if (!o->isTemplate() && o->name() == p) {
          only = o;
          ++matches;
        }
      if (matches == 1) return only->ref();
      if (matches > 1) fail(path, "\"" + p + "\" names " + std::to_string(matches) + " objects; use its path (Parent/Child)");
    }
    if (it == paths_.end())
      fail(path, std::string(wantTemplate ? "no template \"" : "no object \"") + p + "\" in this scene");
    if (wantTemplate && !it->second->isTemplate())
      fail(path, "\"" + p + "\" is not a template");
    return it->second->ref();
  }

  LayerMask layerMask(const json& v, const std::string& path) {
    if (v.is_string() && v.get<std::string>() == "everything") return LayerMask{0xFFFFu};
    if (v.is_string() && v.get<std::string>() == "nothing") return LayerMask{};
    if (!v.is_array()) fail(path, "expected a list of layer names, \"everything\" or \"nothing\"");
    LayerMask m;
    for (size_t i = 0; i < v.size(); ++i) {
      std::string n = string(v[i], path + "/" + std::to_string(i));
      int index = world_.layers().index(n);
      if (index < 0)
        fail(path + "/" + std::to_string(i),
             "unknown layer \"" + n + "\"; layers are: " + joinNames(world_.layers().names()));
      m.bits |= 1u << index;
    }
    return m;
  }

  Bindings bindings(const json& v, const std::string& path) {
    if (!v.is_array()) fail(path, "expected a list of {\"target\", \"call\"} bindings");
    Bindings out;
    for (size_t i = 0; i < v.size(); ++i) {
      std::string bp = path + "/" + std::to_string(i);
      const json& b = v[i];
      if (!b.is_object()) fail(bp, "expected {\"target\": object, \"call\": \"Class.Operation\"}");
      expectKeys(b, bp, {"target", "call", "arg"});
      if (!b.contains("target") || !b.contains("call")) fail(bp, "a binding needs \"target\" and \"call\"");
      Binding binding;
      binding.target = objectRef(b["target"], bp + "/target", false);
      std::string call = string(b["call"], bp + "/call");
      size_t dot = call.rfind('.');
      if (dot == std::string::npos) fail(bp + "/call", "expected \"Class.Operation\", got \"" + call + "\"");
      binding.behaviour = call.substr(0, dot);
      binding.operation = call.substr(dot + 1);
      if (binding.behaviour == World::kObjectOperations) {
        if (!World::isObjectOperation(binding.operation))
          fail(bp + "/call", "SceneObject has no operation \"" + binding.operation +
                                 "\"; it has: Show, Hide, Toggle, SetActive");
        if (b.contains("arg")) binding.argument = number(b["arg"], bp + "/arg");
        out.push_back(std::move(binding));
        continue;
      }
      const ClassInfo* cls = world_.classes().find(binding.behaviour);
      if (!cls)
        fail(bp + "/call", "unknown class \"" + binding.behaviour + "\"; nearest known: " +
                               joinNames(world_.classes().nearest(binding.behaviour)));
      const OperationInfo* op = cls->operation(binding.operation);
      if (!op) {
        std::vector<std::string> ops;
        for (auto& o : cls->operations) ops.push_back(o.name);
        fail(bp + "/call", binding.behaviour + " has no operation \"" + binding.operation +
                               "\"; it has: " + (ops.empty() ? std::string("none") : joinNames(ops)));
      }
      SceneObject* target = binding.target.get();
      if (target && !target->findComponent(binding.behaviour))
        fail(bp + "/target", "\"" + target->path() + "\" has no " + binding.behaviour + " component");
      if (b.contains("arg")) {
        if (op->arg == ArgKind::None) fail(bp + "/arg", binding.operation + " takes no argument");
        binding.argument = number(b["arg"], bp + "/arg");
      } else if (op->arg != ArgKind::None) {
        binding.argument = 0;
      }
      out.push_back(std::move(binding));
    }
    return out;
  }

  World& world_;
  const AssetNames* assets_;
  std::string file_;
  std::map<std::string, SceneObject*> paths_;
  std::set<std::string> ambiguous_;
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
