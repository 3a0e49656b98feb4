#include "content/scene_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "content/binding_reader.h"
#include "content/field_json.h"
#include "content/scene_values.h"
#include "engine/class_registry.h"
#include "engine/world.h"

namespace horde {

using nlohmann::json;

namespace {

// The keys each JSON object may have, in the order the messages list them.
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

// How deep objects may nest: twenty times the deepest level data, and far
// below what the reader's recursion (and every walk over a tree) can take.
constexpr size_t kMaxDepth = 100;

constexpr FieldRange kGravityRange{-Physics::kValueLimit, Physics::kValueLimit};

// Builds one document: objects first (pass 1), then fields (pass 2), so a
// reference may point at any object of the scene or its templates.
class Builder final : public SceneValues {
 public:
  Builder(World& world, const AssetNames* assets) : SceneValues(world, assets) {}

  void build(const SceneDocument& doc) {
    // Included files bring shared templates, and shared scene objects (a
    // player with its controls, a pause menu) placed before the scene's own.
    for (auto& [file, inc] : doc.includes) {
      // Set before each file is read: pass 1 stores it with every component, so that pass 2 can
      // name the right file again.
      file_ = &file;
      if (!inc.is_object()) fail(root_, "expected an object with \"templates\" or \"objects\"");
      // Unpacked in the order of kIncludeKeys. An included file may not set a name, gravity or
      // further includes: those keys are unknown here.
      auto [templates, objects] = keys(inc, root_, kIncludeKeys);
      // The list's place is kept, not passed as a temporary, because the objects' places point to
      // it as their parent and are read again in pass 2.
      if (templates) objectList(*templates, keep(root_ / "templates"), nullptr, true);
      if (objects) objectList(*objects, keep(root_ / "objects"), nullptr, false);
    }
    file_ = &doc.file;
    const JsonNode& j = doc.json;
    if (!j.is_object()) fail(root_, "expected an object with \"objects\"");
    // "include" is accepted as a key, but its value is not read here; the files come ready parsed
    // in doc.includes.
    auto k = keys(j, root_, kSceneKeys);
    if (k[kGravity])
      world_.physics().setGravity(vec2(*k[kGravity], root_ / "gravity", &kGravityRange));
    if (k[kTemplates]) objectList(*k[kTemplates], keep(root_ / "templates"), nullptr, true);
    if (k[kObjects]) objectList(*k[kObjects], keep(root_ / "objects"), nullptr, false);
    // Pass 2, in the order the components were created. Each object is in paths_ by now, so a
    // field may refer to one that comes later in the file.
    for (const Pending& p : pending_) {
      file_ = p.file;
      setFields(p);
    }
  }

 private:
  // A component whose fields are set in pass 2.
  struct Pending {
    // The file name and the row belong to the document and the object's place to kept_; none of
    // them is copied.
    const std::string* file;
    const JsonPath* object;  // the object's place; the component is its components/<index>
    size_t index;
    const JsonNode* row;
    Component* component;
  };
  struct PathEntry {
    // A later object with the same path does not replace it; it only sets the flag below.
    SceneObject* object;     // the first object with this path
    bool ambiguous = false;  // more than one has it
  };
  struct NameEntry {
    SceneObject* object;  // the only scene object with this name, when matches == 1
    // Starts at 0 because byName() also counts the object that made the entry.
    int matches = 0;
  };

  // A copy of `path` that lives as long as the builder.
  JsonPath& keep(const JsonPath& path) { return kept_.emplace_back(path); }

