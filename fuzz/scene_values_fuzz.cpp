// Every class of the game with fields set to values at the edges of their kind: the largest and
// smallest numbers, denormals, empty and odd strings, missing and self references, long lists.
// Each input picks classes, fields and values; the scene is read, started and played.
#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

#include "engine/class_registry.h"
#include "fuzz_world.h"
#include "game/classes.h"

namespace {

using horde::FieldKind;
using nlohmann::json;

// Some sit just past a limit: 16777217 is 2^24 + 1, the first whole number a float cannot hold,
// 2147483648 is one more than the largest 32-bit int, and 1e39 fits a double but not a float.
const double kNumbers[] = {0.0,      -0.0,       1.0,           -1.0,         0.5,          1e-45,
                           1.2e-38,  FLT_MAX,    -FLT_MAX,      3e38,         1e39,         -1e39,
                           16777217, 2147483647, -2147483648.0, 2147483648.0, 4294967296.0, 1e10,
                           -1e10,    1e300,      -1e300,        100000,       0.02};

json number(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return in.PickValueInArray(kNumbers);
    case 1:
      return in.ConsumeIntegral<int64_t>();
    case 2: {
      double d = in.ConsumeFloatingPoint<double>();
      // JSON has no spelling for infinity or NaN, so such a draw becomes 0.
      return std::isfinite(d) ? json(d) : json(0);
    }
    default:
      return in.ConsumeIntegralInRange<int>(-3, 3);
  }
}

// Ground, its BoxCollider and Player are in every scene made below, so those names can be found;
// Self is there only when more than one object is drawn, and the Missing ones name nothing the
// target creates on purpose.
const char* const kNames[] = {
    "Player",           "Ground",  "Self", "", "Player/Missing", "#Missing", "Ground:BoxCollider",
    "Player:Rigidbody", "Default", "UI"};

json text(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return in.PickValueInArray(kNames);
  return in.ConsumeRandomLengthString(64);
}

// Gives a value of the shape the kind calls for, with the oddness inside it: a Vec2 is an array of
// two numbers, but either may be 1e300.
json valueOf(FieldKind kind, FuzzedDataProvider& in, const std::vector<std::string>& templates) {
  switch (kind) {
    case FieldKind::Int:
    case FieldKind::Float:
      return number(in);
    case FieldKind::Bool:
      return in.ConsumeBool();
    case FieldKind::Vec2:
      return json::array({number(in), number(in)});
    case FieldKind::Vec3:
      return json::array({number(in), number(in), number(in)});
    case FieldKind::Template:
      // The empty check must come first, since size() - 1 would wrap round to a huge index. With
      // only "Shot" in the list the range is 0 to 0 and the value is "#Shot".
      if (!templates.empty() && in.ConsumeBool())
        return "#" + templates[in.ConsumeIntegralInRange<size_t>(0, templates.size() - 1)];
      return text(in);
    case FieldKind::LayerMask:
      return json::array({text(in)});
    case FieldKind::Bindings:
      return json::array({{{"target", text(in)},
                           {"call", in.ConsumeRandomLengthString(32)},
                           {"arg", number(in)}}});
    case FieldKind::String:
    case FieldKind::Object:
    case FieldKind::Component:
    case FieldKind::Picture:
    case FieldKind::Clip:
      return text(in);
    case FieldKind::Color:
      return in.ConsumeBool() ? json("#a0b0c0") : text(in);
  }
  return nullptr;
}

json component(const horde::ClassInfo& cls, FuzzedDataProvider& in,
               const std::vector<std::string>& templates) {
  json c = {{"class", cls.name}};
  std::vector<const horde::FieldInfo*> fields;
  for (const horde::FieldInfo& f : cls.fields)
    if (f.designer) fields.push_back(&f);
  // Up to four draws, and the same field may come up twice, in which case the later value replaces
  // the earlier. A class without designer fields gets none.
  for (int n = in.ConsumeIntegralInRange(0, 4); n > 0 && !fields.empty(); --n) {
    const horde::FieldInfo& f = *fields[in.ConsumeIntegralInRange<size_t>(0, fields.size() - 1)];
    // valueOf already returns an array for Bindings, so wrapping it here would nest one list in
    // another.
    if (f.list && f.kind != FieldKind::Bindings) {
      json list = json::array();
      // The inner draw picks the upper bound, so lists are either short (up to 3) or possibly long
      // (up to 300). Once the input runs out each draw gives its minimum, so the length is 0.
      for (int i = in.ConsumeIntegralInRange(0, in.ConsumeBool() ? 3 : 300); i > 0; --i)
        list.push_back(valueOf(f.kind, in, templates));
      c[f.name] = list;
    } else {
      c[f.name] = valueOf(f.kind, in, templates);
    }
  }
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace horde;
  static const std::vector<const ClassInfo*> classes = gameClasses().all();
  FuzzedDataProvider in(data, size);
  auto pickClass = [&]() -> const ClassInfo& {
    return *classes[in.ConsumeIntegralInRange<size_t>(0, classes.size() - 1)];
  };
  std::vector<std::string> templates = {"Shot"};
  json doc = {{"include", json::array()}, {"templates", json::array()}};
  // Shot's own component gets an empty template list, so its template fields take their value from
  // text() instead of picking Shot from the list.
  doc["templates"].push_back({{"name", "Shot"}, {"components", {component(pickClass(), in, {})}}});
  json objects = json::array();
  objects.push_back({{"name", "Ground"},
                     {"layer", "Ground"},
                     {"position", json::array({0, -2, 0})},
                     {"components", {{{"class", "BoxCollider"}, {"size", json::array({40, 1})}}}}});
  for (int i = in.ConsumeIntegralInRange(1, 3); i > 0; --i) {
    // i counts down to 1, so the last object is the one Player and those before it are all Self: a
    // draw of 3 gives Self, Self, Player. Two objects can thus share a name.
    json object = {{"name", i == 1 ? "Player" : "Self"}, {"components", json::array()}};
    if (in.ConsumeBool()) object["tag"] = "Player";
    if (in.ConsumeBool()) object["position"] = valueOf(FieldKind::Vec3, in, templates);
    if (in.ConsumeBool()) object["rotation"] = number(in);
    for (int n = in.ConsumeIntegralInRange(1, 3); n > 0; --n)
      object["components"].push_back(component(pickClass(), in, templates));
    objects.push_back(object);
  }
  doc["objects"] = objects;
  try {
    // The tree goes into the document directly, without parseSceneDocument, and with no included
    // files. The frame count is drawn last, so an input already used up plays one frame.
    SceneDocument scene{"values.json", doc, {}};
    fuzz::playScene(scene, in.ConsumeIntegralInRange(1, 30));
  } catch (const SceneError&) {
  }
  return 0;
}
