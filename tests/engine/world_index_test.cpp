// What the world keeps on the side to stay fast gives the same answers as a
// plain walk: the tag index, cached world placements, the routine heap and
// destruction in batches.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace horde::test {
namespace {

using Strings = std::vector<std::string>;

TEST(TagIndex, FirstActiveInObjectOrderAlsoAfterTagsChangeAndObjectsGo) {
  EngineWorld w({R"({"objects":[{"name":"A","tag":"Player"},{"name":"B","tag":"Player"},
    {"name":"C"},{"name":"D","tag":"Player"}],"templates":[{"name":"T","tag":"Player"}]})"});
  World& world = *w.world;
  EXPECT_EQ(world.findByTag("Player"), &w.at("A"));
  w.at("A").setActive(false);
  EXPECT_EQ(world.findByTag("Player"), &w.at("B"));
  w.at("C").setTag("Player");  // re-tagged: takes its place between B and D
  w.at("B").setTag("Ally");
  EXPECT_EQ(world.findByTag("Player"), &w.at("C"));
  EXPECT_EQ(world.findByTag("Ally"), &w.at("B"));
  world.destroy(w.at("C"));
  w.frames(1);
  EXPECT_EQ(world.findByTag("Player"), &w.at("D"));
  world.destroy(w.at("D"));
  w.frames(1);
  EXPECT_EQ(world.findByTag("Player"), nullptr) << "templates are never found";
  w.at("A").setActive(true);
  EXPECT_EQ(world.findByTag("Player"), &w.at("A"));
  SceneObject* copy = world.copy(world.findByPath("#T"), {0, 0, 0});
  w.at("A").setTag("Untagged");
  EXPECT_EQ(world.findByTag("Player"), copy);
}

// The first active object of the tag in object order, by a plain walk.
SceneObject* firstActiveByWalk(World& world, const std::string& tag) {
  for (SceneObject* o : world.objects())
    if (o->tag() == tag && o->activeInHierarchy()) return o;
  return nullptr;
}

TEST(TagIndex, AgreesWithAWalkWhileAncestorsTurnOffAndOnAndObjectsMove) {
  // Four parents with three children each, all tagged "Z" but the parents'
  // first child (the default tag, found by a walk of its own); then a long
  // run of seeded changes: own flags, parents' flags, tags (the default one
  // too), new parents, destruction and copies.
  std::string objects;
  for (int p = 0; p < 4; ++p) {
    std::string kids;
    for (int c = 0; c < 3; ++c)
      kids += std::string(c ? "," : "") + R"({"name":"C)" + std::to_string(c) + R"(")" +
              (c ? R"(,"tag":"Z")" : "") + "}";
    objects += std::string(p ? "," : "") + R"({"name":"P)" + std::to_string(p) +
               R"(","tag":"Z","active":)" + (p % 2 ? "false" : "true") + R"(,"children":[)" + kids +
               "]}";
  }
  EngineWorld w({R"({"objects":[)" + objects +
                 R"(],"templates":[{"name":"T","tag":"Z","children":[{"name":"K","tag":"Z"}]}]})"});
  World& world = *w.world;
  std::mt19937 random(7);
  auto pick = [&]() -> SceneObject& {
    World::ObjectView all = world.objects();
    return *all[random() % all.size()];
  };
  for (int step = 0; step < 400; ++step) {
    SceneObject& o = pick();
    switch (random() % 7) {
      case 0:
      case 1:
        o.setActive(!o.activeSelf());
        break;
      case 2:
        o.setTag(random() % 3 == 0 ? SceneObject::kUntagged : random() % 2 ? "Z" : "Y");
        break;
      case 3: {
        SceneObject& p = pick();
        bool cycle = false;
        for (SceneObject* up = &p; up; up = up->parent()) cycle |= up == &o;
        if (!cycle) o.setParent(random() % 3 ? &p : nullptr, random() % 2 != 0);
        break;
      }
      case 4:
        if (world.objectCount() > 8) world.destroy(o);
        break;
      case 5:
        world.copy(world.findByPath("#T"), {0, 0, 0});
        break;
      default:
        w.frames(1);
        break;
    }
    for (const char* tag : {"Z", "Y", SceneObject::kUntagged})
      ASSERT_EQ(world.findByTag(tag), firstActiveByWalk(world, tag)) << "step " << step;
  }
}

