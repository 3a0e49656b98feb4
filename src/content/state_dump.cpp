/*
 * Writes the state of a running world as JSON. writeWorld streams it straight into a string,
 * section by section, so the order of the calls is the order of the keys and nothing written can
 * be taken back. dumpWorldText returns that text and dumpWorld parses it into a tree, which keeps
 * both forms the same. dumpFields is separate and builds a tree for one component. Floats go
 * through their shortest decimal text so that dumps stay readable.
 */
#include "content/state_dump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "content/field_json.h"
#include "content/json_stream.h"
#include "engine/process_state.h"
#include "engine/text_format.h"
#include "engine/ui.h"

namespace horde {

using ojson = nlohmann::ordered_json;

namespace {

// The double nearest the float's shortest decimal text (0.1f dumps as 0.1): from_chars, not
// strtod, which in the page is musl's, over software long doubles.
double shortestDouble(float value) {
  char buf[64];
  // Without a format to_chars writes the fewest digits that still read back as the same float.
  // Widening 0.1f directly would show 0.10000000149011612.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  double out = 0;
  if (ec == std::errc()) std::from_chars(buf, end, out);
  return out;
}

}  // namespace

// JSON has no number for infinity or NaN, so these come out as strings, and a reader of the dump
// must expect either type.
ojson floatJson(float value) {
  if (!std::isfinite(value)) return formatFloat(value);  // "inf", "nan" as text
  return shortestDouble(value);
}

namespace {

// A stored key as dump text. Keys come from any program that wrote the store; one that is not
// UTF-8 is written with "keyEscaped": each byte that is not part of UTF-8 as \xNN and a
// backslash as \\, so the dump can always be written and the key still be told apart.
void writeKey(const std::string& key, JsonStream& out) {
  bool valid = true;
  for (size_t i = 0; valid && i < key.size();) {
    // A length of 0 marks a byte that starts no valid character; it clears `valid`, which ends the
    // loop.
    size_t n = utf8CharLength(key, i);
    valid = n > 0;
    i += n;
  }
  if (valid) {
    out.field("key", key);
    return;
  }
  std::string escaped;
  static const char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < key.size();) {
    size_t n = utf8CharLength(key, i);
    if (n == 0) {
      // Unsigned, because a negative char would give a negative index into kHex. Byte 0xFF becomes
      // \xFF, with 15 from each half.
      const auto b = static_cast<unsigned char>(key[i]);
      escaped += {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
      // The bad byte is stepped over by itself; with n left at 0 the loop would never end.
      n = 1;
    } else if (key[i] == '\\') {
      // Doubled so that a key really holding the text \xFF differs from one holding that byte. In
      // a valid key backslashes stay single, and "keyEscaped" tells the two cases apart.
      escaped += "\\\\";
    } else {
      escaped.append(key, i, n);
    }
    i += n;
  }
  out.field("key", escaped);
  out.field("keyEscaped", true);
}

}  // namespace

// One component's fields as a tree, in the order the class lists them. With `designerOnly`, fields
// not marked for the designer are left out.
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
      // A field that is not a list is read as element 0, so both cases share one accessor.
      fields[f.name] = dump(world, f.element(c, 0));
    }
  }
  return fields;
}

namespace {

// One field value. The most common kinds are written straight out, as
// their rows in field_json.cpp dump them; every other kind through its row.
void writeValue(JsonStream& out, World& world, FieldKind kind, const void* at) {
  // Each coordinate goes through floatJson, so a vector may hold "inf" or "nan" as text beside
  // numbers.
  auto floats = [&](const float* v, int n) {
    out.beginArray();
    for (int i = 0; i < n; ++i) out.value(floatJson(v[i]));
    out.endArray();
  };
  // `at` must point to a value of the type that belongs to `kind`; the casts check nothing. A
  // change to how one of these kinds is dumped has to be made in its row too, or dumpFields and
  // the world dump will disagree.
  switch (kind) {
    case FieldKind::Int:
      out.value(*static_cast<const int32_t*>(at));
      return;
    case FieldKind::Float:
      out.value(floatJson(*static_cast<const float*>(at)));
      return;
    case FieldKind::Bool:
      out.value(*static_cast<const bool*>(at));
      return;
    case FieldKind::String:
      out.value(*static_cast<const std::string*>(at));
      return;
    case FieldKind::Vec2: {
      const auto* v = static_cast<const Vec2*>(at);
      // Copied into an array, so nothing depends on how Vec2 lays out its members.
      const float xy[2] = {v->x, v->y};
      floats(xy, 2);
      return;
    }
    case FieldKind::Vec3: {
      const auto* v = static_cast<const Vec3*>(at);
      const float xyz[3] = {v->x, v->y, v->z};
      floats(xyz, 3);
      return;
    }
    default:
      out.value(fieldJson(kind).dump(world, at));
      return;
  }
}

// The streaming counterpart of dumpFields, without the designer filter: every field is written.
void writeFields(JsonStream& out, Component& c) {
  World& world = c.world();
  out.beginObject();
  for (const FieldInfo& f : c.classInfo().fields) {
    out.key(f.name);
    if (f.list) {
      out.beginArray();
      size_t n = f.size(c);
      for (size_t i = 0; i < n; ++i) writeValue(out, world, f.kind, f.element(c, i));
      out.endArray();
    } else {
      writeValue(out, world, f.kind, f.element(c, 0));
    }
  }
  out.endObject();
}

}  // namespace

