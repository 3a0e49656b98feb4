// The frame loop: hook order, physics steps, forces, time scale, routines,
// deferred destruction and scene switches.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace horde::test {
namespace {

using Strings = std::vector<std::string>;

// Creation and enabling already happen while EngineWorld is constructed, whereas the first-frame
// hook waits for a frame to run. Unused time carries over between frames: 0.01 + 0.01 makes one
// step of 0.02, which runs before the frame hook of the second call.
TEST(Frame, HooksRunInLifecycleOrderAndStepsBeforeFrames) {
  EngineWorld w(
      {R"({"objects":[{"name":"A","components":[{"class":"Recorder","logFrames":true}]}]})"});
  EXPECT_EQ(journal(), (Strings{"A.create", "A.enable"}));
  journal().clear();
  w.frames(1, 0.02f);  // exactly one physics step
  EXPECT_EQ(journal(), (Strings{"A.first", "A.step", "A.frame"}));
  journal().clear();
  w.frames(1, 0.01f);  // half a step: no physics this frame
  w.frames(1, 0.01f);  // the other half: one step
  EXPECT_EQ(journal(), (Strings{"A.frame", "A.step", "A.frame"}));
}

TEST(Frame, ObjectCreatedMidFrameGetsFirstFrameBeforeItsFrameHook) {
  EngineWorld w({R"({"objects":[{"name":"Spawn","components":[{"class":"Ticker","period":0.02}]}],
                    "templates":[{"name":"Late","components":[{"class":"Recorder","logFrames":true}]}]})"});
  // Gets the scene past its own first frame, so the copy below joins a world that is already
  // running.
  w.frames(1);
  journal().clear();
  SceneObject* copy = w.world->copy(w.world->findByPath("#Late"), {0, 0, 0});
  ASSERT_NE(copy, nullptr);
  w.frames(1);
  Strings expected{"Late.create", "Late.enable", "Late.first", "Late.step", "Late.frame"};
  Strings got;
  // Spawn's ticker writes to the same journal, so its entries are filtered out by name prefix.
  for (auto& s : journal())
    if (s.rfind("Late.", 0) == 0) got.push_back(s);
  EXPECT_EQ(got, expected);
}

TEST(Frame, DestroyedObjectStillTakesPartInTheRestOfTheStep) {
  // Two killers overlap one target: both contacts begin in the same step, and
  // the target asked to be destroyed by the first still meets the second.
  EngineWorld w({R"({"objects":[
    {"name":"K1","position":[-0.2,0],"components":[{"class":"Body","gravityScale":0},{"class":"CircleCollider","isTrigger":true},{"class":"Killer"}]},
    {"name":"K2","position":[0.2,0],"components":[{"class":"Body","gravityScale":0},{"class":"CircleCollider","isTrigger":true},{"class":"Killer"}]},
    {"name":"T","components":[{"class":"Body","gravityScale":0},{"class":"CircleCollider","radius":0.3},{"class":"Target"}]}]})"});
  w.frames(1);
  EXPECT_EQ(w.get<Killer>("K1").kills, 1);
  EXPECT_EQ(w.get<Killer>("K2").kills, 1);
  EXPECT_EQ(w.world->findByPath("T"), nullptr) << "gone at the end of the frame";
}

