// When a requested destruction takes effect: the object leaves the physics
// steps after the step it was asked in, is still seen by queries and
// lookups until the end of the frame, and what its going asks for goes with
// it; an object deactivated during a contact batch hears and is heard no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace horde::test {
namespace {

using Strings = std::vector<std::string>;

int countOf(const std::string& entry) {
  return static_cast<int>(std::count(journal().begin(), journal().end(), entry));
}

// A killer overlaps the target from the start and destroys it in the first
// step of a frame of three steps. The target's collider sits on its own body,
// or on the body of its parent. After that step it takes part in no step,
// and queries in a step find it no more, yet those outside a step still do
// until the end of the frame.
TEST(Destruction, AnObjectDestroyedInAStepIsOutOfLaterStepsButQueriesSeeItThatFrame) {
  const char* killer =
      R"({"name":"K","position":[-0.35,0],"components":[{"class":"Body","gravityScale":0},)"
      R"({"class":"CircleCollider","radius":0.1,"isTrigger":true},{"class":"Killer"}]})";
  const char* probe = R"({"name":"Probe","position":[0,1],"components":[{"class":"Prober"}]})";
  struct Case {
    const char* name;
    std::string target;
  };
  const Case cases[] = {
      {"on its own body",
       R"({"name":"T","components":[{"class":"Body","gravityScale":0},{"class":"CircleCollider","radius":0.3},)"
       R"({"class":"Target"},{"class":"Recorder","logFrames":true}]})"},
      {"on its parent's body",
       R"({"name":"P","components":[{"class":"Body","gravityScale":0}],"children":[)"
       R"({"name":"T","components":[{"class":"CircleCollider","radius":0.3},{"class":"Target"},)"
       R"({"class":"Recorder","logFrames":true}]}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineWorld w({std::string(R"({"objects":[)") + killer + "," + probe + "," + c.target + "]}"});
    journal().clear();
    w.frames(1, 0.06f);
    EXPECT_EQ(w.get<Killer>("K").kills, 1);
    EXPECT_EQ(countOf("T.step"), 1) << "its step hook ran in the first step only";
    EXPECT_EQ(countOf("T.frame"), 1) << "it is still a live object for the rest of the frame";
    EXPECT_EQ(countOf("Probe.overlap:T"), 1);
    EXPECT_EQ(countOf("Probe.ray:T"), 1);
    EXPECT_EQ(countOf("Probe.step-overlap:T"), 1) << "a query in a later step does not see it";
    EXPECT_EQ(countOf("Probe.step-ray:T"), 1);
    EXPECT_EQ(w.world->findByName("T"), nullptr) << "freed at the end of the frame";
    journal().clear();
    w.frames(1, 0.06f);
    EXPECT_EQ(journal(), Strings{}) << "nothing is found where it was";
  }
}

TEST(Destruction, ADestructionAskedForByAnOnDisableGoesInTheSamePass) {
  EngineWorld w({R"({"objects":[
    {"name":"A","components":[{"class":"Chain","next":"B"}]},
    {"name":"B","components":[{"class":"Chain","next":"C"}]},
    {"name":"C","components":[{"class":"Recorder","logFrames":true}]}]})"});
  w.frames(1);
  w.world->destroy(w.at("A"));
  journal().clear();
  w.frames(1);
  for (const char* gone : {"A", "B", "C"}) EXPECT_EQ(w.world->findByPath(gone), nullptr) << gone;
  w.frames(1);
  EXPECT_EQ(journal(), (Strings{"C.step", "C.frame", "C.disable"}))
      << "no frame after its destruction";
}

TEST(Destruction, AChainOfDestructionsThatNeverEndsWaitsAFrameWithAWarning) {
  EngineWorld w({R"({"objects":[{"name":"Bird","components":[{"class":"Phoenix","egg":"#Egg"}]}],
    "templates":[{"name":"Egg","components":[{"class":"Phoenix","egg":"#Egg"}]}]})"});
  w.world->destroy(w.at("Bird"));
  w.frames(1);
  EXPECT_EQ(w.world->findByPath("Bird"), nullptr);
  ASSERT_EQ(w.world->log().warnings.size(), 1u);
  EXPECT_NE(w.world->log().warnings[0].find("Egg"), std::string::npos)
      << w.world->log().warnings[0];
  EXPECT_EQ(w.world->objects().size(), 1u) << "one egg left for the next frame";
}

// Two objects overlap from the start, so their trigger contacts begin in one
// step. When the first hook deactivates an object of a contact, the contacts
// after it in the batch neither reach that object nor tell others of it.
TEST(Destruction, AnObjectDeactivatedByAnEarlierHookOfTheBatchHearsAndIsHeardNoMore) {
  const std::string shy =
      R"({"class":"Body","gravityScale":0},{"class":"CircleCollider","radius":0.2,"isTrigger":true})";
  struct Case {
    const char* name;
    std::string objects;
  };
  const Case cases[] = {
      // Whichever hears first hides itself: the other must not hear of it.
      {"itself", R"({"name":"X","position":[-0.1,0],"components":[)" + shy +
                     R"(,{"class":"Shy"}]},)"
                     R"({"name":"Y","position":[0.1,0],"components":[)" +
                     shy + R"(,{"class":"Shy"}]})"},
      // Both touch T; whichever hears first hides T: the other must not hear of it.
      {"the other", R"({"name":"X","position":[-0.35,0],"components":[)" + shy +
                        R"(,{"class":"Shy","hideOther":true}]},)"
                        R"({"name":"Y","position":[0.35,0],"components":[)" +
                        shy +
                        R"(,{"class":"Shy","hideOther":true}]},)"
                        R"({"name":"T","components":[{"class":"Body","gravityScale":0},)"
                        R"({"class":"CircleCollider","radius":0.3,"isTrigger":true}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineWorld w({R"({"objects":[)" + c.objects + "]}"});
    w.frames(1);
    EXPECT_EQ(w.get<Shy>("X").heard + w.get<Shy>("Y").heard, 1);
  }
}

}  // namespace
}  // namespace horde::test
