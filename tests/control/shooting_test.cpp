// Firing through button operations: one projectile per press at the muzzle,
// with the identity rotation, and a plain play of the shot sound.
#include <gtest/gtest.h>

#include <string>

#include "support/test_world.h"

namespace horde::test {
namespace {

// Fires through the shooting operations and checks the projectiles and the sound log. level writes
// a scene for either class, with a button wired to its Shot operation and, if asked, an audio
// source on the player. Player, muzzle and template all have rotations other than zero, so a
// projectile at rotation 0 cannot have taken its angle from one of them. Presses are checked after
// a frame, direct calls at once.
std::string level(const std::string& cls, bool withSound = true) {
  return R"({"name":"Level","objects":[)"
         R"({"name":"Player","rotation":30,"components":[)" +
         std::string(withSound ? R"({"class":"AudioSource","clip":"shot"},)" : "") +
         R"({"class":")" + cls +
         R"(","shot":"#Bullet","startPos":"Player/Muzzle"}],)"
         R"("children":[{"name":"Muzzle","position":[1,0.5],"rotation":45}]},)"
         R"({"name":"Fire","components":[{"class":"Button","onPress":[)"
         R"({"target":"Player","call":")" +
         cls + R"(.Shot"}]}]}],"templates":[{"name":"Bullet","rotation":10}]})";
}

TEST(Shooting, TwoPressesInOneFrameMakeTwoProjectilesAndRestartOneSound) {
  for (const char* cls : {"Shooting", "ShootingPhone"}) {
    SCOPED_TRACE(cls);
    TestWorld t({level(cls)});
    t.start();
    t.frame();
    // Read from the running world, so the check holds whatever the turned player makes of the
    // child's offset [1,0.5].
    Vec3 muzzle = t.object("Player/Muzzle").position();
    t.press("Fire");
    t.press("Fire");
    t.frame();
    // The template is named Bullet too, so exactly 2 also means that it is not counted among the
    // world's objects.
    EXPECT_EQ(t.count("Bullet"), 2);
    for (SceneObject* o : t.world().objects()) {
      if (o->name() != "Bullet") continue;
      EXPECT_EQ(o->position(), muzzle);
      EXPECT_EQ(o->rotation(), 0);  // whatever the muzzle's or the template's
      // Without a parent, a projectile does not follow the player that fired it.
      EXPECT_EQ(o->parent(), nullptr);
    }
    const auto& sounds = t.world().log().sounds;
    ASSERT_EQ(sounds.size(), 2u);
    for (const auto& s : sounds) {
      EXPECT_EQ(s.object, "Player");
      EXPECT_EQ(s.clip, "shot");
      EXPECT_FALSE(s.layered);  // the same source restarted, not a second voice
    }
  }
}

TEST(Shooting, TheKnifeIsSilentAndFollowsTheMovedMuzzle) {
  TestWorld t({level("ShootingPhone")});
  t.start();
  t.frame();
  t.callNow("Player", "ShootingPhone.ShotKnife");
  // Moved between two calls with no frame in between, so the second projectile is right only if
  // the muzzle's position is read at each shot.
  t.object("Player/Muzzle").setPosition({-3, 2, 0});
  t.callNow("Player", "ShootingPhone.ShotKnife");
  EXPECT_EQ(t.count("Bullet"), 2);
  // This level does have an audio source, so the silence comes from ShotKnife itself.
  EXPECT_TRUE(t.world().log().sounds.empty());
  int atOld = 0, atNew = 0;
  for (SceneObject* o : t.world().objects()) {
    if (o->name() != "Bullet") continue;
    if (o->position() == Vec3{-3, 2, 0})
      ++atNew;
    else
      ++atOld;
  }
  EXPECT_EQ(atOld, 1);
  EXPECT_EQ(atNew, 1);
}

TEST(Shooting, WithoutAnAudioSourceStillFires) {
  TestWorld t({level("Shooting", false)});
  t.start();
  t.frame();
  // With no source on the player, the sound is skipped but the projectile must still appear.
  t.callNow("Player", "Shooting.Shot");
  EXPECT_EQ(t.count("Bullet"), 1);
  EXPECT_TRUE(t.world().log().sounds.empty());
}

}  // namespace
}  // namespace horde::test