// Pusher adds its force once per frame, while physics runs 50 steps a second. At 50 fps a step
// receives one push, a gain of 1 * 50 * 0.02 = 1; at 100 fps it receives two, a gain of 2.
TEST(Frame, ForcesAccumulatePerFrameSoTwiceTheFramesGiveTwiceThePush) {
  // Speed gained in the second second, once every step gets its frames' pushes.
  auto gainInSecondSecond = [](float fps) {
    EngineWorld w({R"({"objects":[{"name":"P","components":[{"class":"Body","gravityScale":0},
      {"class":"CircleCollider"},{"class":"Pusher","force":1}]}]})"});
    int perSecond = static_cast<int>(fps);
    // The first second is left out of the measurement. Steps run before frame hooks, so the
    // earliest step gets fewer pushes than later ones: none at 50 fps and one instead of two at
    // 100 fps.
    w.frames(perSecond, 1.0f / fps);
    float before = w.get<Body>("P").velocity().x;
    w.frames(perSecond, 1.0f / fps);
    return w.get<Body>("P").velocity().x - before;
  };
  float at50 = gainInSecondSecond(50), at100 = gainInSecondSecond(100);
  EXPECT_NEAR(at50, 1.0f, 0.01f) << "force 1 on mass 1 for one second";
  EXPECT_NEAR(at100 / at50, 2.0f, 0.001f);
}

TEST(Frame, TimeScaleZeroStopsPhysicsAndWaitsButNotFrames) {
  EngineWorld w({R"({"objects":[
    {"name":"Ball","position":[0,5],"components":[{"class":"Body"},{"class":"CircleCollider"}]},
    {"name":"Clock","components":[{"class":"Ticker","period":0.5},{"class":"Recorder","logFrames":true}]}]})"});
  setTimeScale(0);
  journal().clear();
  w.frames(100, 0.02f);
  EXPECT_FLOAT_EQ(w.at("Ball").position().y, 5);
  EXPECT_EQ(w.get<Ticker>("Clock").ticks, 0);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "Clock.frame"), 100);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "Clock.step"), 0);
  // deltaTime() is the scaled time, so it is 0 even though frames of 0.02 were passed in.
  EXPECT_FLOAT_EQ(w.world->deltaTime(), 0);
  setTimeScale(1);
  // The ticker began its wait during the frozen frames, so the full 0.5 is still to come: 25 *
  // 0.02 = 0.5 gives exactly one tick.
  w.frames(25, 0.02f);
  EXPECT_EQ(w.get<Ticker>("Clock").ticks, 1) << "the wait resumes where it stopped";
  EXPECT_LT(w.at("Ball").position().y, 5);
}

TEST(Frame, RoutinesWaitInGameTimeRunSideBySideAndStopWithTheirObject) {
  EngineWorld w({R"({"objects":[
    {"name":"A","components":[{"class":"Ticker","period":1}]},
    {"name":"B","components":[{"class":"Ticker","period":0.5}]}]})"});
  // Routines start in the first-frame hook, so the first of the 51 frames only launches them. The
  // other 50 make one second: one tick for A and two for B.
  w.frames(51, 0.02f);  // one second after the first frame
  EXPECT_EQ(w.get<Ticker>("A").ticks, 1);
  EXPECT_EQ(w.get<Ticker>("B").ticks, 2);
  // A now has two independent routines, each ticking once in the next second, which takes it from
  // 1 to 3. B carries on alone from 2 to 4.
  w.world->callOperation(w.at("A"), "Ticker", "Again", std::nullopt);  // a second chain
  w.frames(50, 0.02f);
  EXPECT_EQ(w.get<Ticker>("A").ticks, 3);
  w.at("B").setActive(false);
  // Two seconds, in which a live routine of B would have added four ticks.
  w.frames(100, 0.02f);
  EXPECT_EQ(w.get<Ticker>("B").ticks, 4) << "stopped when deactivated";
  w.at("B").setActive(true);
  w.frames(50, 0.02f);
  // Ticker starts its routine in onFirstFrame, and that hook does not run a second time after
  // reactivation.
  EXPECT_EQ(w.get<Ticker>("B").ticks, 4) << "a routine does not come back on activation";
  w.world->destroy(w.at("A"));
  w.frames(100, 0.02f);  // no crash, no resumption of the destroyed routines
  EXPECT_EQ(w.world->findByPath("A"), nullptr);
}

