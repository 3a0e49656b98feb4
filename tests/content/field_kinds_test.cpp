// Every field kind goes through its rows the same way: read from a scene file,
// written to the dump, copied with a template (references into the template
// re-pointed into the copy, others kept).
#include <gtest/gtest.h>

#include <array>

#include "content/scene_reader.h"
#include "content/state_dump.h"
#include "engine/process_state.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace horde::test {
namespace {

// One field of every kind, lists of two of them.
class EveryKind : public Behaviour {
 public:
  int32_t whole = 0;
  float ratio = 0;
  bool flag = false;
  std::string text;
  Vec2 flat;
  Vec3 deep;
  ObjectRef other;
  ObjectRef shot;
  ComponentRef<Label> label;
  LayerMask hits;
  Picture picture;
  SoundClip clip;
  Color tint;
  Bindings onUse;
  std::vector<ObjectRef> many;
  std::vector<int32_t> counts;
};

const ClassRegistry& registry() {
  static const ClassRegistry r = [] {
    ClassRegistry reg;
    registerEngineComponents(reg);
    reg.add<EveryKind>("EveryKind")
        .field("whole", &EveryKind::whole)
        .field("ratio", &EveryKind::ratio)
        .field("flag", &EveryKind::flag)
        .field("text", &EveryKind::text)
        .field("flat", &EveryKind::flat)
        .field("deep", &EveryKind::deep)
        .field("other", &EveryKind::other)
        .templateField("shot", &EveryKind::shot)
        .field("label", &EveryKind::label)
        .field("hits", &EveryKind::hits)
        .field("picture", &EveryKind::picture)
        .field("clip", &EveryKind::clip)
        .field("tint", &EveryKind::tint)
        .bindings("onUse", &EveryKind::onUse)
        .field("many", &EveryKind::many)
        .field("counts", &EveryKind::counts);
    return reg;
  }();
  return r;
}

// The same values for the scene object and the template; `self` is where
// the template's own child is named from.
std::string fields(const std::string& self) {
  return R"("class":"EveryKind","whole":-7,"ratio":0.1,"flag":true,"text":"Зомби",)"
         R"("flat":[1.5,-2],"deep":[1,2,3],"other":")" +
         self +
         R"(/Spark","shot":"Shot","label":"Sign","hits":["Player","Zombie"],)"
         R"("picture":"zombie","clip":"shot","tint":"#FF8000c0","onUse":[{"target":")" +
         self + R"(/Spark","call":"SceneObject.SetActive","arg":0}],"many":["Sign",")" + self +
         R"(/Spark"],"counts":[3,4])";
}

const char* kExpected = R"({"enabled":true,"whole":-7,"ratio":0.1,"flag":true,"text":"Зомби",)"
                        R"("flat":[1.5,-2.0],"deep":[1.0,2.0,3.0],"other":"%/Spark","shot":"$",)"
                        R"("label":"Sign:Label","hits":["Player","Zombie"],"picture":"zombie",)"
                        R"("clip":"shot","tint":"#FF8000c0","onUse":[{"target":"%/Spark",)"
                        R"("call":"SceneObject.SetActive","arg":0.0}],"many":["Sign","%/Spark"],)"
                        R"("counts":[3,4]})";

// `self` for the object's own place, `shot` for where its template field points.
std::string expected(const std::string& self, const std::string& shot = "#Shot") {
  std::string s = kExpected;
  for (size_t at = s.find('%'); at != std::string::npos; at = s.find('%', at))
    s.replace(at, 1, self);
  s.replace(s.find('$'), 1, shot);
  return s;
}

class FieldKinds : public ::testing::Test {
 protected:
  FieldKinds() {
    resetProcessState();
    loadSceneText(world, R"({"templates":[{"name":"Shot","children":[{"name":"Spark"}],
                  "components":[{)" +
                             fields("#Shot") +
                             R"(}]}],"objects":[
                  {"name":"Sign","components":[{"class":"Label"}]},
                  {"name":"Box","children":[{"name":"Spark"}],"components":[{)" +
                             fields("Box") + "}]}]}");
  }
  ~FieldKinds() override { resetProcessState(); }

  std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
  World world{*prefs, registry()};
};

TEST_F(FieldKinds, EveryKindIsReadAndDumpedAsWritten) {
  Component& box = *world.findByName("Box")->findComponent("EveryKind");
  EXPECT_EQ(dumpFields(box).dump(), expected("Box"));
  SceneObject* tmpl = world.findByPath("#Shot");
  ASSERT_NE(tmpl, nullptr);
  EXPECT_EQ(dumpFields(*tmpl->findComponent("EveryKind")).dump(), expected("#Shot"));
  // A colour's channels are read with it, in either case of hex digit.
  const Color& tint = world.findByName("Box")->get<EveryKind>()->tint;
  EXPECT_EQ((std::array<int, 4>{tint.r, tint.g, tint.b, tint.a}),
            (std::array<int, 4>{255, 128, 0, 192}));
}

TEST_F(FieldKinds, ACopyPointsIntoItselfAndKeepsEverythingElse) {
  SceneObject* copy = world.copy(world.findByPath("#Shot"), {0, 0, 0});
  ASSERT_NE(copy, nullptr);
  // Its template field pointed at the template itself: now at the copy.
  EXPECT_EQ(dumpFields(*copy->findComponent("EveryKind")).dump(), expected("Shot", "Shot"));
  // The copy's own child, not the template's nor the scene's.
  EXPECT_EQ(copy->get<EveryKind>()->other.get(), copy->child("Spark"));
}

}  // namespace
}  // namespace horde::test