TEST(Placement, DeepChildrenFollowEveryMoveOfAnAncestor) {
  // A chain of 2 000, each child one unit right of its parent, turned and
  // scaled at the root.
  EngineWorld w({R"({"objects":[{"name":"Root"}]})"});
  World& world = *w.world;
  SceneObject* parent = &w.at("Root");
  std::vector<SceneObject*> chain{parent};
  for (int i = 0; i < 2000; ++i) {
    SceneObject& c = world.createObject("N", parent);
    c.setLocalPosition({1, 0, 0});
    chain.push_back(&c);
    parent = &c;
  }
  world.startStaged();
  SceneObject& leaf = *chain.back();
  EXPECT_EQ(leaf.position().x, 2000.0f);
  w.at("Root").setLocalPosition({5, 1, 0});
  EXPECT_EQ(leaf.position().x, 2005.0f);
  EXPECT_EQ(chain[1000]->position().x, 1005.0f);
  EXPECT_EQ(leaf.position().y, 1.0f);
  w.at("Root").setLocalScale({0.5f, 1, 1});
  EXPECT_EQ(leaf.position().x, 5 + 1000.0f);
  EXPECT_EQ(leaf.scale().x, 0.5f);
  chain[1000]->setLocalRotation(90);
  EXPECT_NEAR(leaf.position().y, 1 + 500.0f, 0.05f);
  EXPECT_EQ(leaf.rotation(), 90.0f);
  // Re-parented keeping its world placement, then moved with its new parent.
  Vec3 before = leaf.position();
  leaf.setParent(&w.at("Root"), true);
  EXPECT_NEAR(leaf.position().x, before.x, 1e-3f);
  EXPECT_NEAR(leaf.position().y, before.y, 1e-3f);
  w.at("Root").setLocalPosition({6, 1, 0});
  EXPECT_NEAR(leaf.position().x, before.x + 1, 1e-3f);
}

TEST(Placement, APhysicsBodyMovesTheChildrenOfItsObject) {
  EngineWorld w({R"({"gravity":[0,0],"objects":[{"name":"Ball","components":[
    {"class":"Body","gravityScale":0,"startVelocity":[1,0]},{"class":"CircleCollider"}],
    "children":[{"name":"Hat","position":[0,1]}]}]})"});
  w.frames(10);
  EXPECT_NEAR(w.at("Ball/Hat").position().x, 0.2f, 1e-4f);
  EXPECT_EQ(w.at("Ball/Hat").position().y, 1.0f);
}

TEST(Placement, BodiesNestedInBodiesEachGoTheirOwnWayAndCarryTheSleepingOnes) {
  // A chain 300 deep, each a unit above its parent with a body of its own
  // moving right at 0, 1 or 2 units a second; the last one rests and falls
  // asleep, then rides along with its parent.
  EngineWorld w({R"({"gravity":[0,0],"objects":[]})"});
  World& world = *w.world;
  std::vector<SceneObject*> chain;
  SceneObject* parent = nullptr;
  for (int i = 0; i < 300; ++i) {
    parent = &world.createObject("N" + std::to_string(i), parent);
    parent->setLocalPosition({0, 1, 0});
    Body& body = world.add<Body>(*parent, "Body");
    body.gravityScale = 0;
    body.startVelocity = {i == 299 ? 0.0f : static_cast<float>(i % 3), 0};
    world.add<CircleCollider>(*parent, "CircleCollider").radius = 0.3f;
    chain.push_back(parent);
  }
  world.startStaged();
  w.frames(10);  // 0.2 s
  for (int i = 0; i < 299; ++i) {
    SceneObject& o = *chain[i];
    ASSERT_NEAR(o.position().x, 0.2f * static_cast<float>(i % 3), 1e-4f) << i;
    ASSERT_NEAR(o.position().y, static_cast<float>(i + 1), 1e-3f) << i;
    Vec2 own = o.get<Body>()->position();
    ASSERT_NEAR(own.x, o.position().x, 1e-4f) << i;
  }
  EXPECT_EQ(chain[299]->position().x, 0.0f) << "awake, it keeps to its own body";
  w.frames(40);  // asleep after half a second at rest
  SceneObject& last = *chain[299];
  SceneObject& up = *chain[298];  // moving at 1 unit a second
  float gap = up.position().x - last.position().x;
  w.frames(50);
  EXPECT_FALSE(last.get<Body>()->native()->IsAwake());
  EXPECT_NEAR(up.position().x - last.position().x, gap, 1e-4f) << "carried by its parent";
  EXPECT_GT(last.position().x, 0.9f);
  // Its body is placed where it was carried before the next step.
  EXPECT_NEAR(last.get<Body>()->position().x, last.position().x - 0.02f, 1e-4f);
}