TEST(Frame, DelayedDestructionCountsGameTime) {
  EngineWorld w({R"({"objects":[{"name":"A"}]})"});
  w.world->destroy(w.at("A"), 0.1f);
  setTimeScale(0);
  w.frames(20, 0.02f);
  EXPECT_NE(w.world->findByPath("A"), nullptr);
  setTimeScale(1);
  w.frames(4, 0.02f);
  EXPECT_NE(w.world->findByPath("A"), nullptr);
  w.frames(2, 0.02f);
  EXPECT_EQ(w.world->findByPath("A"), nullptr);
}

TEST(Frame, InactiveParentMakesChildrenInactiveAndDisablesTheirBehaviours) {
  EngineWorld w({R"({"objects":[{"name":"P","children":[
    {"name":"C","components":[{"class":"Recorder"}]}]}]})"});
  journal().clear();
  w.at("P").setActive(false);
  EXPECT_FALSE(w.at("P/C").activeInHierarchy());
  // The child's own flag is untouched by its parent, which is why it comes back as soon as the
  // parent does.
  EXPECT_TRUE(w.at("P/C").activeSelf());
  w.at("P").setActive(true);
  // Reactivation repeats the enable hook but not the create hook.
  EXPECT_EQ(journal(), (Strings{"C.disable", "C.enable"}));
  EXPECT_EQ(w.world->findByName("C"), &w.at("P/C"));
}

TEST(Frame, SceneSwitchDisablesEveryOldBehaviourBeforeEnablingAnyNewOne) {
  EngineWorld w(
      {R"({"name":"One","objects":[{"name":"A1","components":[{"class":"Recorder"}]},
                                            {"name":"A2","components":[{"class":"Recorder"}]}]})",
       R"({"name":"Two","objects":[{"name":"B1","components":[{"class":"Recorder"}]}]})"});
  journal().clear();
  w.world->scenes().loadName("Two");
  EXPECT_EQ(w.world->scenes().activeIndex(), 0) << "a load takes effect at the end of the frame";
  w.frames(1);
  EXPECT_EQ(journal(), (Strings{"A1.first", "A2.first", "A1.disable", "A2.disable", "B1.create",
                                "B1.enable"}));
  EXPECT_EQ(w.world->scenes().activeIndex(), 1);
  w.world->scenes().loadIndex(7);  // outside the list: ignored, with a warning
  w.frames(1);
  EXPECT_EQ(w.world->scenes().activeIndex(), 1);
  ASSERT_FALSE(w.world->log().warnings.empty());
  journal().clear();
  w.world->shutdown();
  EXPECT_EQ(journal(), (Strings{"B1.disable"}));
}

TEST(Frame, FocusReachesLiveBehaviours) {
  EngineWorld w({R"({"objects":[{"name":"A","components":[{"class":"Recorder"}]},
                               {"name":"Off","active":false,"components":[{"class":"Recorder"}]}]})"});
  journal().clear();
  w.world->notifyFocus(false);
  // The behaviour on the inactive object hears nothing, and the active one is told even before its
  // first frame has run.
  EXPECT_EQ(journal(), (Strings{"A.blur"}));
}

}  // namespace
}  // namespace horde::test

