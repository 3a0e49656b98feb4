// Handles, templates, queries and button bindings.
#include <gtest/gtest.h>

#include "engine/ui.h"
#include "engine_fixture.h"

namespace horde::test {
namespace {

// Destroying takes effect at the end of the frame, so both handles are checked on either side of
// it: the object is still reachable right after destroy and gone once a frame has run.
TEST(Objects, HandlesTurnEmptyWhenTheTargetIsDestroyed) {
  EngineWorld w({R"({"objects":[{"name":"A","components":[{"class":"Label"}]}]})"});
  // Both handles are taken while A is alive. After the frame below the object itself must not be
  // touched, so from there on the test asks the handles alone.
  ObjectRef ref = w.at("A").ref();
  ComponentRef<Label> label(w.at("A").get<Label>());
  w.world->destroy(w.at("A"));
  EXPECT_NE(ref.get(), nullptr) << "still there until the end of the frame";
  w.frames(1);
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(label.get(), nullptr);
  w.world->createObject("B");  // reuses the slot with a new generation
  w.world->startStaged();
  // B now sits where A was. A handle that remembered only the slot would return B here; the
  // generation stored beside it is what keeps the old handle empty.
  EXPECT_EQ(ref.get(), nullptr);
}

// Holder carries one field of each kind a copy has to treat: references to an object inside the
// template and to one outside it, a component reference, a mixed list and plain numbers.
TEST(Objects, CopyRepointsInsideReferencesKeepsOutsideOnesAndCopiesEveryField) {
  EngineWorld w({R"({"objects":[{"name":"World"}],
    "templates":[{"name":"T","tag":"Zombie","rotation":30,"scale":[2,2],"components":[
      {"class":"Holder","inside":"#T/Part","outside":"World","label":"#T/Part",
       "many":["#T/Part","World"],"count":7,"ratio":0.25}],
      "children":[{"name":"Part","position":[1,0],"components":[{"class":"Label","text":"hi"}]}]}]})"});
  // The position passed here is the one the copy gets, and the template's rotation of 30 is
  // dropped. Its scale of 2 is kept, which the child's placement below relies on.
  SceneObject* c = w.world->copy(w.world->findByPath("#T"), {5, 6, 0});
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->isTemplate());
  EXPECT_EQ(c->tag(), "Zombie");
  EXPECT_EQ(c->position(), (Vec3{5, 6, 0}));
  EXPECT_FLOAT_EQ(c->rotation(), 0) << "copies have the identity rotation";
  EXPECT_EQ(c->parent(), nullptr);
  Holder& h = *c->get<Holder>();
  SceneObject* part = c->child("Part");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(h.inside.get(), part);
  EXPECT_EQ(h.outside.get(), &w.at("World"));
  // The JSON gives this field an object path, and the reference resolves to the Label on that
  // object. In the copy it must be the copied part's Label, not the template's.
  EXPECT_EQ(h.label.get(), part->get<Label>());
  ASSERT_EQ(h.many.size(), 2u);
  EXPECT_EQ(h.many[0].get(), part);
  EXPECT_EQ(h.many[1].get(), &w.at("World"));
  EXPECT_EQ(h.count, 7);
  EXPECT_FLOAT_EQ(h.ratio, 0.25f);
  EXPECT_EQ(part->get<Label>()->text, "hi");
  // The root stands at x 5 with scale 2 and the child has local x 1, so 5 + 1 * 2 = 7.
  EXPECT_FLOAT_EQ(part->position().x, 7) << "child placement scaled by the copy";
  EXPECT_EQ(w.world->findByPath("#T")->get<Holder>()->inside.get(), w.world->findByPath("#T/Part"))
      << "the template itself is untouched";
}

// The list of objects is the world's own: a loop over it that copies and
// destroys objects (the list grows and moves) sees each object there was
// when it began, once, and none of the copies.
TEST(Objects, ALoopOverTheObjectsSeesThoseItBeganWithWhileObjectsComeAndGo) {
  EngineWorld w({R"({"objects":[{"name":"A"},{"name":"B"},{"name":"C"}],
    "templates":[{"name":"T","children":[{"name":"K"}]}]})"});
  World& world = *w.world;
  ObjectRef templ = world.findByPath("#T");
  std::vector<std::string> seen;
  // The view is made before the loop and covers the three objects present now, however far the
  // list grows behind it.
  World::ObjectView view = world.objects();
  for (SceneObject* o : view) {
    seen.push_back(o->name());
    // Copying T brings K along, so each pass adds 400 objects to the list while the view is being
    // walked, enough to make it move.
    for (int i = 0; i < 200; ++i) world.destroy(*world.copy(templ, {0, 0, 0}));
    world.destroy(*o);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(view.size(), 3u) << "the view keeps the objects it was made with";
  // Three originals, plus three passes of 200 copies with two objects each: 3 + 1200 = 1203, all
  // destroyed but not yet removed.
  EXPECT_EQ(world.objects().size(), 3u + 3 * 200 * 2)
      << "destroyed objects stay to the frame's end";
  w.frames(1);
  EXPECT_TRUE(world.objects().empty());
  EXPECT_TRUE(view.empty()) << "a view of a list that shrank ends early";
  // Stepping through the old view must stop at once instead of reaching for three entries that are
  // no longer in the list.
  EXPECT_EQ(view.begin(), view.end());
}

TEST(Objects, CopyUnderAParentKeepsWorldPlacement) {
  EngineWorld w({R"({"objects":[{"name":"Reel","position":[10,0],"scale":[2,2]}],
                    "templates":[{"name":"Item"}]})"});
  // The position given is a world position even though a parent is passed; the local one is worked
  // out from it.
  SceneObject* c = w.world->copyUnder(w.world->findByPath("#Item"), {0, 0, 0}, &w.at("Reel"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->parent(), &w.at("Reel"));
  EXPECT_EQ(c->position(), (Vec3{0, 0, 0}));
  // Reel is at x 10 with scale 2, so world x 0 becomes (0 - 10) / 2 = -5 in its space.
  EXPECT_FLOAT_EQ(c->localPosition().x, -5);
  w.at("Reel").translateLocal({1, 0, 0});
  // Reel has moved to x 11 and the child's local x is still -5, so it follows to 11 - 5 * 2 = 1.
  EXPECT_FLOAT_EQ(c->position().x, 1);
}

TEST(Objects, QueriesFilterByLayerAndBodilessCollidersFollowTheirObject) {
  EngineWorld w({R"({"objects":[
    {"name":"Floor","layer":"Ground","position":[0,-1],"components":[{"class":"BoxCollider","size":[4,1]}]},
    {"name":"Crate","layer":"Default","position":[5,-1],"components":[{"class":"BoxCollider"}]}]})"});
  Physics& p = w.world->physics();
  LayerMask ground = w.world->layers().mask({"Ground"});
  // Floor is 1 high around y -1, so its top is at -0.5. The circle reaches down to -0.55 and just
  // overlaps it.
  EXPECT_EQ(p.overlapCircle({0, -0.45f}, 0.1f, ground)->object().name(), "Floor");
  EXPECT_EQ(p.overlapCircle({5, -1}, 0.1f, ground), nullptr) << "Crate is not on Ground";
  RayHit hit = p.raycast({0, 2}, {0, -1}, 10, ground);
  ASSERT_TRUE(hit);
  // From y 2 down to the top at -0.5 is 2.5, which is why the limit of 2.4 below finds nothing.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_FALSE(p.raycast({0, 2}, {0, -1}, 2.4f, ground)) << "too short";
  EXPECT_EQ(p.raycast({0, -1}, {0, 1}, 10, ground).collider->object().name(), "Floor")
      << "a ray starting inside a collider hits it";
  w.at("Crate").setPosition({0, 5, 0});  // a collider without a body moves with its object
  // Crate is now above Floor on the same vertical line, so the ray from y 10 meets it first. Had
  // its collider stayed at x 5, the ray would have missed it.
  EXPECT_EQ(p.raycast({0, 10}, {0, -1}, 100, w.world->layers().defaultQueryMask())
                .collider->object()
                .name(),
            "Crate");
}

TEST(Objects, ButtonsCallTheirBindingsAndKeysPressThem) {
  EngineWorld w({R"({"objects":[
    {"name":"Log","components":[{"class":"Recorder"}]},
    {"name":"Go","components":[{"class":"Button","keys":["J"],
       "onPress":[{"target":"Log","call":"Recorder.NoteArg","arg":1}],
       "onRelease":[{"target":"Log","call":"Recorder.NoteArg","arg":2}]}]}]})"});
  w.frames(1);
  // Drops what the first frame may have recorded, so the comparison at the end holds the bindings'
  // calls alone.
  journal().clear();
  // Pointer events name a target object and leave the key empty; key events do the reverse, and
  // the button's own key list connects them to it.
  auto queue = [&](InputEvent::Type t, const std::string& target, const std::string& name = "") {
    InputEvent e;
    e.type = t;
    e.target = target;
    e.name = name;
    w.world->input().queue(e);
  };
  queue(InputEvent::Type::Press, "Go");
  queue(InputEvent::Type::Press, "Go");  // a second finger on the same button
  w.frames(1);
  EXPECT_TRUE(w.at("Go").get<Button>()->pressed());
  queue(InputEvent::Type::KeyDown, "", "J");
  queue(InputEvent::Type::KeyDown, "", "J");  // key repeat is not a new press
  w.frames(1);
  EXPECT_TRUE(w.world->input().keyHeld("J"));
  queue(InputEvent::Type::Release, "Go");
  queue(InputEvent::Type::Release, "Go");
  // This ends the third hold. The button counts its holds, two pointers and one key, and stays
  // pressed until the last is gone.
  queue(InputEvent::Type::KeyUp, "", "J");
  queue(InputEvent::Type::Release, "Go");  // nothing held any more: ignored
  w.frames(1);
  EXPECT_FALSE(w.at("Go").get<Button>()->pressed());
  using Strings = std::vector<std::string>;
  // Each hold that begins or ends makes one call: two presses and one key down give three note1,
  // two releases and one key up give three note2. The repeated key and the fourth release add
  // nothing.
  EXPECT_EQ(journal(), (Strings{"Log.note1", "Log.note1", "Log.note1", "Log.note2", "Log.note2",
                                "Log.note2"}));
}

// The limit of 4 counts code points, not bytes: these letters take two bytes each. After three
// letters just one of the last three fits, and backspace removes a whole letter. On an empty field
// backspace does nothing.
TEST(Objects, TextFieldEditsByCodePointWithinItsLimit) {
  EngineWorld w(
      {R"({"objects":[{"name":"F","components":[{"class":"TextField","characterLimit":4}]}]})"});
  TextField& f = *w.at("F").get<TextField>();
  f.insert("пр");
  f.insert("и\xff");  // an invalid byte is dropped
  f.insert("вет");
  EXPECT_EQ(f.text, "прив");
  f.backspace();
  EXPECT_EQ(f.text, "при");
  f.setText("");
  f.backspace();
  EXPECT_EQ(f.text, "");
}

}  // namespace
}  // namespace horde::test