  void objectList(const JsonNode& list, const JsonPath& path, SceneObject* parent, bool asTemplate,
                  size_t depth = 1) {
    if (!list.is_array()) fail(path, "expected a list of objects, got " + describeJson(list));
    // Top-level objects are at depth 1. An object at depth 100 may still have an empty "children"
    // list; one child in it is an error.
    if (depth > kMaxDepth && !list.empty())
      fail(path, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    for (size_t i = 0; i < list.size(); ++i)
      object(list[i], keep(path / i), parent, asTemplate, depth);
  }

  // `path` is kept: the object's components are read again in pass 2. Once
  // the name is read, every message below the object shows it.
  void object(const JsonNode& j, JsonPath& path, SceneObject* parent, bool asTemplate,
              size_t depth) {
    if (!j.is_object()) fail(path, "expected an object, got " + describeJson(j));
    auto k = keys(j, path, kObjectKeys);
    // Tested in this order so that the text is read only from a string, and name[0] below only
    // from a name that has a first character.
    if (!k[kName] || !k[kName]->is_string() || k[kName]->get_ref<const std::string&>().empty())
      fail(path / "name", "every object needs a non-empty name");
    const std::string& name = k[kName]->get_ref<const std::string&>();
    // '/' separates the names in a path and '#' marks a template in a reference, so either would
    // make a name unclear to objectRef().
    if (name.find('/') != std::string::npos || name[0] == '#')
      fail(path / "name", "a name may not contain '/' or start with '#'");
    // Set on the kept path itself, so places derived from it show the name, in pass 2 too. The
    // label is a view of the text in the document's tree.
    path.label = name;
    SceneObject& o = world_.createObject(name, parent, asTemplate);
    // Two objects may share a path and the scene still builds; the clash becomes an error only
    // when a reference uses that path.
    auto [entry, added] = paths_.try_emplace(o.path(), PathEntry{&o});
    if (!added) entry->second.ambiguous = true;
    if (k[kTag]) o.setTag(string(*k[kTag], path / "tag"));
    if (k[kLayer]) {
      const std::string& layer = string(*k[kLayer], path / "layer");
      // A negative index means that the world has no layer of that name.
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
      const JsonNode& comps = *k[kComponents];
      if (!comps.is_array()) fail(path / "components", "expected a list of components");
      // Components are created in list order, but their fields wait for pass 2.
      for (size_t i = 0; i < comps.size(); ++i) component(o, comps[i], path, i);
    }
    // The children's list is one level deeper, and they are templates exactly when this object is
    // one.
    if (k[kChildren]) objectList(*k[kChildren], keep(path / "children"), &o, asTemplate, depth + 1);
  }

  void component(SceneObject& o, const JsonNode& j, const JsonPath& objectPath, size_t index) {
    const JsonNode* cls = nullptr;
    if (const JsonNode* it = j.find("class"); it && it->is_string()) cls = it;
    JsonPath comps = objectPath / "components";
    JsonPath path = comps / index;
    if (!cls) fail(path, "expected an object with a \"class\" name");
    const std::string& name = cls->get_ref<const std::string&>();
    const ClassInfo* info = classInfo(name);
    if (!info) {
      fail(path / "class", "unknown class \"" + name +
                               "\"; nearest known: " + joinNames(world_.classes().nearest(name)));
    }
    Component& c = world_.addComponent(o, *info);
    pending_.push_back({file_, &objectPath, index, &j, &c});
  }

  // The registry's class of that name, looked up once per scene read.
  const ClassInfo* classInfo(const std::string& name) {
    auto [it, added] = classes_.try_emplace(name, nullptr);
    if (added) it->second = world_.classes().find(name);
    return it->second;
  }

  void setFields(const Pending& p) {
    const ClassInfo& info = p.component->classInfo();
    JsonPath comps = *p.object / "components";
    JsonPath path = comps / p.index;
    // Members come in key order, not file order, so fields are set in that order whatever the file
    // says.
    for (const JsonNode& member : *p.row) {
      const std::string& key = member.key();
      if (key == "class") continue;
      const FieldInfo* f = info.field(key);
      if (!f) {
        std::vector<std::string> names;
        // Only fields a scene may set are suggested.
        for (const FieldInfo& fi : info.fields)
          if (fi.designer) names.push_back(fi.name);
        fail(path / key, info.name + " has no field \"" + key +
                             "\"; nearest: " + joinNames(nearestNames(key, names)));
      }
      // A known field that is not for designers gets its own message, so that it does not look
      // like a misspelling.
      if (!f->designer)
        fail(path / key,
             "\"" + f->name + "\" of " + info.name + " is run-time state, not settable");
      setField(*f, *p.component, member, path / key);
    }
  }

  void setField(const FieldInfo& f, Component& c, const JsonNode& v, const JsonPath& path) {
    const FieldJsonOps& io = fieldJson(f.kind);
    // The kind picks the reader; this builder goes along as the SceneValues through which a reader
    // can resolve references and bindings.
    if (!f.list) {
      io.read(*this, f, f.element(c, 0), v, path);
      return;
    }
    if (!v.is_array())
      fail(path,
           "expected a list of " + std::string(fieldKindName(f.kind)) + ", got " + describeJson(v));
    // Sized before the elements are addressed. An empty list in the file therefore leaves the
    // field empty, whatever it held before.
    f.resize(c, v.size());
    for (size_t i = 0; i < v.size(); ++i) io.read(*this, f, f.element(c, i), v[i], path / i);
  }

  // Looks for an exact path first, then, for scene objects only, for a bare name that a single
  // object has. JSON null gives an empty reference.
  ObjectRef objectRef(const JsonNode& v, const JsonPath& path, bool wantTemplate) override {
    if (v.is_null()) return {};
    const std::string& text = string(v, path);
    std::string hashed;  // a template named without its '#'
    // "Zombie" is looked up as "#Zombie", while "#Zombie" stays as it is. Empty text gets no '#'
    // and ends as an unknown template.
    if (wantTemplate && !text.empty() && text[0] != '#') hashed = "#" + text;
    const std::string& p = hashed.empty() ? text : hashed;
    auto it = paths_.find(p);
    // Checked before the fallback to names, so a shared path is an error and not a silent choice
    // of the first object.
    if (it != paths_.end() && it->second.ambiguous)
      fail(path, "\"" + p + "\" names more than one object; give it a unique name or path");
    // Reached only when no path matched, so an object whose whole path is "Door" wins over a
    // nested "Door". Text with a '/' or a leading '#' is meant as a path and gets no second try.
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
        // try_emplace keeps the first object under a name; later ones only raise the count, which
        // objectRef() puts in its message.
        NameEntry& n = names_.try_emplace(o->name(), NameEntry{o}).first->second;
        ++n.matches;
      }
      namesIndexed_ = true;
    }
    auto it = names_.find(name);
    return it == names_.end() ? nullptr : &it->second;
  }

