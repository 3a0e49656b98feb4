// Values a scene may not hold: physics numbers outside their range, numbers
// no float holds, objects nested without end. Each is refused with the file,
// the place (with the object's name) and what was expected, and nothing of
// the scene starts. Before these checks, the physics rows aborted the game
// inside Box2D, and the reader followed a deep scene as far down as the
// stack would go.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../engine/engine_fixture.h"
#include "content/scene_reader.h"

namespace horde::test {
namespace {

// Loads `text` into a fresh world; the SceneError it must raise, or a failure.
std::string refusal(const std::string& text) {
  resetProcessState();
  journal().clear();
  auto prefs = makeMemoryPrefStore();
  World world(*prefs, engineTestRegistry());
  try {
    loadSceneText(world, text, "level.json");
  } catch (const SceneError& e) {
    EXPECT_EQ(e.file(), "level.json");
    EXPECT_TRUE(world.objects().empty()) << "objects of a refused scene stayed";
    EXPECT_TRUE(journal().empty()) << "a hook of a refused scene ran";
    return e.what();
  }
  ADD_FAILURE() << "accepted: " << text.substr(0, 200);
  return "";
}

// A zombie with a body and a box, one component given `fields`.
std::string zombie(const std::string& component, const std::string& fields) {
  std::string body = component == "Body" ? fields : "";
  std::string box = component == "BoxCollider" ? fields : "";
  std::string circle = component == "CircleCollider" ? fields : "";
  return R"({"objects":[{"name":"Ground"},{"name":"Zombie","components":[)"
         R"({"class":"Recorder"},{"class":"Body")" +
         body + R"(},{"class":"BoxCollider")" + box + R"(},{"class":"CircleCollider")" + circle +
         "}]}]}";
}

struct BadValue {
  const char* name;
  const char* component;
  const char* fields;
  const char* message;  // what follows "level.json: "
};
void PrintTo(const BadValue& c, std::ostream* os) { *os << c.name; }

class PhysicsValuesOutOfRange : public ::testing::TestWithParam<BadValue> {};

TEST_P(PhysicsValuesOutOfRange, AreRefusedWithPathAndRange) {
  const BadValue& c = GetParam();
  std::string what = refusal(zombie(c.component, c.fields));
  EXPECT_EQ(what, std::string("level.json: ") + c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PhysicsValuesOutOfRange,
    ::testing::Values(BadValue{"NegativeDrag", "Body", R"(,"linearDrag":-1)",
                               R"(/objects/1 ("Zombie")/components/1/linearDrag: )"
                               "expected a number from 0 to 1e+06, got -1"},
                      BadValue{"VelocityBeyondFloat", "Body", R"(,"startVelocity":[0,1e39])",
                               R"(/objects/1 ("Zombie")/components/1/startVelocity/1: )"
                               "expected a number from -1e+06 to 1e+06, got 1e+39"},
                      BadValue{"HugeBoxSize", "BoxCollider", R"(,"size":[3e38,1])",
                               R"(/objects/1 ("Zombie")/components/2/size/0: )"
                               "expected a number from 0 to 1e+06, got 3e+38"},
                      BadValue{"OffsetOfTwoToThe31", "BoxCollider", R"(,"offset":[2147483648,0])",
                               R"(/objects/1 ("Zombie")/components/2/offset/0: )"
                               "expected a number from -1000 to 1000, got 2147483648"},
                      BadValue{"HugeRadius", "CircleCollider", R"(,"radius":3e38)",
                               R"(/objects/1 ("Zombie")/components/3/radius: )"
                               "expected a number from 0 to 1e+06, got 3e+38"},
                      BadValue{"NegativeMass", "Body", R"(,"mass":-2)",
                               R"(/objects/1 ("Zombie")/components/1/mass: )"
                               "expected a number from 0 to 1e+06, got -2"}),
    ::testing::PrintToStringParamName());

TEST(PhysicsValues, TheEdgesOfEveryRangeLoadAndStep) {
  EngineWorld w({R"({"gravity":[0,-1000000],"objects":[{"name":"Zombie","components":[
      {"class":"Body","linearDrag":0,"mass":1000000,"gravityScale":-1000000,
       "startVelocity":[1000000,-1000000]},
      {"class":"BoxCollider","size":[0,1000000],"offset":[-1000,1000]},
      {"class":"CircleCollider","radius":0,"offset":[0,0]}]}]})"});
  w.frames(5);
  Body& body = w.get<Body>("Zombie");
  EXPECT_TRUE(std::isfinite(body.position().x) && std::isfinite(body.position().y));
}

// A shape of no size far from its body left Box2D a body without inertia,
// which it aborted on, at offsets from 10 on.
TEST(PhysicsValues, ShapesOfNoSizeFarFromTheirBodyLoadAndStep) {
  for (const char* offset : {"[1000,1000]", "[-1000,0]", "[10,10]", "[0,300]", "[3,-3]"}) {
    SCOPED_TRACE(offset);
    for (const char* shape :
         {R"("class":"BoxCollider","size":[0,0])", R"("class":"CircleCollider","radius":0)"}) {
      EngineWorld w(
          {std::string(R"({"objects":[{"name":"Zombie","components":[{"class":"Body"},{)") + shape +
           R"(,"offset":)" + offset + "}]}]}"});
      w.frames(3);
      EXPECT_GT(w.get<Body>("Zombie").actualMass(), 0);
    }
  }
}

