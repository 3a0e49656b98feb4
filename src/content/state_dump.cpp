/*
 * Walks a world once and writes its state as one JSON object: clock, scene, stored preferences,
 * objects with their components, then the logs. The ordered JSON type keeps keys in insertion
 * order, so the order of the assignments is the order of the output. Component fields go through
 * the class registry's field list and the converter for each field's kind. Floats pass through
 * floatJson and stored keys through keyJson, because neither can go into JSON text unprepared.
 */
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
  // JSON has no literal for infinity or NaN, and the library would write null, losing which one it
  // was.
  if (!std::isfinite(value)) return formatFloat(value);  // "inf", "nan" as text
  // Going through text keeps the widening to double from showing: 0.1f cast directly would print
  // as 0.10000000149011612, while parsing "0.1" prints 0.1.
  return std::strtod(formatFloat(value).c_str(), nullptr);
}

namespace {

// Length of the well-formed UTF-8 sequence at `s[i]` (no overlong forms, surrogates or code
// points past U+10FFFF), 0 when the bytes there are not one.
size_t utf8SequenceLength(const std::string& s, size_t i) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and break the
  // comparisons.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // After E0 a second byte below A0 would be overlong; after ED one above 9F would encode a
    // surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
    // U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The length is tested first, so a sequence cut off at the end of the string is rejected before
  // its later bytes are read.
  if (i + length > s.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

// A stored key as dump text. Keys come from any program that wrote the store; one that is not
// UTF-8 is written with "keyEscaped": each byte that is not part of UTF-8 as \xNN and a
// backslash as \\, so the dump can always be written and the key still be told apart.
void keyJson(const std::string& key, ojson& j) {
  bool valid = true;
  // A length of 0 clears `valid`, which also ends the loop, since `i` would no longer advance.
  for (size_t i = 0; valid && i < key.size();) {
    size_t n = utf8SequenceLength(key, i);
    valid = n > 0;
    i += n;
  }
  if (valid) {
    j["key"] = key;
    return;
  }
  std::string escaped;
  static const char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < key.size();) {
    size_t n = utf8SequenceLength(key, i);
    if (n == 0) {
      const auto b = static_cast<unsigned char>(key[i]);
      // High half first, then low: byte 0xE9 gives digits 14 and 9, written \xE9.
      escaped += {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
      // Skips just the bad byte, so a well-formed sequence right after it is still recognised.
      n = 1;
    } else if (key[i] == '\\') {
      // Doubled only in escaped keys, so a literal \xE9 in the key differs from an escaped byte.
      // Valid keys keep single backslashes and carry no "keyEscaped".
      escaped += "\\\\";
    } else {
      escaped.append(key, i, n);
    }
    i += n;
  }
  j["key"] = escaped;
  j["keyEscaped"] = true;
}

ojson vecJson(World& world, Vec3 v) { return fieldJson(FieldKind::Vec3).dump(world, &v); }

}  // namespace

ojson dumpFields(Component& c, bool designerOnly) {
  // Starts as an explicit object so a component without fields yields {} rather than null.
  ojson fields = ojson::object();
  World& world = c.world();
  for (const FieldInfo& f : c.classInfo().fields) {
    if (designerOnly && !f.designer) continue;
    auto dump = fieldJson(f.kind).dump;
    if (f.list) {
      ojson list = ojson::array();
      // `size` is set only for list fields, so it must not be called outside this branch.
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
  // Narrowed to float first, so game time gets the same short decimal form as the other floats.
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
    keyJson(e.key, j);
    // Whatever is not an int32_t is read as a float below; std::get would throw for another
    // alternative.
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
      // Labels are also gathered in a list of their own during this walk, in object order, so text
      // can be read without searching the components.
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
  // A warning given again is counted rather than listed again.
  ojson repeated = ojson::array();
  // `again` counts repeats after the first warning, so 2 repeats are written as 3 times, and a
  // warning given once is left out.
  for (const auto& [message, again] : world.log().repeats)
    if (again > 0) repeated.push_back({{"warning", message}, {"times", again + 1}});
  if (!repeated.empty()) d["repeatedWarnings"] = repeated;
  d["quit"] = world.app().quitRequested;
  return d;
}

}  // namespace horde