namespace horde::test {
namespace {

// SceneObject works as a call target by itself, with no component of that name on Panel. Panel
// starts inactive and must still be found. An unknown operation is reported by a false result.
TEST(Objects, ButtonsShowHideAndToggleObjectsWithoutABehaviour) {
  EngineWorld w({R"({"objects":[
    {"name":"Panel","active":false},
    {"name":"Open","components":[{"class":"Button","onPress":[{"target":"Panel","call":"SceneObject.Toggle"}]}]}]})"});
  InputEvent press;
  press.type = InputEvent::Type::Press;
  press.target = "Open";
  w.world->input().queue(press);
  w.frames(1);
  EXPECT_TRUE(w.at("Panel").activeSelf());
  w.world->callOperation(w.at("Panel"), "SceneObject", "SetActive", 0);
  EXPECT_FALSE(w.at("Panel").activeSelf());
  EXPECT_FALSE(w.world->callOperation(w.at("Panel"), "SceneObject", "Explode", std::nullopt));
}

}  // namespace
}  // namespace horde::test

namespace horde::test {
namespace {

// An object cannot be put under itself or anything inside it: the tree
// would close into a ring. The move is refused with a warning, the tree
// stays as it was and the world runs on; other moves still happen.
TEST(Objects, AnObjectCannotBecomeAChildOfItselfOrOfItsOwnDescendant) {
  EngineWorld w({R"({"objects":[{"name":"A","children":[{"name":"B","children":[{"name":"C"}]}]},
    {"name":"D"}]})"});
  SceneObject& a = w.at("A");
  SceneObject& b = w.at("A/B");
  SceneObject& c = w.at("A/B/C");
  // The object itself, its child and its grandchild: the check has to follow the whole chain of
  // parents, not just compare with the nearest one.
  for (SceneObject* parent : {&a, &b, &c}) {
    // Counted before each attempt, so that a refusal is seen to add exactly one warning.
    size_t warnings = w.world->log().warnings.size();
    EXPECT_FALSE(a.setParent(parent, true)) << parent->path();
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(w.world->log().warnings.size(), warnings + 1) << parent->path();
  }
  EXPECT_NE(w.world->log().warnings.back().find("\"A\" cannot be put under \"A/B/C\""),
            std::string::npos)
      << w.world->log().warnings.back();
  // The same refusal with the other value of the flag, starting from the middle of the tree.
  EXPECT_FALSE(b.setParent(&c, false));
  EXPECT_EQ(c.parent(), &b);
  EXPECT_EQ(b.children().size(), 1u);
  EXPECT_EQ(w.world->findByPath("A/B/C"), &c);
  // Running frames shows that walking the tree still comes to an end after the refusals.
  w.frames(2);

  // With C moved under D, the same move of A under C no longer closes a ring. What is forbidden
  // depends on the tree at the time of the call.
  EXPECT_TRUE(c.setParent(&w.at("D"), true));
  EXPECT_TRUE(a.setParent(&c, false)) << "C is no longer inside A";
  EXPECT_EQ(w.world->findByPath("D/C/A/B"), &b);
  w.frames(2);
}

}  // namespace
}  // namespace horde::test
