// Reading the end-state dump of `horde sim` the way a player looks at the
// screen: labels by path, stored keys, objects and their component fields.
// Missing things read as an empty answer, so an assertion on them fails
// with a message rather than the test crashing.
#pragma once

#include <string>

#include "app/sim.h"

namespace horde::test {

using Dump = nlohmann::ordered_json;

// A run of the game's build order from `scene`, with the input script
// data/samples/<script> (none when empty), for `frames` frames (-1: past the
// script's last entry).
SimOptions sampleRun(int scene, const std::string& script, long long frames);
// The scripted run of `scene` in tests/golden/runs.json, the table
// tools/scene-dumps plays: its script and frames, with --shutdown; it ends
// in tests/golden/dumps/scene<N>.json. A scene missing there fails the test.
SimOptions scriptedRun(int scene);

// Text of the label at `path`, or "(no label <path>)".
std::string label(const Dump& d, const std::string& path);
// Whether the label at `path` is shown; a missing label fails the test.
bool labelShown(const Dump& d, const std::string& path);

// The value stored under `key`, or nullptr.
const Dump* storedValue(const Dump& d, const std::string& key);
// The whole number stored under `key`; 0 when absent, as the store reads it.
int stored(const Dump& d, const std::string& key);

// The first object at `path`, or nullptr.
const Dump* object(const Dump& d, const std::string& path);
// How many objects are at `path`.
int count(const Dump& d, const std::string& path);
// Whether the object at `path` is active; a missing object fails the test.
bool objectActive(const Dump& d, const std::string& path);
// The fields of the first component of class `cls` on `object`, or nullptr.
const Dump* fields(const Dump& object, const std::string& cls);

}  // namespace horde::test
