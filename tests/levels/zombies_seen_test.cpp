// Every zombie a level places or releases comes into sight before a shot can
// reach it: followed through each level's sample script, no zombie is hurt
// or gone before its middle has been inside the window's view.
#include <gtest/gtest.h>

#ifdef HORDE_HAS_FRONTEND

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "content/input_script.h"
#include "frontend/screen_layout.h"
#include "game/combat/zombie_health.h"
#include "scripted_levels.h"
#include "support/game_level.h"
#include "support/row_name.h"

namespace horde::test {
namespace {

// What is remembered of one zombie between frames: `health` is the value at the last frame it was
// found, `seen` stays true once set, `reported` limits it to one failure, and `live` is worked out
// anew each frame.
struct Followed {
  std::string path;
  float health = 0;
  bool seen = false;
  bool reported = false;
  bool live = false;
};

class ZombiesSeen : public ::testing::TestWithParam<ScriptedLevel> {};

TEST_P(ZombiesSeen, NoZombieIsHitBeforeItComesIntoSight) {
  const ScriptedLevel& level = GetParam();
  GameLevel g(level.scene);
  ScriptPlayer script(
      readInputScript(std::filesystem::path(HORDE_SOURCE_DATA) / "samples" / level.script));
  // The generation tells a new object from an earlier one that held the same slot.
  std::map<std::tuple<uint32_t, uint32_t>, Followed> zombies;  // by object slot and generation
  int followed = 0;
  // Frame 0 looks at the level as loaded, before any input or step. A run that leaves for another
  // scene, as Poni's does, stops being followed.
  for (int frame = 0; frame <= level.frames && g.active() == level.scene; ++frame) {
    if (frame > 0) {
      script.queueFrame(frame, g.world().input());
      g.frame();
    }
    frontend::WorldView view = frontend::WorldView::of(g.world());
    for (auto& [id, z] : zombies) z.live = false;
    for (SceneObject* o : g.world().objects()) {
      if (!o->activeInHierarchy() || o->tag() != "Zombie") continue;
      const ZombieHealthKind* health = o->get<ZombieHealthKind>();
      if (!health) continue;
      // An existing entry is left untouched, so path and starting health are recorded only when
      // `fresh` is true.
      auto [it, fresh] = zombies.try_emplace({o->id().index, o->id().generation});
      Followed& z = it->second;
      z.live = true;
      if (fresh) {
        z.path = o->path();
        z.health = health->health;
        ++followed;
      }
      // Sight is settled before the health check below, so a zombie that enters the view and is
      // hit within the same frame passes.
      Vec2 at = view.toLogical(o->position().xy());
      if (at.x >= 0 && at.x <= frontend::kLogicalWidth && at.y >= 0 &&
          at.y <= frontend::kLogicalHeight)
        z.seen = true;
      if (health->health < z.health && !z.seen && !z.reported) {
        z.reported = true;
        ADD_FAILURE() << "frame " << frame << ": " << z.path << " is hit at (" << o->position().x
                      << ", " << o->position().y << ") before it was seen";
      }
      z.health = health->health;
    }
    // Entries still not live were not met in the loop above: destroyed, inactive, or no longer
    // tagged as a zombie.
    for (auto& [id, z] : zombies)
      if (!z.live && !z.seen && !z.reported) {
        z.reported = true;
        ADD_FAILURE() << "frame " << frame << ": " << z.path << " is gone before it was seen";
      }
    // Dropping them after the report keeps the map to present zombies; one that is reactivated
    // later starts again as unseen.
    for (auto it = zombies.begin(); it != zombies.end();)
      it = it->second.live ? std::next(it) : zombies.erase(it);
  }
  // Without this, a run that met no zombies would pass with nothing checked.
  EXPECT_GT(followed, 0) << "no zombie in the run";
}

INSTANTIATE_TEST_SUITE_P(Game, ZombiesSeen, ::testing::ValuesIn(kScriptedLevels), RowName());

}  // namespace
}  // namespace horde::test

#endif  // HORDE_HAS_FRONTEND
