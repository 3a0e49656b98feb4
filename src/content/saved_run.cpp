/*
 * Converts between a saved run's JSON text and its start record and script entries. Both readers
 * let the input script parser take the entries and pass what it hands back in `rest` to `finish`,
 * which reads the "run" record and checks it against the entries. `savedRunText` writes the form
 * they read, and `restorePrefs` puts a record's stored values into a progress store before a
 * replay.
 */
#include "content/saved_run.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "content/json_file.h"

namespace horde {

using nlohmann::json;

namespace {

// Scene, seed and frames are required; the scene name and prefs may be left out. Errors throw from
// the first bad value, so a partly filled start is not returned.
RunStart readStart(const json& run, const std::string& file) {
  // Paths are given relative to the record: "/prefs/0/int" is reported as "/run/prefs/0/int".
  auto fail = [&](const std::string& path, const std::string& what) {
    throw SceneError(file, "/run" + path, what);
  };
  if (!run.is_object())
    fail("", "expected the run's start, like {\"scene\": 1, \"seed\": 1, \"frames\": 600}");
  // The JSON library stores a whole number without a minus sign as unsigned, so -1, 1.0 and "1"
  // are refused along with a missing key.
  auto whole = [&](const char* key, uint64_t max) -> uint64_t {
    auto it = run.find(key);
    if (it == run.end() || !it->is_number_unsigned() || it->get<uint64_t>() > max)
      fail(std::string("/") + key, "expected a whole number from 0 to " + std::to_string(max));
    return it->get<uint64_t>();
  };
  RunStart s;
  s.scene = static_cast<int>(whole("scene", std::numeric_limits<int>::max()));
  s.seed = whole("seed", std::numeric_limits<uint64_t>::max());
  s.frames = whole("frames", kLastScriptFrame);
  // A name of another type is skipped without an error, since nothing depends on it.
  if (auto name = run.find("sceneName"); name != run.end() && name->is_string())
    s.sceneName = name->get<std::string>();
  auto prefs = run.find("prefs");
  if (prefs == run.end()) return s;
  if (!prefs->is_array()) fail("/prefs", "expected a list of {\"key\": ..., \"int\": ...}");
  for (size_t i = 0; i < prefs->size(); ++i) {
    const json& p = (*prefs)[i];
    std::string at = "/prefs/" + std::to_string(i);
    if (!p.is_object() || !p.contains("key") || !p["key"].is_string())
      fail(at, "expected {\"key\": \"coins\", \"int\": 5} or {\"key\": ..., \"float\": 0.5}");
    // The zero is a placeholder: each branch below replaces it or throws.
    PrefEntry e{p["key"].get<std::string>(), int32_t{0}};
    // The first present of "int", "float" and "floatBits" decides the value; the others are not
    // looked at.
    if (auto v = p.find("int"); v != p.end()) {
      if (!v->is_number_integer() || v->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
          v->get<int64_t>() > std::numeric_limits<int32_t>::max())
        fail(at + "/int", "expected a 32-bit whole number");
      e.value = static_cast<int32_t>(v->get<int64_t>());
    } else if (auto f = p.find("float"); f != p.end()) {
      if (!f->is_number()) fail(at + "/float", "expected a number");
      e.value = static_cast<float>(f->get<double>());
    } else if (auto b = p.find("floatBits"); b != p.end()) {
      // A value JSON cannot spell (infinite, NaN): its 32-bit pattern in hex.
      std::string hex = b->is_string() ? b->get<std::string>() : "";
      uint32_t bits = 0;
      // Parsing must end exactly at the eighth character, so "7f800000" (infinity) reads but
      // "0x7f8000" stops at the x and fails. A value that is not a string became "" above and
      // fails on its length.
      auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
      if (hex.size() != 8 || ec != std::errc() || end != hex.data() + hex.size())
        fail(at + "/floatBits", "expected 8 hex digits");
      e.value = std::bit_cast<float>(bits);
    } else {
      fail(at, "expected \"int\" or \"float\" beside the key");
    }
    s.prefs.push_back(std::move(e));
  }
  return s;
}

// Without a "run" record `start` stays empty and the frame check is skipped, which is how a plain
// script comes through.
SavedRun finish(std::vector<ScriptEntry> entries, const json& rest, const std::string& file) {
  SavedRun run;
  run.entries = std::move(entries);
  if (rest.is_object())
    if (auto it = rest.find("run"); it != rest.end()) run.start = readStart(*it, file);
  if (run.start)
    for (size_t i = 0; i < run.entries.size(); ++i)
      if (run.entries[i].frame > run.start->frames)
        throw SceneError(file, "/run/frames",
                         "the run ends at frame " + std::to_string(run.start->frames) +
                             ", before its entry for frame " +
                             std::to_string(run.entries[i].frame));
  return run;
}

}  // namespace

SavedRun parseSavedRunText(const std::string& text, const std::string& file) {
  json rest;
  std::vector<ScriptEntry> entries = parseInputScriptText(text, file, &rest);
  return finish(std::move(entries), rest, file);
}

SavedRun readSavedRun(const std::filesystem::path& path) {
  json rest;
  std::vector<ScriptEntry> entries = readInputScript(path, &rest);
  return finish(std::move(entries), rest, path.string());
}

std::string savedRunText(const RunStart& start, const std::vector<ScriptEntry>& entries) {
  // The ordered form keeps keys as inserted; the plain `json` type would sort them by name.
  nlohmann::ordered_json run;
  run["scene"] = start.scene;
  if (!start.sceneName.empty()) run["sceneName"] = start.sceneName;
  run["seed"] = start.seed;
  run["frames"] = start.frames;
  run["prefs"] = nlohmann::ordered_json::array();
  for (const PrefEntry& p : start.prefs) {
    nlohmann::ordered_json e;
    e["key"] = p.key;
    if (const int32_t* i = std::get_if<int32_t>(&p.value)) {
      e["int"] = *i;
    } else {
      float f = std::get<float>(p.value);
      // JSON has no spelling for infinity or NaN, and the library would write null, so those go
      // out as their bits.
      if (std::isfinite(f)) {
        // Widening to double is exact, so the reader's cast back to float gives the same value.
        e["float"] = f;
      } else {
        char hex[9];
        // Zero padding keeps it at the eight digits the reader insists on; the ninth char holds
        // the terminator.
        std::snprintf(hex, sizeof hex, "%08x", std::bit_cast<uint32_t>(f));
        e["floatBits"] = hex;
      }
    }
    run["prefs"].push_back(std::move(e));
  }
  // One entry a line: a long run stays readable and diffs well.
  std::string out = "{\n  \"run\": " + run.dump() + ",\n  \"entries\": [";
  json list = inputScriptToJson(entries);
  // The comma goes before each entry but the first, so none trails the last. With no entries the
  // text closes as "[]" on one line.
  for (size_t i = 0; i < list.size(); ++i) out += (i ? ",\n    " : "\n    ") + list[i].dump();
  out += list.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

void restorePrefs(const std::vector<PrefEntry>& prefs, PrefStore& store) {
  // Clearing first keeps keys that the run did not start with from leaking into the replay.
  store.clearAll();
  for (const PrefEntry& p : prefs) {
    if (const int32_t* i = std::get_if<int32_t>(&p.value))
      store.writeInt(p.key, *i);
    else
      store.writeFloat(p.key, std::get<float>(p.value));
  }
}

}  // namespace horde
