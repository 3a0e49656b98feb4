#include "content/state_dump.h"

#include <cmath>
#include <cstdlib>

#include "content/field_json.h"
#include "engine/process_state.h"
#include "engine/text_format.h"
#include "engine/ui.h"

namespace horde {

using ojson = nlohmann::ordered_json;

ojson floatJson(float value) {
  if (!std::isfinite(value)) return formatFloat(value);  // "inf", "nan" as text
  return std::strtod(formatFloat(value).c_str(), nullptr);
}

namespace {

ojson vecJson(World& world, Vec3 v) { return fieldJson(FieldKind::Vec3).dump(world, &v); }

}  // namespace

ojson dumpFields(Component& c, bool designerOnly) {
  ojson fields = ojson::object();
  World& world = c.world();
  for (const FieldInfo& f : c.classInfo().fields) {
    if (designerOnly && !f.designer) continue;
    auto dump = fieldJson(f.kind).dump;
    if (f.list) {
      ojson list = ojson::array();
      size_t n = f.size(c);
      for (size_t i = 0; i < n; ++i) list.push_back(dump(world, f.element(c, i)));
      fields[f.name] = list;
    } else {
      fields[f.name] = dump(world, f.element(c, 0));
    }
  }
  return fields;
}

ojson dumpWorld(World& world) {
  ojson d;
  d["frame"] = world.frame();
  d["gameTime"] = std::strtod(formatFloat(static_cast<float>(world.gameTime())).c_str(), nullptr);
  d["timeScale"] = floatJson(timeScale());
  d["scene"] = {{"index", world.scenes().ActiveIndex()}, {"name", world.scenes().ActiveName()}};
  ojson loads = ojson::array();
  for (auto& l : world.log().loads) {
    ojson j;
    j["frame"] = l.frame;
    j["index"] = l.index;
    j["name"] = l.name;
    if (l.ignored) j["ignored"] = true;
    loads.push_back(j);
  }
  d["loads"] = loads;
  ojson store = ojson::array();
  for (const PrefEntry& e : world.prefs().Entries()) {
    ojson j;
    j["key"] = e.key;
    if (auto* i = std::get_if<int32_t>(&e.value)) {
      j["type"] = "int";
      j["value"] = *i;
    } else {
      j["type"] = "float";
      j["value"] = floatJson(std::get<float>(e.value));
    }
    store.push_back(j);
  }
  d["store"] = store;
  ojson objects = ojson::array();
  ojson labels = ojson::array();
  for (SceneObject* o : world.objects()) {
    ojson j;
    j["path"] = o->path();
    j["tag"] = o->tag();
    j["layer"] = world.layers().name(o->layer());
    j["active"] = o->activeInHierarchy();
    j["position"] = vecJson(world, o->position());
    if (o->rotation() != 0) j["rotation"] = floatJson(o->rotation());
    ojson comps = ojson::array();
    for (auto& c : o->components()) {
      ojson cj;
      cj["class"] = c->className();
      ojson fields = dumpFields(*c);
      if (!fields.empty()) cj["fields"] = fields;
      comps.push_back(cj);
      if (auto* l = dynamic_cast<Label*>(c.get()))
        labels.push_back(
            {{"path", o->path()}, {"text", l->text}, {"active", o->activeInHierarchy()}});
    }
    if (!comps.empty()) j["components"] = comps;
    objects.push_back(j);
  }
  d["objects"] = objects;
  d["labels"] = labels;
  ojson sounds = ojson::array();
  for (auto& s : world.log().sounds)
    sounds.push_back({{"frame", s.frame},
                      {"source", s.object},
                      {"clip", s.clip},
                      {"kind", s.layered ? "once" : "play"}});
  d["sounds"] = sounds;
  ojson links = ojson::array();
  for (auto& l : world.log().links) links.push_back({{"frame", l.frame}, {"url", l.url}});
  d["links"] = links;
  d["warnings"] = world.log().warnings;
  d["quit"] = world.app().quitRequested;
  return d;
}

}  // namespace horde
