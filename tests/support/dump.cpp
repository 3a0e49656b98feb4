/*
 * Prepares the options of simulator runs and answers questions about the JSON dump that a run
 * leaves. The lookups walk the dump's arrays from the front, so the first match counts. Pointers
 * they return lead into the caller's dump and hold only as long as it lives unchanged. `fields`
 * works on a single object, usually one found with `object`, not on the whole dump.
 */
#include "dump.h"

#include <gtest/gtest.h>

#include <fstream>

namespace horde::test {
namespace {

const Dump* labelAt(const Dump& d, const std::string& path) {
  for (const Dump& l : d["labels"])
    if (l["path"] == path) return &l;
  return nullptr;
}

}  // namespace

SimOptions sampleRun(int scene, const std::string& script, long long frames) {
  SimOptions o;
  o.dataDir = HORDE_SOURCE_DATA;
  o.scene = scene;
  if (!script.empty()) o.inputScript = std::string(HORDE_SOURCE_DATA) + "/samples/" + script;
  o.frames = frames;
  return o;
}

SimOptions scriptedRun(int scene) {
  // Read and parsed on the first call only; later calls share the table.
  static const Dump table = [] {
    std::ifstream in(std::string(HORDE_GOLDEN_DIR) + "/runs.json");
    return Dump::parse(in);
  }();
  for (const Dump& run : table["runs"])
    if (run["scene"] == scene) {
      // A null script becomes the empty name, for which sampleRun leaves the input script unset.
      SimOptions o =
          sampleRun(scene, run["script"].is_null() ? "" : run["script"].get<std::string>(),
                    run["frames"].get<long long>());
      o.shutdown = true;
      return o;
    }
  ADD_FAILURE() << "no run of scene " << scene << " in tests/golden/runs.json";
  // The failure is already recorded, so the caller just gets a valid set of options with zero
  // frames.
  return sampleRun(scene, "", 0);
}

std::string label(const Dump& d, const std::string& path) {
  const Dump* l = labelAt(d, path);
  return l ? (*l)["text"].get<std::string>() : "(no label " + path + ")";
}

bool labelShown(const Dump& d, const std::string& path) {
  const Dump* l = labelAt(d, path);
  if (!l) {
    ADD_FAILURE() << "no label " << path;
    return false;
  }
  return (*l)["active"].get<bool>();
}

const Dump* storedValue(const Dump& d, const std::string& key) {
  for (const Dump& e : d["store"])
    if (e["key"] == key) return &e["value"];
  return nullptr;
}

int stored(const Dump& d, const std::string& key) {
  const Dump* v = storedValue(d, key);
  return v ? v->get<int>() : 0;
}

const Dump* object(const Dump& d, const std::string& path) {
  for (const Dump& o : d["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

int count(const Dump& d, const std::string& path) {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const Dump& o : d["objects"]) n += o["path"] == path;
  return n;
}

bool objectActive(const Dump& d, const std::string& path) {
  const Dump* o = object(d, path);
  if (!o) {
    ADD_FAILURE() << "no object " << path;
    return false;
  }
  return (*o)["active"].get<bool>();
}

const Dump* fields(const Dump& object, const std::string& cls) {
  for (const Dump& c : object["components"])
    if (c["class"] == cls) return &c["fields"];
  return nullptr;
}

}  // namespace horde::test