TEST(Placement, AColliderDeepUnderABodyIsAShapeOfThatBody) {
  // The ball's collider sits 40 levels below the body, one unit right of
  // it; a trigger there is touched by the body's object, and the body
  // carries the shape when it moves.
  std::string chain =
      R"({"name":"Leaf","position":[1,0],"components":[{"class":"CircleCollider","radius":0.2}]})";
  for (int i = 39; i >= 0; --i)
    chain = R"({"name":"L)" + std::to_string(i) + R"(","children":[)" + chain + "]}";
  EngineWorld w({R"({"gravity":[0,0],"objects":[
    {"name":"Ball","components":[{"class":"Body","gravityScale":0,"startVelocity":[1,0]},
      {"class":"Recorder"}],"children":[)" +
                 chain + R"(]},
    {"name":"Gate","position":[1.5,0],"components":[{"class":"CircleCollider","radius":0.1,
      "isTrigger":true}]}]})"});
  journal().clear();
  w.frames(20);
  EXPECT_EQ(journal(), (Strings{"Ball.first", "Ball.trigger:Gate"}));
}

TEST(Routines, ManyWakingTogetherResumeInStartOrderAndStopWithTheirObject) {
  std::string objects;
  for (int i = 0; i < 6; ++i)
    objects += std::string(i ? "," : "") + R"({"name":"T)" + std::to_string(i) +
               R"(","components":[{"class":"Ticker","period":)" + (i % 2 ? "0.04" : "0.02") + "}]}";
  EngineWorld w({R"({"objects":[)" + objects + "]}"});
  w.frames(1);  // first frames start the routines
  journal().clear();
  w.frames(2);
  EXPECT_EQ(journal(), (Strings{"T0.tick", "T2.tick", "T4.tick", "T0.tick", "T1.tick", "T2.tick",
                                "T3.tick", "T4.tick", "T5.tick"}));
  w.world->destroy(w.at("T2"));  // ticks once more: it goes at the end of the frame
  w.at("T3").setActive(false);
  w.get<Ticker>("T4").again();  // a second routine, after every other in start order
  journal().clear();
  w.frames(2);
  EXPECT_EQ(journal(), (Strings{"T0.tick", "T2.tick", "T4.tick", "T4.tick", "T0.tick", "T1.tick",
                                "T4.tick", "T5.tick", "T4.tick"}));
}

TEST(Destruction, ManyChildrenOfOneParentGoInOneFrameAndTheRestStayInOrder) {
  std::string children;
  for (int i = 0; i < 10; ++i)
    children += std::string(i ? "," : "") + R"({"name":"C)" + std::to_string(i) + R"("})";
  EngineWorld w({R"({"objects":[{"name":"P","children":[)" + children + "]}]}"});
  SceneObject& p = w.at("P");
  for (int i = 0; i < 10; i += 2) w.world->destroy(w.at("P/C" + std::to_string(i)));
  w.world->destroy(w.at("P/C3"));
  w.frames(1);
  Strings left;
  for (SceneObject* c : p.children()) left.push_back(c->name());
  EXPECT_EQ(left, (Strings{"C1", "C5", "C7", "C9"}));
  EXPECT_EQ(p.child("C4"), nullptr);
  EXPECT_EQ(w.world->objectCount(), 5u);
}

}  // namespace
}  // namespace horde::test
