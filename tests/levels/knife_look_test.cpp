// The knife's strike as the window dresses it in the knife level: a blade of
// its own, not the rifle's round that the level data lends its template.
#include <gtest/gtest.h>

#ifdef HORDE_HAS_FRONTEND

#include <filesystem>
#include <string>

#include "content/dressing.h"
#include "engine/ui.h"
#include "support/game_level.h"

namespace horde::test {
namespace {

constexpr int kKnifeLevel = 11;

// The picture the window shows for `object`: its look's, else its own.
std::string shownPicture(const Dressing& dressing, const SceneObject& object) {
  const Look* look = dressing.lookOf(object, "Knife");
  if (look && !look->picture.empty()) return look->picture;
  const SpriteRenderer* sprite = object.get<SpriteRenderer>();
  return sprite ? sprite->picture.name : "";
}

TEST(KnifeLevel, TheKnifesStrikeIsNotDrawnAsARifleRound) {
  Dressing dressing =
      Dressing::read(std::filesystem::path(HORDE_SOURCE_DATA) / "sprites" / "dressing.json");
  GameLevel g(kKnifeLevel);
  g.press("Knife");
  g.frame();
  g.press("Guns/Fire");
  g.frame();
  std::string knife, shot;
  for (SceneObject* o : g.world().objects()) {
    if (!o->activeInHierarchy()) continue;
    if (o->name() == "Nozh") knife = shownPicture(dressing, *o);
    if (o->name() == "Shot") shot = shownPicture(dressing, *o);
  }
  ASSERT_FALSE(knife.empty()) << "no knife strike";
  ASSERT_FALSE(shot.empty()) << "no rifle shot";
  EXPECT_NE(knife, shot);
}

}  // namespace
}  // namespace horde::test

#endif  // HORDE_HAS_FRONTEND