// Writes keys into an object the caller has already opened and will close, so a caller can add
// keys of its own around them.
void writeObjectFields(JsonStream& out, SceneObject& o) {
  World& world = o.world();
  out.field("path", o.path());
  out.field("tag", o.tag());
  out.field("layer", world.layers().name(o.layer()));
  out.field("active", o.activeInHierarchy());
  Vec3 p = o.position();
  out.key("position");
  writeValue(out, world, FieldKind::Vec3, &p);
  // Left out when 0, so a reader takes a missing rotation as 0.
  if (o.rotation() != 0) out.field("rotation", floatJson(o.rotation()));
  // Leaves early when there are no components, so a key that every object needs must be written
  // above this line.
  if (o.components().empty()) return;
  out.key("components");
  out.beginArray();
  for (auto& c : o.components()) {
    out.beginObject();
    out.field("class", c->className());
    if (!c->classInfo().fields.empty()) {
      out.key("fields");
      writeFields(out, *c);
    }
    out.endObject();
  }
  out.endArray();
}

namespace {

void writeObjects(JsonStream& out, World& world) {
  struct Shown {
    SceneObject* object;
    Label* label;
  };
  // Collected while the objects are written, because the stream cannot have two lists open side by
  // side. An object with two labels gets two entries.
  std::vector<Shown> labels;
  out.key("objects");
  out.beginArray();
  for (SceneObject* o : world.objects()) {
    out.beginObject();
    writeObjectFields(out, *o);
    out.endObject();
    for (auto& c : o->components())
      if (auto* l = dynamic_cast<Label*>(c.get())) labels.push_back({o, l});
  }
  out.endArray();
  out.key("labels");
  out.beginArray();
  for (const Shown& s : labels) {
    out.beginObject();
    out.field("path", s.object->path());
    out.field("text", s.label->text);
    out.field("active", s.object->activeInHierarchy());
    out.endObject();
  }
  out.endArray();
}

// What the world's log kept: sounds, links and warnings.
void writeLog(JsonStream& out, const WorldLog& log) {
  out.key("sounds");
  out.beginArray();
  for (const auto& s : log.sounds) {
    out.beginObject();
    out.field("frame", s.frame);
    out.field("source", s.object);
    out.field("clip", s.clip);
    out.field("kind", s.layered ? "once" : "play");
    out.endObject();
  }
  out.endArray();
  // The key appears only when there is something to count.
  if (log.soundsEarlier > 0) {
    out.key("soundsEarlier");
    out.beginObject();
    out.field("count", log.soundsEarlier);
    out.key("clips");
    out.beginObject();
    for (const auto& [clip, count] : log.soundsEarlierClip) out.field(clip, count);
    out.endObject();
    out.endObject();
  }
  out.key("links");
  out.beginArray();
  for (const auto& l : log.links) {
    out.beginObject();
    out.field("frame", l.frame);
    out.field("url", l.url);
    out.endObject();
  }
  out.endArray();
  out.key("warnings");
  out.beginArray();
  for (const std::string& w : log.warnings) out.value(w);
  out.endArray();
  // A warning given again is counted rather than listed again.
  bool repeated = false;
  // Looked up beforehand because a key once written cannot be withdrawn; without any repeat the
  // whole section is left out.
  for (const auto& [message, again] : log.repeats) repeated |= again > 0;
  if (!repeated) return;
  out.key("repeatedWarnings");
  out.beginArray();
  for (const auto& [message, again] : log.repeats) {
    if (again == 0) continue;
    out.beginObject();
    out.field("warning", message);
    // `again` leaves out the first time, so a value of 2 is written as 3.
    out.field("times", again + 1);
    out.endObject();
  }
  out.endArray();
}

}  // namespace

void writeWorld(World& world, std::string& text, int indent) {
  JsonStream out(text, indent);
  out.beginObject();
  out.field("frame", world.frame());
  // Narrowed to float first, which hides the error of summed doubles: 0.30000000000000004 is
  // written as 0.3.
  out.field("gameTime", shortestDouble(static_cast<float>(world.gameTime())));
  // Comes from a free function, not from `world`.
  out.field("timeScale", floatJson(timeScale()));
  out.key("scene");
  out.beginObject();
  out.field("index", world.scenes().activeIndex());
  out.field("name", world.scenes().activeName());
  out.endObject();
  out.key("loads");
  out.beginArray();
  for (auto& l : world.log().loads) {
    out.beginObject();
    out.field("frame", l.frame);
    out.field("index", l.index);
    out.field("name", l.name);
    // Written only when true; a missing key means the load was not ignored.
    if (l.ignored) out.field("ignored", true);
    out.endObject();
  }
  out.endArray();
  out.key("store");
  out.beginArray();
  for (const PrefEntry& e : world.prefs().entries()) {
    out.beginObject();
    writeKey(e.key, out);
    if (auto* i = std::get_if<int32_t>(&e.value)) {
      out.field("type", "int");
      out.field("value", *i);
    } else {
      out.field("type", "float");
      // Anything but an int is taken to be a float, and std::get throws for another type, so a new
      // kind of stored value needs its own branch.
      out.field("value", floatJson(std::get<float>(e.value)));
    }
    out.endObject();
  }
  out.endArray();
  writeObjects(out, world);
  writeLog(out, world.log());
  out.field("quit", world.app().quitRequested);
  out.endObject();
}

std::string dumpWorldText(World& world, int indent) {
  std::string text;
  writeWorld(world, text, indent);
  return text;
}

// Parsing the written text spares a second writer that would have to be kept in step; ordered_json
// keeps the keys in the order written.
ojson dumpWorld(World& world) { return ojson::parse(dumpWorldText(world, -1)); }

}  // namespace horde
