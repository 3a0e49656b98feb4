/*
 * Parses the dressing rules from JSON and answers which rule fits an object and which backdrop
 * fits a scene. read() loads the text and parse() walks it through a Reader, which checks key
 * names and value types and turns each mismatch into a DressingError that gives the place. Rules
 * keep their file order and lookOf() returns the first that matches, so a specific rule has to
 * stand before a general one.
 */
#include "content/dressing.h"

#include <nlohmann/json.hpp>

#include "content/json_file.h"
#include "content/text_file.h"

namespace horde {

using nlohmann::json;

namespace {

// Only a star at the end is special: "Crate*" compares five characters and so takes "Crate" and
// "Crate2", while "*" alone compares none and takes every name. A name shorter than the prefix
// does not match.
bool nameMatches(const std::string& pattern, const std::string& name) {
  if (!pattern.empty() && pattern.back() == '*')
    return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
  return pattern == name;
}

// Checked access to JSON values, where `path` is the place so far, such as $.looks[2].vanish, and
// serves only for messages. Missing keys give an empty or zero value, so callers need no presence
// test. Call only() on a node first: it is what rejects a node that is not an object, which the
// getters would treat as having no keys.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void fail(const std::string& path, const std::string& what) const {
    throw DressingError(file_ + ": " + path + ": " + what);
  }
  // A missing key and an empty string look the same to the caller.
  std::string text(const json& o, const char* key, const std::string& path) const {
    if (!o.contains(key)) return "";
    if (!o[key].is_string()) fail(path + "." + key, "expected a string");
    return o[key].get<std::string>();
  }
  std::optional<Rgba> color(const json& o, const char* key, const std::string& path) const {
    std::string s = text(o, key, path);
    // An empty string means no colour given and is not passed to the parser as a bad one.
    if (s.empty()) return std::nullopt;
    std::optional<Color> c = Color::parse(s);
    if (!c) fail(path + "." + key, "\"" + s + "\" is not #rrggbb or #rrggbbaa");
    return c->rgba();
  }
  // A number from `low` to `high` (0 when it is not given).
  float number(const json& o, const char* key, const std::string& path, double low, double high,
               const char* expected) const {
    if (!o.contains(key)) return 0;
    const json& v = o[key];
    // Both bounds are allowed, and they are tested on the double before it is narrowed. The type
    // test comes first because get<double>() on a string would throw the JSON library's own
    // exception, without the file and path.
    if (!v.is_number() || v.get<double>() < low || v.get<double>() > high)
      fail(path + "." + key, std::string("expected ") + expected);
    return v.get<float>();
  }
  std::vector<std::string> texts(const json& o, const char* key, const std::string& path) const {
    std::vector<std::string> out;
    if (!o.contains(key)) return out;
    if (!o[key].is_array()) fail(path + "." + key, "expected a list of strings");
    for (size_t i = 0; i < o[key].size(); ++i) {
      // The message names the element, so a number in second place is reported at "[1]".
      if (!o[key][i].is_string())
        fail(path + "." + key + "[" + std::to_string(i) + "]", "expected a string");
      out.push_back(o[key][i].get<std::string>());
    }
    return out;
  }
  // Unknown keys are errors, so a misspelt optional key is reported instead of silently falling
  // back to its default. A new key has to be added to the caller's list as well as read.
  void only(const json& o, std::initializer_list<const char*> keys, const std::string& path) const {
    if (!o.is_object()) fail(path, "expected an object");
    for (auto it = o.begin(); it != o.end(); ++it) {
      bool known = false;
      for (const char* k : keys) known = known || it.key() == k;
      if (!known) fail(path + "." + it.key(), "unknown key");
    }
  }

 private:
  std::string file_;
};

}  // namespace

// Selectors left empty are skipped and the rest must all hold. Only the name takes a star; tag,
// scene, parent and component compare exactly. An object without a parent fails a rule that names
// one.
bool Look::matches(const SceneObject& object, const std::string& sceneName) const {
  if (!name.empty() && !nameMatches(name, object.name())) return false;
  if (!tag.empty() && object.tag() != tag) return false;
  if (!scene.empty() && scene != sceneName) return false;
  if (!parent.empty() && (!object.parent() || object.parent()->name() != parent)) return false;
  if (!component.empty()) {
    bool found = false;
    for (const auto& c : object.components()) found = found || c->className() == component;
    if (!found) return false;
  }
  return true;
}

