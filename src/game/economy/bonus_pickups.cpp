// What each kind of Bonus pickup does when the player touches it.
#include <array>
#include <string_view>

#include "engine/physics.h"
#include "engine/world.h"
#include "game/combat/player_health.h"
#include "game/economy/bonus.h"

namespace horde {
namespace {

// One kind of pickup. Its events are raised in this order: coins, then the
// same amount on the earned-coins statistic, then one level reward, then
// diamonds; an amount of 0 means that event is not raised at all. After the
// events the pickup removes itself, and a level reward then loads the scene
// `scenesBack` places earlier in the build order (0: no load).
struct PickupKind {
  std::string_view name;
  int32_t coins;
  int32_t rewards;
  int32_t diamonds;
  bool heals;  // adds collisionHeal to the touching object's Health
  int32_t scenesBack;
};

constexpr std::array<PickupKind, 12> kPickups{{
    {"coin", 1, 0, 0, false, 0},
    {"coinTwo", 2, 0, 0, false, 0},
    {"coinThree", 3, 0, 0, false, 0},
    {"coinFour", 6, 0, 0, false, 0},
    {"coinFive", 9, 0, 0, false, 0},
    {"Diamond", 0, 0, 1, false, 0},
    {"Health", 0, 0, 0, true, 0},
    {"Nagrada", 50, 1, 0, false, 6},
    {"Nagrada1", 100, 1, 0, false, 9},
    {"Nagrada2", 80, 1, 0, false, 10},
    {"Nagrada3", 0, 0, 0, false, 14},
    {"Nagrada4", 0, 0, 0, false, 1},
}};

const PickupKind* findKind(const std::string& name) {
  for (const PickupKind& k : kPickups)
    if (k.name == name) return &k;
  return nullptr;
}

}  // namespace

void Bonus::onTriggerBegin(Collider& other) {
  SceneObject& toucher = other.object();
  if (toucher.tag() != "Player") return;
  const PickupKind* kind = findKind(bonusName);
  if (!kind) return;
  if (kind->heals) {
    // The player's health pool; without one the pack stays where it is.
    auto* health = dynamic_cast<Health*>(toucher.findComponent("Health"));
    if (!health) return;
    health->SetHealth(collisionHeal);
  }
  if (kind->coins != 0) {
    updateCoinCounter.raise(kind->coins);
    updateStataCounter.raise(kind->coins);
  }
  if (kind->rewards != 0) updateMissCounter.raise(kind->rewards);
  if (kind->diamonds != 0) updateDiamondCounter.raise(kind->diamonds);
  destroySelf();
  if (kind->scenesBack != 0) {
    SceneLoader& scenes = world().scenes();
    scenes.LoadIndex(scenes.ActiveIndex() - kind->scenesBack);
  }
}

}  // namespace horde