namespace horde::test {
namespace {

// Box2D updates no contact unless at least one of its bodies is awake and not static. A coin
// without a Body placed on a sleeping player would therefore go unnoticed unless the engine wakes
// the player.
TEST(Frame, AColliderThatAppearsOnARestingBodyIsTouched) {
  EngineWorld w({R"({"objects":[
    {"name":"Floor","position":[0,-1],"components":[{"class":"BoxCollider","size":[10,1]}]},
    {"name":"Player","position":[0,0.2],"components":[{"class":"Body","fixedRotation":true},
      {"class":"BoxCollider","size":[0.5,1]}]}],
   "templates":[{"name":"Coin","components":[{"class":"CircleCollider","isTrigger":true,"radius":0.3},
      {"class":"Target"}]}]})"});
  w.frames(300);  // long enough for the player to fall asleep on the floor
  // The test depends on this: with the player awake, the contact would be found anyway and the
  // test would prove nothing.
  ASSERT_FALSE(w.at("Player").get<Body>()->native()->IsAwake());
  SceneObject* coin = w.world->copy(w.world->findByPath("#Coin"), w.at("Player").position());
  // A handle instead of the raw pointer, so a coin that vanished during the frames shows up as
  // nullptr rather than as a dangling pointer.
  ObjectRef ref(coin);
  w.frames(2);
  ASSERT_NE(ref.get(), nullptr);
  // Exactly one begin over two frames: the contact is neither missed nor reported again while it
  // lasts.
  EXPECT_EQ(ref->get<Target>()->hits, 1);
}

// A scene started while the physics holds a resting body (built beside the
// running one) still wakes what its colliders overlap: the wake query may be
// skipped while a scene starts only because nothing is asleep then.
TEST(Frame, AColliderOfASceneStartedBesideARestingBodyTouchesIt) {
  EngineWorld w({R"({"objects":[
    {"name":"Floor","position":[0,-1],"components":[{"class":"BoxCollider","size":[10,1]}]},
    {"name":"Player","position":[0,0.2],"components":[{"class":"Body","fixedRotation":true},
      {"class":"BoxCollider","size":[0.5,1]}]}]})"});
  w.frames(300);
  ASSERT_FALSE(w.at("Player").get<Body>()->native()->IsAwake());
  loadSceneText(*w.world, R"({"objects":[{"name":"Coin","position":[0,0.2],"components":[
    {"class":"CircleCollider","isTrigger":true,"radius":0.3},{"class":"Target"}]}]})",
                "coin.json");
  w.frames(2);
  EXPECT_EQ(w.at("Coin").get<Target>()->hits, 1);
}

}  // namespace
}  // namespace horde::test

namespace horde::test {
namespace {

// Who hears a contact: a behaviour on either side, on the collider's object
// or on the object whose body the collider is part of. A side whose collider
// is gone hears nothing, and the other side is still asked.
TEST(Frame, AContactIsHeardByEitherSideEvenWhenOneColliderIsGone) {
  EngineWorld w({R"({"objects":[
    {"name":"Loud","components":[{"class":"CircleCollider","isTrigger":true},{"class":"Target"}]},
    {"name":"Quiet","position":[5,0],"components":[{"class":"CircleCollider"}]},
    {"name":"Carrier","position":[10,0],"components":[{"class":"Body","gravityScale":0},
      {"class":"Target"}],
     "children":[{"name":"Part","components":[{"class":"CircleCollider"}]}]}]})"});
  const Collider* loud = w.at("Loud").get<Collider>();
  const Collider* quiet = w.at("Quiet").get<Collider>();
  const Collider* part = w.at("Carrier/Part").get<Collider>();
  ASSERT_TRUE(loud && quiet && part);
  struct Case {
    const Collider* a;
    const Collider* b;
    uint8_t hook;
    bool heard;
  };
  const Case cases[] = {
      {loud, quiet, kHookTriggerBegin, true},       {quiet, loud, kHookTriggerBegin, true},
      {nullptr, loud, kHookTriggerBegin, true},     {loud, nullptr, kHookTriggerBegin, true},
      {nullptr, part, kHookTriggerBegin, true},     {quiet, nullptr, kHookTriggerBegin, false},
      {nullptr, nullptr, kHookTriggerBegin, false}, {quiet, quiet, kHookTriggerBegin, false},
      {loud, quiet, kHookCollisionBegin, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Physics::eitherHears(c.a, c.b, c.hook), c.heard)
        << (c.a ? c.a->object().name() : "gone") << " with "
        << (c.b ? c.b->object().name() : "gone") << ", hook " << int(c.hook);
}

}  // namespace
}  // namespace horde::test