Dressing Dressing::read(const std::filesystem::path& file) {
  std::optional<std::string> text = readTextFile(file);
  if (!text) {
    std::error_code ec;
    // A missing file is a normal case and gives a Dressing with no rules, scenes or moments.
    if (!std::filesystem::exists(file, ec)) return {};  // an undressed world is still drawn
    text.emplace();  // there but unreadable: the parser names the file
  }
  // Messages show "sprites/" and the file's own name, whatever folder it was read from.
  return parse(*text, "sprites/" + file.filename().string());
}

Dressing Dressing::parse(const std::string& text, const std::string& fileName) {
  json doc;
  try {
    doc = parseJsonFile(text, fileName);
  } catch (const SceneError& e) {  // syntax (with line:column), 1e400, a repeated key
    // The message is kept but the type is changed, so callers have a single exception type to
    // catch for bad dressing data.
    throw DressingError(e.what());
  }
  Reader r(fileName);
  r.only(doc, {"looks", "scenes", "moments"}, "$");
  Dressing d;
  if (doc.contains("looks")) {
    if (!doc["looks"].is_array()) r.fail("$.looks", "expected a list of rules");
    for (size_t i = 0; i < doc["looks"].size(); ++i) {
      const json& o = doc["looks"][i];
      std::string path = "$.looks[" + std::to_string(i) + "]";
      r.only(o,
             {"name", "tag", "scene", "parent", "component", "picture", "color", "hitSound",
              "hidden", "vanish", "lettering"},
             path);
      Look look;
      look.name = r.text(o, "name", path);
      look.tag = r.text(o, "tag", path);
      look.scene = r.text(o, "scene", path);
      look.parent = r.text(o, "parent", path);
      look.component = r.text(o, "component", path);
      // scene and parent only narrow a rule: {"scene": "Menu", "hidden": true} is refused, because
      // it would hide everything in that scene.
      if (look.name.empty() && look.tag.empty() && look.component.empty())
        r.fail(path, "a rule needs a name, tag or component to say which objects it dresses");
      look.picture = r.text(o, "picture", path);
      look.color = r.color(o, "color", path);
      look.hitSound = r.text(o, "hitSound", path);
      if (o.contains("hidden")) {
        if (!o["hidden"].is_boolean()) r.fail(path + ".hidden", "expected true or false");
        look.hidden = o["hidden"].get<bool>();
      }
      if (o.contains("lettering")) {
        if (!o["lettering"].is_boolean()) r.fail(path + ".lettering", "expected true or false");
        look.lettering = o["lettering"].get<bool>();
      }
      // Without "vanish" the defaults in Vanish stay: no burst, no sparkle, no sound and a shake
      // of 0.
      if (o.contains("vanish")) {
        const json& v = o["vanish"];
        std::string vp = path + ".vanish";
        r.only(v, {"burst", "sparkle", "animation", "sound", "shake"}, vp);
        look.vanish.burst = r.color(v, "burst", vp);
        if (v.contains("sparkle")) {
          if (!v["sparkle"].is_boolean()) r.fail(vp + ".sparkle", "expected true or false");
          look.vanish.sparkle = v["sparkle"].get<bool>();
        }
        look.vanish.animation = r.text(v, "animation", vp);
        look.vanish.sound = r.text(v, "sound", vp);
        if (v.contains("shake")) {
          if (!v["shake"].is_number() || v["shake"].get<double>() < 0 ||
              v["shake"].get<double>() > 2)
            r.fail(vp + ".shake", "expected world units from 0 to 2");
          look.vanish.shake = v["shake"].get<float>();
        }
      }
      // Appending keeps the file's order, which decides between rules that match the same object.
      d.looks_.push_back(std::move(look));
    }
  }
  if (doc.contains("scenes")) {
    const json& scenes = doc["scenes"];
    if (!scenes.is_object()) r.fail("$.scenes", "expected an object of scene names");
    // The library's default object type sorts its keys, so scenes_ ends up in name order and not
    // in file order. sceneOf() looks up by name and does not depend on it.
    for (auto it = scenes.begin(); it != scenes.end(); ++it) {
      std::string path = "$.scenes." + it.key();
      r.only(it.value(), {"sky", "layers", "weather", "wallet"}, path);
      SceneDressing s;
      s.sky = r.text(it.value(), "sky", path);
      s.weather = r.text(it.value(), "weather", path);
      if (it.value().contains("layers")) {
        const json& layers = it.value()["layers"];
        if (!layers.is_array()) r.fail(path + ".layers", "expected a list of layers");
        for (size_t i = 0; i < layers.size(); ++i) {
          std::string lp = path + ".layers[" + std::to_string(i) + "]";
          r.only(layers[i], {"picture", "rate", "bottom"}, lp);
          BackdropLayer layer;
          layer.picture = r.text(layers[i], "picture", lp);
          // The picture is the one required key. Without rate and bottom, both are 0: the layer
          // stays fixed to the screen at its bottom edge.
          if (layer.picture.empty()) r.fail(lp, "a layer needs a picture");
          layer.rate =
              r.number(layers[i], "rate", lp, 0, 1, "a share of the view's move from 0 to 1");
          layer.bottom = r.number(layers[i], "bottom", lp, 0, 720, "logical pixels from 0 to 720");
          s.layers.push_back(std::move(layer));
        }
      }
      if (!s.weather.empty() && s.weather != "snow")
        r.fail(path + ".weather", "\"" + s.weather + "\" is not a weather; expected \"snow\"");
      if (it.value().contains("wallet")) {
        const json& wallet = it.value()["wallet"];
        if (!wallet.is_array()) r.fail(path + ".wallet", "expected a list of totals");
        for (size_t i = 0; i < wallet.size(); ++i) {
          std::string ip = path + ".wallet[" + std::to_string(i) + "]";
          r.only(wallet[i], {"key", "picture"}, ip);
          WalletItem item{r.text(wallet[i], "key", ip), r.text(wallet[i], "picture", ip)};
          // The key is required because it selects the total; the picture may be left out.
          if (item.key.empty()) r.fail(ip + ".key", "expected the stored key of the total");
          s.wallet.push_back(std::move(item));
        }
      }
      d.scenes_.emplace_back(it.key(), s);
    }
  }
  if (doc.contains("moments")) {
    const json& m = doc["moments"];
    r.only(m, {"defeat", "complete"}, "$.moments");
    if (m.contains("defeat")) {
      r.only(m["defeat"], {"scenes"}, "$.moments.defeat");
      d.moments_.defeatScenes = r.texts(m["defeat"], "scenes", "$.moments.defeat");
    }
    if (m.contains("complete")) {
      const json& c = m["complete"];
      r.only(c, {"scenes", "text", "sound"}, "$.moments.complete");
      d.moments_.completeScenes = r.texts(c, "scenes", "$.moments.complete");
      d.moments_.completeText = r.texts(c, "text", "$.moments.complete");
      // This makes "text" compulsory once "complete" is present: a missing list has size 0 and
      // fails here too.
      if (d.moments_.completeText.size() != 3)
        r.fail("$.moments.complete.text", "expected three texts: Russian, English, Ukrainian");
      d.moments_.completeSound = r.text(c, "sound", "$.moments.complete");
    }
  }
  return d;
}

// The pointer leads into looks_, so it is valid only while this Dressing exists and is not
// assigned over.
const Look* Dressing::lookOf(const SceneObject& object, const std::string& sceneName) const {
  for (const Look& l : looks_)
    if (l.matches(object, sceneName)) return &l;
  return nullptr;
}

const SceneDressing& Dressing::sceneOf(const std::string& sceneName) const {
  // Static, so that the reference returned for an unlisted scene outlives the call.
  static const SceneDressing kBare;
  for (const auto& [name, s] : scenes_)
    if (name == sceneName) return s;
  return kBare;
}

}  // namespace horde
