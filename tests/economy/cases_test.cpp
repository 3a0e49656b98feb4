// The loot-case reel: tiers, filling, slowing to a stop on the item under
// the marker, the tick per gap, and the Bonus reward and price buttons.
#include "game/economy/cases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/ui.h"
#include "event_log.h"
#include "support/test_world.h"

namespace horde::test {
namespace {

// Builds small JSON worlds around the Cases and Bonus components, steps them by frames and reads
// back the reel's speed, the drop panel, the sound log and the raised events. One group sets the
// speed by hand over a single item, which is switched on and off to stand for an item or a gap.
// Another group fills a real reel through Cases.caseButton and predicts its contents by replaying
// the world's random seed. The order of these tags is the tier number, so the scene builders and
// the replay both depend on it.
const char* const kTags[] = {"Black", "Blue", "Purple", "Red", "Yellow", "Knife"};

// The pairs hold the last draw of a tier and the first of the next, so a limit moved by one fails:
// 870 is still tier 1, 871 is tier 2. 0 and 999 are the ends of the range the reel draws from.
TEST(CaseTier, BoundariesOfTheSixTiers) {
  const std::pair<int, int> cases[] = {{0, 0},   {600, 0}, {601, 1}, {870, 1}, {871, 2}, {930, 2},
                                       {931, 3}, {985, 3}, {986, 4}, {995, 4}, {996, 5}, {999, 5}};
  for (auto [r, tier] : cases) EXPECT_EQ(caseTier(r), tier) << "r = " << r;
}

// The drop panel with the picture and one object per drop kind.
std::string dropObjects() {
  // The panel and the kind objects start inactive, so a plain find gives nullptr until the reel
  // shows them. The kind objects are siblings of Drop, not children, so hiding the panel leaves
  // them as they were. The result is a bare list for splicing into an objects array.
  std::string s = R"({"name": "Drop", "active": false, "children": [
      {"name": "Picture", "components": [{"class": "Image"}]}]})";
  for (const char* tag : kTags)
    s += R"(, {"name": ")" + std::string(tag) + R"(Drop", "active": false})";
  return s;
}

std::string dropFields() {
  std::string s = R"("dropPan": "Drop", "finalDrop": "Drop/Picture")";
  for (const char* tag : kTags) {
    std::string field(tag);
    // The component's field is the tag with a small first letter, while the object keeps the
    // capital: "black" refers to BlackDrop.
    field[0] = static_cast<char>(std::tolower(field[0]));
    s += R"(, ")" + field + R"(": ")" + tag + R"(Drop")";
  }
  return s;
}