TEST(SceneValues, ANumberNoFloatHoldsIsRefusedInEveryFloatField) {
  // Fields without a range of their own, and object placement.
  EXPECT_EQ(refusal(R"({"objects":[{"name":"A","components":[{"class":"Pusher","force":1e39}]}]})"),
            R"(level.json: /objects/0 ("A")/components/0/force: )"
            "expected a finite number within float range, got the number 1e+39");
  EXPECT_EQ(refusal(R"({"objects":[{"name":"A","position":[0,-4e38]}]})"),
            R"(level.json: /objects/0 ("A")/position/1: )"
            "expected a finite number within float range, got the number -4e+38");
  EXPECT_NE(refusal(R"({"gravity":[0,-2e6],"objects":[]})")
                .find("/gravity/1: expected a number from -1e+06 to 1e+06"),
            std::string::npos);
}

// A class of this test's own with a ranged whole number.
class Lives : public Behaviour {
 public:
  int32_t lives = 3;
  std::string title;
};

TEST(SceneValues, RangesAreDeclaredWithTheFieldAndHoldForWholeNumbers) {
  ClassRegistry reg;
  reg.add<Lives>("Lives").field("lives", &Lives::lives).range(0, 9);
  EXPECT_THROW(reg.add<Lives>("Titled").field("title", &Lives::title).range(0, 1),
               std::logic_error);
  auto prefs = makeMemoryPrefStore();
  World world(*prefs, reg);
  try {
    loadSceneText(world,
                  R"({"objects":[{"name":"Cat","components":[{"class":"Lives","lives":10}]}]})",
                  "cat.json");
    FAIL() << "ten lives accepted";
  } catch (const SceneError& e) {
    EXPECT_STREQ(e.what(),
                 R"(cat.json: /objects/0 ("Cat")/components/0/lives: expected a number from 0 )"
                 "to 9, got 10");
  }
  loadSceneText(world,
                R"({"objects":[{"name":"Cat","components":[{"class":"Lives","lives":9}]}]})");
  EXPECT_EQ(world.findByName("Cat")->get<Lives>()->lives, 9);
}

// `depth` objects, each the only child of the one before.
std::string nested(int depth) {
  std::string text = R"({"objects":[)";
  for (int i = 0; i < depth; ++i) text += R"({"name":"N)" + std::to_string(i) + R"(","children":[)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

TEST(SceneValues, NestingIsBoundedWithAClearError) {
  std::string what = refusal(nested(10000));
  EXPECT_NE(what.find(R"(/children/0 ("N99")/children: objects nest deeper than 100 levels)"),
            std::string::npos)
      << what.substr(0, 200);
  EXPECT_EQ(what.rfind(R"(level.json: /objects/0 ("N0")/children/0 ("N1")/)", 0), 0u);

  EngineWorld deepest({nested(100)});
  EXPECT_NE(deepest.world->findByName("N99"), nullptr);
}

}  // namespace
}  // namespace horde::test

namespace horde::test {
namespace {

// A document built by a program (a tool, the fuzzer) may carry text the JSON
// reader would have refused; such text once reached the world and made the
// dump throw. It is refused where it is read, with its place.
TEST(SceneValues, TextThatIsNotUtf8IsRefusedWhereItIsRead) {
  struct Case {
    const char* name;
    std::string text;
    const char* problem;  // empty: accepted
  };
  const Case cases[] = {
      {"Overlong", "a\xC0\xAF", "an overlong form"},
      {"OverlongOfThree", "\xE0\x80\xAF", "an overlong form"},
      {"Surrogate", "\xED\xA0\x80", "a surrogate"},
      {"AboveTheLastCodePoint", "\xF4\x90\x80\x80", "above U+10FFFF"},
      {"CutShort", "ab\xD0", "cut short"},
      {"StrayContinuation", "\x80", "no character starts with"},
      {"Cyrillic", "Зомби", ""},
      {"LastCodePoint", "\xF4\x8F\xBF\xBF", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetProcessState();
    auto prefs = makeMemoryPrefStore();
    World world(*prefs, engineTestRegistry());
    nlohmann::json doc = {
        {"objects", {{{"name", "A"}, {"components", {{{"class", "Label"}, {"text", c.text}}}}}}}};
    SceneDocument scene{"level.json", JsonTree(doc), {}};
    if (!*c.problem) {
      EXPECT_NO_THROW(buildScene(scene, world));
      continue;
    }
    try {
      buildScene(scene, world);
      ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
      EXPECT_EQ(e.path(), "/objects/0 (\"A\")/components/0/text");
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace horde::test
