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
  int32_t coins = 0;
  int32_t rewards = 0;
  int32_t diamonds = 0;
  bool heals = false;  // adds collisionHeal to the touching object's Health
  int32_t scenesBack = 0;
};

constexpr std::array<PickupKind, 12> kPickups{{
    {.name = "coin", .coins = 1},
    {.name = "coinTwo", .coins = 2},
    {.name = "coinThree", .coins = 3},
    {.name = "coinFour", .coins = 6},
    {.name = "coinFive", .coins = 9},
    {.name = "Diamond", .diamonds = 1},
    {.name = "Health", .heals = true},
    {.name = "Nagrada", .coins = 50, .rewards = 1, .scenesBack = 6},
    {.name = "Nagrada1", .coins = 100, .rewards = 1, .scenesBack = 9},
    {.name = "Nagrada2", .coins = 80, .rewards = 1, .scenesBack = 10},
    {.name = "Nagrada3", .scenesBack = 14},
    {.name = "Nagrada4", .scenesBack = 1},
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
    health->setHealth(collisionHeal);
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
    scenes.loadIndex(scenes.activeIndex() - kind->scenesBack);
  }
}

}  // namespace horde