// A fixed item that the marker may see, and a reel run by hand.
std::string markerScene(const std::string& itemTag, float scrollSpeed,
                        const std::string& extra = "") {
  // Case has no reel object and starts with openCase set, so the speed runs down from the given
  // value without a call to caseButton. Under is inactive at first, which makes the marker see a
  // gap until a test switches it on.
  return R"({"objects": [
    {"name": "Under", "tag": ")" +
         itemTag + R"(", "active": false, "components": [
      {"class": "BoxCollider"}, {"class": "Image", "picture": "ruby"}]},
    )" + dropObjects() +
         R"(,
    {"name": "Case", "components": [
      {"class": "AudioSource"},
      {"class": "Cases", "openCase": true, "scrollSpeed": )" +
         std::to_string(scrollSpeed) + ", " + dropFields() + R"(, "ac": ["tick"]}]})" + extra +
         "]}";
}

// The item under the marker starts inactive, so it is looked up among all.
SceneObject& under(TestWorld& t) { return *t.world().findByPath("Under", false); }

constexpr float kDt = 1.0f / 64;  // exact in binary, like the steps below
// 3/64 = 0.046875 is exact in binary and also fits the six decimals std::to_string writes into the
// scene. That is why speeds can be compared with EXPECT_EQ.
constexpr float kStep = 3 * kDt;  // fresh deceleration 3 per second

// Looks the component up at each call, so after a scene reload it gives the new one.
Cases& reel(TestWorld& t) { return t.as<Cases>("Case", "Cases"); }

// The speed goes from -2 steps to -1 in the first frame and to 0 in the second, where the item
// under the marker is shown as the drop.
TEST(CaseReel, StopsAndShowsTheDropInTheFrameTheSpeedReachesZero) {
  TestWorld t({markerScene("Red", -2 * kStep)});
  t.start();
  under(t).setActive(true);
  t.frame(kDt);
  EXPECT_EQ(reel(t).scrollSpeed, -kStep);
  EXPECT_EQ(t.find("Drop"), nullptr);
  t.frame(kDt);
  ASSERT_NE(t.find("Drop"), nullptr);
  EXPECT_EQ(t.get<Image>("Drop/Picture").picture.name, "ruby");
  EXPECT_NE(t.find("RedDrop"), nullptr);
  EXPECT_EQ(reel(t).scrollSpeed, -kStep);  // the push that keeps it creeping
  // The next frame brings it back to 0 and the stop is handled again.
  t.object("Drop").setActive(false);
  t.frame(kDt);
  EXPECT_NE(t.find("Drop"), nullptr);
  EXPECT_TRUE(reel(t).openCase);
}

// Matching is exact and case-sensitive: "black" and "Untagged" still open the panel with the
// picture, but show no kind object. A starting speed of 0 is handled as a stop in the first frame.
TEST(CaseReel, TheItemsTagChoosesTheDropObject) {
  std::vector<std::string> tags(std::begin(kTags), std::end(kTags));
  tags.push_back("Untagged");
  tags.push_back("black");
  for (const std::string& tag : tags) {
    SCOPED_TRACE(tag);
    TestWorld t({markerScene(tag, 0)});
    t.start();
    under(t).setActive(true);
    t.frame(kDt);
    EXPECT_NE(t.find("Drop"), nullptr);
    EXPECT_EQ(t.get<Image>("Drop/Picture").picture.name, "ruby");
    for (const char* kind : kTags)
      EXPECT_EQ(t.find(std::string(kind) + "Drop") != nullptr, tag == kind) << kind;
  }
}

// The speed is 0 after one frame. The other four show that without an item there is no push, so it
// stays at 0 instead of going back to -kStep.
TEST(CaseReel, StoppingInAGapShowsNoDrop) {
  TestWorld t({markerScene("Red", -kStep)});
  t.start();
  t.frames(5, kDt);
  EXPECT_EQ(reel(t).scrollSpeed, 0);
  EXPECT_EQ(t.find("Drop"), nullptr);
}

// The log holds the sounds of the whole world, so both clip and source object are checked.
int ticks(TestWorld& t) {
  int n = 0;
  for (const auto& s : t.world().log().sounds)
    if (s.clip == "tick" && s.object == "Case") ++n;
  return n;
}

// Ten frames in one gap give a single tick, and an item must pass before the next gap can tick. At
// -20 the 23 frames take off only about 1.1 of speed, so no stop interferes.
TEST(CaseReel, TicksOncePerGap) {
  TestWorld t({markerScene("Red", -20)});
  t.start();
  t.frames(10, kDt);
  EXPECT_EQ(ticks(t), 1);
  under(t).setActive(true);  // an item passes the marker
  t.frames(3, kDt);
  EXPECT_EQ(ticks(t), 1);
  under(t).setActive(false);
  t.frames(10, kDt);
  EXPECT_EQ(ticks(t), 2);
}

// Six item templates on a reel that lays its items out in a row.
std::string reelScene(int templates = 6, bool pictures = true) {
  // Boxes 1.8 wide laid 2 apart leave gaps of 0.2. A smaller template count leaves out the higher
  // tiers: 2 keeps just Black and Blue.
  std::string items, drops, images;
  for (int k = 0; k < templates; ++k) {
    std::string name = "#Item" + std::to_string(k);
    items +=
        std::string(k ? ", " : "") + R"({"name": "Item)" + std::to_string(k) + R"(", "tag": ")" +
        kTags[k] +
        R"(", "components": [{"class": "BoxCollider", "size": [1.8, 1]}, {"class": "Image"}]})";
    drops += std::string(k ? ", " : "") + "\"" + name + "\"";
    images += std::string(k ? ", " : "") + "\"" + name + "\"";
  }
  // The lists go by tier, not by matching colour names: Black, tier 0, takes its pictures from
  // blueW, and Blue, tier 1, from purpleW.
  std::string lists =
      pictures ? R"("blueW": ["b0", "b1"], "purpleW": ["p0"], "pinkW": ["k0", "k1", "k2"],
      "redW": ["r0"], "yellowW": ["y0"], "knifeW": ["n0"])"
               : R"("purpleW": ["p0"])";
  return R"({"templates": [)" + items + R"(], "objects": [
    {"name": "Pictures", "components": [{"class": "SpriteCases", )" +
         lists + R"(}]},
    {"name": "Reel", "components": [
      {"class": "RowLayout", "step": [2, 0]}, {"class": "ScrollCases", "cs": "Case"}]},
    )" + dropObjects() +
         R"(,
    {"name": "Case", "components": [
      {"class": "AudioSource"},
      {"class": "Cases", "drops": [)" +
         drops + R"(], "sp": "Reel", "ws": ["Pictures"],
       "dropPictures": [)" +
         images + "], " + dropFields() + R"(, "ac": ["tick"]}]}]})";
}

// The draws of one filling, replayed on a generator with the world's seed.
struct Draw {
  int tier;
  int picture;  // -1: no picture drawn
};
// Must draw in the same order as the reel: a tier, then a picture from the same generator. An
// empty list takes no draw; drawing there anyway would shift all later values.
std::vector<Draw> replayFill(uint64_t seed, const std::vector<int>& listSizes) {
  Random random(seed);
  std::vector<Draw> draws;
  for (int i = 0; i < Cases::kItems; ++i) {
    Draw d{caseTier(random.rangeInt(0, 1000)), -1};
    int size = listSizes[static_cast<size_t>(d.tier)];
    if (size > 0) d.picture = random.rangeInt(0, size);
    draws.push_back(d);
  }
  return draws;
}

TEST(CaseReel, FillsFortyItemsByTierWithTheirPictures) {
  TestWorld t({reelScene()}, 7);
  t.start();
  t.callNow("Case", "Cases.caseButton", 3);
  // The sizes are the picture list lengths in reelScene, by tier.
  const std::vector<Draw> draws = replayFill(7, {2, 1, 3, 1, 1, 1});
  const char* const lists[6][3] = {{"b0", "b1"}, {"p0"}, {"k0", "k1", "k2"},
                                   {"r0"},       {"y0"}, {"n0"}};
  const auto& items = t.object("Reel").children();
  ASSERT_EQ(items.size(), 40u);
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    const Draw& d = draws[i];
    // Tier and position are joined without a separator: tier 2 at index 13 is Item213.
    EXPECT_EQ(items[i]->name(), "Item" + std::to_string(d.tier) + std::to_string(i));
    EXPECT_EQ(items[i]->tag(), kTags[d.tier]);
    EXPECT_EQ(items[i]->get<Image>()->picture.name, lists[d.tier][d.picture]);
    EXPECT_EQ(items[i]->localScale().z, 0);
    EXPECT_EQ(items[i]->localPosition().x, 2.0f * static_cast<float>(i));  // the row layout
  }
  const float v = reel(t).velocity;
  EXPECT_GE(v, 3.0f);
  EXPECT_LE(v, 3.5f);
  EXPECT_TRUE(reel(t).openCase);
}

// A tier without a template adds no item; one without pictures keeps the
// picture its template has. Neither stops the filling.
TEST(CaseReel, MissingTemplatesAndEmptyPictureListsSkipTheirStep) {
  TestWorld t({reelScene(2, false)}, 11);
  t.start();
  t.callNow("Case", "Cases.caseButton", 0);
  const std::vector<Draw> draws = replayFill(11, {0, 1, 0, 0, 0, 0});
  size_t expected = 0;
  // Only tiers 0 and 1 have a template here, so higher draws use up a place without adding an
  // item.
  for (const Draw& d : draws) expected += d.tier < 2 ? 1 : 0;
  const auto& items = t.object("Reel").children();
  ASSERT_EQ(items.size(), expected);
  for (SceneObject* item : items)
    EXPECT_EQ(item->get<Image>()->picture.name, item->tag() == "Blue" ? "p0" : "");
  EXPECT_TRUE(reel(t).openCase);
}

TEST(CaseReel, EmptyReelOpensWithoutItems) {
  TestWorld t({R"({"objects": [{"name": "Case", "components": [{"class": "Cases"}]}]})"});
  t.start();
  t.callNow("Case", "Cases.caseButton", 0);
  t.frames(10);
  EXPECT_TRUE(reel(t).openCase);
}

// The reel starts at 20 units a second and loses v each second, so it stops after 20 / v seconds
// and 200 / v units. For v = 3 that is about 6.7 seconds and 67 units. The seed matters: another
// one may stop in a gap.
TEST(CaseReel, RunsSlowsDownAndStopsOnADrop) {
  TestWorld t({reelScene()}, 5);
  t.start();
  t.callNow("Case", "Cases.caseButton", 0);
  const float v = reel(t).velocity;
  // A quarter of a second before the stop the reel still moves at about v / 4, so no drop may show
  // yet.
  t.seconds(20 / v - 0.25f);
  EXPECT_EQ(t.find("Drop"), nullptr);
  EXPECT_LT(reel(t).scrollSpeed, 0);
  t.seconds(1);
  ASSERT_NE(t.find("Drop"), nullptr) << "the reel stopped in a gap with this seed";
  // About 200 / velocity units travelled.
  EXPECT_NEAR(t.object("Reel").position().x, -200 / v, 1.0f);
  // The drop is the item under the marker, and its kind's object is shown.
  SceneObject* under = nullptr;
  // The marker is at x = 0 and half a 1.8 box is 0.9.
  for (SceneObject* item : t.object("Reel").children())
    if (std::fabs(item->position().x) <= 0.9f) under = item;
  ASSERT_NE(under, nullptr);
  EXPECT_EQ(t.get<Image>("Drop/Picture").picture, under->get<Image>()->picture);
  for (const char* kind : kTags)
    EXPECT_EQ(t.find(std::string(kind) + "Drop") != nullptr, under->tag() == kind) << kind;
  // At least 57 units with items 2 apart is some 28 gaps. The limit is lower because a fast frame
  // can step over a gap of 0.2.
  EXPECT_GT(ticks(t), 20);
}

TEST(CaseRewards, ButtonsRaiseTheirAmounts) {
  TestWorld t({R"({"objects": [{"name": "Rewards", "components": [{"class": "Bonus"}]}]})"});
  t.start();
  const std::pair<const char*, Raised> cases[] = {
      {"Black", {{"coins", 10}}},     {"Blue", {{"coins", 30}}},
      {"Purple", {{"coins", 80}}},    {"Red", {{"coins", 190}}},
      {"Yellow", {{"coins", 500}}},   {"Knife", {{"ker", 1}}},
      {"Price", {{"diamonds", -10}}}, {"TestersDiamonds", {{"diamonds", 500}}},
  };
  for (const auto& [op, raised] : cases) {
    // A fresh log for each button keeps earlier events out of the comparison, which covers the
    // whole list and so also catches an extra event.
    EventLog log;
    t.callNow("Rewards", std::string("Bonus.") + op);
    EXPECT_EQ(log.raised, raised) << op;
  }
}

TEST(CaseRewards, PriceTakesTenEvenBelowZero) {
  TestWorld t({R"({"objects": [
    {"name": "Gems", "components": [{"class": "Label"}, {"class": "DiamondDisplay"}]},
    {"name": "Rewards", "components": [{"class": "Bonus"}]}]})"});
  // Written before the start, so that the display begins with 5. Taking 10 then gives -5, with no
  // stop at zero.
  t.prefs().writeInt("diamonds", 5);
  t.start();
  t.callNow("Rewards", "Bonus.Price");
  EXPECT_EQ(t.label("Gems"), "-5");
  // The stored value is read after shutdown, so this also checks that the negative total is saved.
  t.world().shutdown();
  EXPECT_EQ(t.prefs().readInt("diamonds"), -5);
}

// The reel is in scene 1 behind an empty scene 0, so a restart that loaded the first scene would
// be noticed.
TEST(CaseRewards, RestartReloadsTheActiveSceneWithAFreshReel) {
  const std::string bonus = R"(, {"name": "Rewards", "components": [{"class": "Bonus"}]})";
  TestWorld t({R"({"objects": []})", markerScene("Red", -20, bonus)});
  t.start(1);
  t.frames(30, kDt);
  // -20 + 30 * 0.046875 = -18.59375, which proves the old reel had moved before the restart sets
  // it back to -20.
  EXPECT_EQ(reel(t).scrollSpeed, -20 + 30 * kStep);
  const size_t loads = t.world().log().loads.size();
  t.callNow("Rewards", "Bonus.Restart");
  t.frame(kDt);
  EXPECT_EQ(t.world().scenes().activeIndex(), 1);
  ASSERT_EQ(t.world().log().loads.size(), loads + 1);
  EXPECT_EQ(t.world().log().loads.back().index, 1);
  EXPECT_EQ(reel(t).scrollSpeed, -20);  // the new scene has not run a frame yet
}

}  // namespace
}  // namespace horde::test
