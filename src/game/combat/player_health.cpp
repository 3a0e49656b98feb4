#include "game/combat/player_health.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/class_registry.h"
#include "engine/world.h"
#include "game/progress/wrapping_int.h"

namespace horde {
namespace {

using enum DeathStep;

const HealthPoolRow kHealth{"Health",
                            "the player's health in a level: at zero the defeat scene, a death",
                            {DestroySelf, LoadDefeatScene, RaiseDeathEvent},
                            true,
                            false,
                            &HealthEvents::updateDieCounter};
const HealthPoolRow kArrowHealth{"ArrowHealth",
                                 "armoured target: at zero counted, and a zombie takes its place",
                                 {RaiseDeathEvent, DestroySelf, SpawnReplacement},
                                 true,
                                 false,
                                 &ArrowHealthEvents::updateArmorCounter};
const HealthPoolRow kHealthS{
    "HealthS", "health pool that removes its object at zero", {DestroySelf}, false, true, nullptr};
const HealthPoolRow kHealthDesert{"HealthDesert",
                                  "health pool that leads two scenes back at zero",
                                  {LoadTwoScenesBack, DestroySelf},
                                  false,
                                  true,
                                  nullptr};

constexpr int kDefeatScene = 2;

}  // namespace

Health::Health() : HealthPool(kHealth) {}
ArrowHealth::ArrowHealth() : HealthPool(kArrowHealth) {}

void HealthPool::TakeHit(int32_t damage) {
  health = wrappingSub(health, damage);
  if (health <= 0) die();
  if (row_.boundAfterHit && health > maxHealth) health = maxHealth;
}

void HealthPool::SetHealth(int32_t bonusHealth) {
  int32_t raised = wrappingAdd(health, bonusHealth);
  health = row_.boundOnSetHealth ? std::min(maxHealth, raised) : raised;
}

void HealthPool::addHealth(int32_t amount) { health = wrappingAdd(health, amount); }

void HealthPool::die() {
  for (DeathStep step : row_.death) {
    switch (step) {
      case DestroySelf:
        destroySelf();
        break;
      case LoadDefeatScene:
        world().scenes().LoadIndex(kDefeatScene);
        break;
      case LoadTwoScenesBack:
        world().scenes().LoadIndex(world().scenes().ActiveIndex() - 2);
        break;
      case RaiseDeathEvent:
        if (row_.deathEvent) row_.deathEvent->raise(1);
        break;
      case SpawnReplacement:
        copyAt(Zombie, SpawnPos);
        break;
    }
  }
}

namespace {

// Registers a row with the fields every pool has; returns the builder for more.
ClassBuilder<HealthPool> addPool(ClassRegistry& r, const HealthPoolRow& row,
                                 std::function<std::unique_ptr<HealthPool>()> make) {
  auto b = r.add<HealthPool>(row.className, std::move(make));
  b.summary(row.summary)
      .field("health", &HealthPool::health)
      .field("maxHealth", &HealthPool::maxHealth)
      .operation("TakeHit", &HealthPool::TakeHit)
      .operation("SetHealth", &HealthPool::SetHealth);
  return b;
}

}  // namespace

void registerPlayerHealth(ClassRegistry& r) {
  addPool(r, kHealth, [] { return std::make_unique<Health>(); });
  addPool(r, kArrowHealth, [] { return std::make_unique<ArrowHealth>(); })
      .field("SpawnPos", &HealthPool::SpawnPos)
      .templateField("Zombie", &HealthPool::Zombie);
  for (const HealthPoolRow* row : {&kHealthS, &kHealthDesert})
    addPool(r, *row, [row] { return std::make_unique<HealthPool>(*row); });
}

}  // namespace horde
