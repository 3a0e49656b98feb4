// Scene snippets shared by the zombie-side combat tests: zombies with drop
// points, projectile templates, drop templates, all in a world without
// gravity so that bodies stay where they are put.
#pragma once

#include <string>
#include <vector>

#include "engine/world.h"
#include "support/scene_json.h"

namespace horde::test::kills {

// A level without gravity.
inline std::string level(const std::vector<std::string>& objects,
                         const std::vector<std::string>& templates = {}) {
  return sceneJson({.gravity = Vec2{0, 0}, .objects = objects, .templates = templates});
}

// A zombie of health class `cls` at x, tagged "Zombie", with a kinematic
// body and a 1x2 box; `fields` are extra fields of the health component.
// Its three drop points P1..P3 sit at x+1, x+2, x+3, one unit up.
inline std::string zombie(const std::string& name, const std::string& cls, float x,
                          const std::string& fields = "", const std::string& tag = "Zombie") {
  return R"({"name":")" + name + R"(","tag":")" + tag + R"(","position":[)" + num(x) +
         R"(,0],"components":[{"class":"Body","bodyType":"kinematic"},)" +
         R"({"class":"BoxCollider","size":[1,2]},{"class":")" + cls + "\"" +
         (fields.empty() ? "" : "," + fields) +
         R"(}],"children":[{"name":"P1","position":[1,1]},{"name":"P2","position":[2,1]},)" +
         R"({"name":"P3","position":[3,1]}]})";
}

// Drop fields naming the zombie's own points and the templates D1..D3.
inline std::string drops(const std::string& zombie, int count) {
  std::string s = R"("spawnPoint":")" + zombie + R"(/P1","objToSpawn":"#D1","spawnPoin":")" +
                  zombie + R"(/P2","objToSpaw":"#D2")";
  if (count == 3) s += R"(,"spawnPoi":")" + zombie + R"(/P3","objToSpa":"#D3")";
  return s;
}

// Plain templates with no components: what the drops are made of.
inline std::vector<std::string> markerTemplates(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names) out.push_back(R"({"name":")" + n + R"("})");
  return out;
}

// A projectile: dynamic body without gravity, small trigger circle, the
// class `cls` with `fields`; `velocity` along x at creation.
inline std::string projectile(const std::string& name, const std::string& cls, float x,
                              float velocity, const std::string& fields = "",
                              const std::string& extra = "") {
  return R"({"name":")" + name + R"(","position":[)" + num(x) +
         R"(,0],"components":[{"class":"Body","gravityScale":0,"startVelocity":[)" + num(velocity) +
         R"(,0]},{"class":"CircleCollider","radius":0.1,"isTrigger":true},{"class":")" + cls +
         "\"" + (fields.empty() ? "" : "," + fields) + "}]" + extra + "}";
}

// Names of the live scene objects whose name is one of `names`, in
// creation order.
inline std::vector<std::string> created(World& w, const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (SceneObject* o : w.objects())
    for (const std::string& n : names)
      if (o->name() == n) out.push_back(n);
  return out;
}

}  // namespace horde::test::kills
