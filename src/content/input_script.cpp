#include "content/input_script.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "content/scene_reader.h"
#include "content/text_file.h"
#include "engine/class_registry.h"

namespace horde {

using nlohmann::json;
using T = InputEvent::Type;

namespace {

// Links the key that names an action to its event type. Hover has two rows, so the type alone does
// not tell which key was used, and readEntry() goes by the key.
struct Kind {
  const char* key;  // the entry's action key
  T type;
};
// One row per action an entry may carry.
constexpr Kind kKinds[] = {
    {"press", T::Press},        {"release", T::Release},     {"hover", T::Hover},
    {"unhover", T::Hover},      {"call", T::Call},           {"key", T::KeyDown},
    {"keyUp", T::KeyUp},        {"axis", T::Axis},           {"type", T::Type},
    {"setText", T::SetText},    {"backspace", T::Backspace}, {"submit", T::Submit},
    {"slider", T::SliderValue}, {"focus", T::Focus},         {"pause", T::Pause},
    {"quit", T::Quit},
};

}  // namespace

namespace {

// Reads one entry (`index` in the list) and appends it, with the key-up of a tapped key.
void readEntry(const json& e, size_t index, const std::string& file,
               std::vector<ScriptEntry>& out) {
  std::string p = "/" + std::to_string(index);
  auto fail = [&](const std::string& key, const std::string& what) {
    throw SceneError(file, p + (key.empty() ? "" : "/" + key), what);
  };
  if (!e.is_object()) fail("", "expected an object like {\"frame\": 10, \"press\": \"Fire\"}");
  auto frame = e.find("frame");
  const bool frameInRange =
      frame != e.end() && frame->is_number_integer() &&
      (frame->is_number_unsigned()
           ? frame->get<uint64_t>() >= 1 && frame->get<uint64_t>() <= kLastScriptFrame
           : frame->get<int64_t>() >= 1 &&
                 frame->get<int64_t>() <= static_cast<int64_t>(kLastScriptFrame));
  if (!frameInRange)
    fail("frame", "expected a frame number from 1 to " + std::to_string(kLastScriptFrame));
  ScriptEntry entry;
  entry.frame = frame->get<uint64_t>();
  const Kind* kind = nullptr;
  for (const Kind& k : kKinds)
    if (e.contains(k.key)) {
      if (kind) fail(k.key, std::string("one action per entry; also has \"") + kind->key + "\"");
      kind = &k;
    }
  if (!kind)
    fail("",
         "no action; expected one of press, release, hover, unhover, call, key, keyUp, axis, "
         "type, setText, backspace, submit, slider, focus, pause, quit");
  InputEvent& ev = entry.event;
  ev.type = kind->type;
  const json& v = e[kind->key];
  auto str = [&](const json& x, const std::string& key) {
    if (!x.is_string()) fail(key, "expected a string");
    return x.get<std::string>();
  };
  auto num = [&](const std::string& key) {
    if (!e.contains(key) || !e[key].is_number()) fail(key, "expected a number");
    return e[key].get<double>();
  };
  std::string k = kind->key;
  if (k == "press" || k == "release" || k == "hover" || k == "unhover" || k == "backspace" ||
      k == "submit") {
    ev.target = str(v, k);
    ev.value = k == "unhover" ? 0 : 1;
  } else if (k == "call") {
    std::string c = str(v, k);
    size_t slash = c.rfind('/');
    size_t dot = c.rfind('.');
    if (slash == std::string::npos || dot == std::string::npos || dot < slash)
      fail(k, "expected \"Object/Behaviour.Operation\"");
    ev.target = c.substr(0, slash);
    ev.name = c.substr(slash + 1);
    if (e.contains("arg")) {
      // The operation is only found when the entry is played: here the argument is read as the
      // widest an operation takes, a float; an int operation refuses what is not one of its
      // whole numbers when the call is played.
      ev.argument = num("arg");
      if (std::string problem = operationArgumentProblem(ArgKind::Float, *ev.argument);
          !problem.empty())
        fail("arg", problem);
    }
  } else if (k == "key" || k == "keyUp") {
    ev.name = str(v, k);
  } else if (k == "axis") {
    ev.name = str(v, k);
    ev.value = num("value");
  } else if (k == "type" || k == "setText") {
    ev.text = str(v, k);
    if (!e.contains("field")) fail("field", "expected the text field's object");
    ev.target = str(e["field"], "field");
  } else if (k == "slider") {
    ev.target = str(v, k);
    ev.value = num("value");
  } else if (k == "focus" || k == "pause" || k == "quit") {
    if (!v.is_boolean()) fail(k, "expected true or false");
    ev.value = v.get<bool>() ? 1 : 0;
  }
  // A key taps by default: down in its frame, up in the next.
  bool tap = k == "key" && !(e.contains("hold") && e["hold"].is_boolean() && e["hold"].get<bool>());
  if (tap && entry.frame == kLastScriptFrame)
    fail("frame", "a tapped key is released in the next frame; the last frame is " +
                      std::to_string(kLastScriptFrame));
  out.push_back(std::move(entry));
  if (tap) {
    ScriptEntry up = out.back();
    up.frame += 1;
    up.event.type = T::KeyUp;
    out.push_back(std::move(up));
  }
}

// Entries apply in frame order, those of one frame in file order. Recordings come sorted; the
// check spares them the copy a stable sort makes.
void sortByFrame(std::vector<ScriptEntry>& entries) {
  // Taps can break the order even in a sorted file: a key at 10 followed by a press at 10 is
  // appended as 10, 11, 10. The sort must be stable so that entries of the same frame stay in file
  // order.
  auto byFrame = [](const ScriptEntry& a, const ScriptEntry& b) { return a.frame < b.frame; };
  if (!std::is_sorted(entries.begin(), entries.end(), byFrame))
    std::stable_sort(entries.begin(), entries.end(), byFrame);
}

std::string readText(const std::filesystem::path& path) {
  std::optional<std::string> text = readTextFile(path);
  if (!text) throw SceneError(path.string(), "", "cannot be read");
  return std::move(*text);
}

}  // namespace

std::vector<ScriptEntry> parseInputScript(const json& doc, const std::string& file) {
  const json* list = &doc;
  // The list may be the document itself or sit under "entries" in an object, whose other keys are
  // ignored.
  if (doc.is_object() && doc.contains("entries")) list = &doc["entries"];
  if (!list->is_array()) throw SceneError(file, "/", "expected a list of timed entries");
  std::vector<ScriptEntry> out;
  for (size_t i = 0; i < list->size(); ++i) readEntry((*list)[i], i, file, out);
  sortByFrame(out);
  return out;
}

std::vector<ScriptEntry> readInputScript(const std::filesystem::path& path, json* rest) {
  return parseInputScriptText(readText(path), path.string(), rest);
}

std::vector<ScriptEntry> parseInputScriptText(const std::string& text, const std::string& file,
                                              json* rest) {
  // Each entry is read as soon as the parser has it and is not kept in the document: a long
  // recording costs its entries, not a tree of JSON values besides.
  std::vector<ScriptEntry> out;
  int listDepth = -1;  // depth of the entries' list while inside it
  bool listSeen = false, entriesKey = false;
  size_t index = 0;
  auto onEvent = [&](int depth, json::parse_event_t event, json& parsed) {
    using E = json::parse_event_t;
    if (listDepth < 0) {
      if (event == E::array_start && (depth == 0 || (depth == 1 && entriesKey))) {
        listDepth = depth + 1;
        listSeen = true;
      }
      if (event == E::key && depth == 1) {
        entriesKey = parsed == "entries";
        // A document keeps only the last of two equal keys; entries read from the first list
        // cannot be taken back, so a second list is refused.
        if (entriesKey && listSeen) throw SceneError(file, "/entries", "given twice");
      }
      return true;
    }
    if (event == E::array_end && depth == listDepth - 1) {
      listDepth = -1;
      return true;
    }
    if (depth != listDepth) return true;
    if (event == E::object_end || event == E::array_end || event == E::value) {
      readEntry(parsed, index++, file, out);
      return false;
    }
    return true;
  };
  json doc = parseJsonFile(text, file, onEvent);
  if (!listSeen || !(doc.is_array() ||
                     (doc.is_object() && doc.contains("entries") && doc["entries"].is_array())))
    throw SceneError(file, "/", "expected a list of timed entries");
  sortByFrame(out);
  if (rest) *rest = std::move(doc);
  return out;
}

// Produces a bare list that the parsers above accept, with one object per event.
json inputScriptToJson(const std::vector<ScriptEntry>& entries) {
  json out = json::array();
  for (const ScriptEntry& s : entries) {
    const InputEvent& e = s.event;
    json j;
    j["frame"] = s.frame;
    switch (e.type) {
      case T::Press:
        j["press"] = e.target;
        break;
      case T::Release:
        j["release"] = e.target;
        break;
      case T::Hover:
        j[e.value != 0 ? "hover" : "unhover"] = e.target;
        break;
      case T::Call:
        j["call"] = e.target + "/" + e.name;
        if (e.argument) j["arg"] = *e.argument;
        break;
      case T::KeyDown:
        j["key"] = e.name;
        // Without this, reading the script back would treat the key as a tap and add a key-up in
        // the next frame, besides the key-up that has its own entry.
        j["hold"] = true;
        break;
      case T::KeyUp:
        j["keyUp"] = e.name;
        break;
      case T::Axis:
        j["axis"] = e.name;
        j["value"] = e.value;
        break;
      case T::Type:
        j["type"] = e.text;
        j["field"] = e.target;
        break;
      case T::SetText:
        j["setText"] = e.text;
        j["field"] = e.target;
        break;
      case T::Backspace:
        j["backspace"] = e.target;
        break;
      case T::Submit:
        j["submit"] = e.target;
        break;
      case T::SliderValue:
        j["slider"] = e.target;
        j["value"] = e.value;
        break;
      case T::Focus:
        j["focus"] = e.value != 0;
        break;
      case T::Pause:
        j["pause"] = e.value != 0;
        break;
      case T::Quit:
        j["quit"] = true;
        break;
    }
    out.push_back(j);
  }
  return out;
}

// Takes the list as it comes. queueFrame() and lastFrame() both rely on frame order, which the
// parsers provide and other callers must ensure themselves.
ScriptPlayer::ScriptPlayer(std::vector<ScriptEntry> entries) : entries_(std::move(entries)) {}

// Call it with rising frame numbers, because next_ does not go back. Entries of frames that were
// passed over are dropped rather than played late: after frame 5, a call with 8 skips those of 6
// and 7.
void ScriptPlayer::queueFrame(uint64_t frame, Input& input) {
  while (next_ < entries_.size() && entries_[next_].frame <= frame) {
    if (entries_[next_].frame == frame) input.queue(entries_[next_].event);
    ++next_;
  }
}

// Counts the key-up of a tap, so a script ending with a tap at 10 gives 11. An empty script gives
// 0, which no entry read from a file can have.
uint64_t ScriptPlayer::lastFrame() const { return entries_.empty() ? 0 : entries_.back().frame; }

}  // namespace horde