  Bindings bindings(const JsonNode& v, const JsonPath& path) override {
    return readBindings(*this, v, path);
  }

  const JsonPath root_;
  std::deque<JsonPath> kept_;  // places read again later; a deque keeps them where they are
  std::unordered_map<std::string, PathEntry> paths_;
  std::unordered_map<std::string_view, NameEntry> names_;
  bool namesIndexed_ = false;
  std::vector<Pending> pending_;
  // Class names as the documents spell them (they outlive the builder).
  std::unordered_map<std::string_view, const ClassInfo*> classes_;
};

}  // namespace

void buildScene(const SceneDocument& doc, World& world, const AssetNames* assets) {
  // On an exception the objects made so far remain staged in the world; clearing them is up to the
  // caller.
  Builder(world, assets).build(doc);
}

SceneDocument parseSceneDocument(const std::string& text, const std::string& fileName) {
  // The includes are left empty: an "include" list in the text is not followed.
  return SceneDocument{fileName, parseJsonTree(text, fileName), {}};
}

void loadSceneText(World& world, const std::string& jsonText, const std::string& fileName) {
  // Parsed outside the try block, so bad syntax throws before the world is touched.
  SceneDocument doc = parseSceneDocument(jsonText, fileName);
  try {
    buildScene(doc, world);
  } catch (...) {
    // Removes what a failed build had staged, then passes the same exception on, so no half-built
    // scene gets started.
    world.discardStaged();
    throw;
  }
  world.startStaged();
}

std::string sceneNameOr(const SceneDocument& doc, std::string otherwise) {
  // A root that is no object, or a name that is no string, gives the fallback; the build reports
  // such errors later. An empty name is returned as it is.
  if (const JsonNode* n = doc.json.find("name"); n && n->is_string()) return n->get<std::string>();
  return otherwise;
}

void InlineScenes::add(const std::string& jsonText, const std::string& fileName) {
  SceneDocument doc = parseSceneDocument(jsonText, fileName);
  // Named before the document is stored, so the number is the scene's own index: a third scene
  // without a name is "Scene2". Both lists grow together and share that index.
  names_.push_back(sceneNameOr(doc, "Scene" + std::to_string(docs_.size())));
  docs_.push_back(std::move(doc));
}

// at() throws std::out_of_range for a bad index, a negative one included.
std::string InlineScenes::sceneName(int index) const { return names_.at(index); }

void InlineScenes::buildScene(int index, World& world) const {
  // Qualified because this method's name hides the free function. It only stages, with no asset
  // names passed, so starting or discarding is left to the caller.
  horde::buildScene(docs_.at(index), world);
}

}  // namespace horde
