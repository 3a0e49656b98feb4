// Building scene texts for tests from pieces: objects and templates are
// JSON texts of their own, put together into one scene file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/vec.h"

namespace horde::test {

// The parts separated by commas, for a JSON list.
inline std::string join(const std::vector<std::string>& parts) {
  std::string s;
  for (const std::string& p : parts) s += (s.empty() ? "" : ",") + p;
  return s;
}

inline std::string num(float v) { return std::to_string(v); }

struct SceneText {
  std::string name = "Level";
  std::optional<Vec2> gravity = std::nullopt;  // the scene default when absent
  std::vector<std::string> objects = {};
  std::vector<std::string> templates = {};
};

inline std::string sceneJson(const SceneText& s) {
  std::string text = R"({"name":")" + s.name + "\"";
  if (s.gravity) text += R"(,"gravity":[)" + num(s.gravity->x) + "," + num(s.gravity->y) + "]";
  text += R"(,"objects":[)" + join(s.objects) + "]";
  if (!s.templates.empty()) text += R"(,"templates":[)" + join(s.templates) + "]";
  return text + "}";
}

}  // namespace horde::test
