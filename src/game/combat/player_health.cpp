/*
 * Integer health pools whose differences live in table rows. A hit goes through takeHit, which
 * subtracts and, at zero or below, has die walk the row's death steps in order. Healing goes
 * through setHealth or addHealth, and neither of them checks for death.
 */
#include "game/combat/player_health.h"

#include <algorithm>

#include "engine/class_registry.h"
#include "engine/world.h"
#include "game/progress/wrapping_int.h"

namespace horde {
namespace {

using enum DeathStep;

// SetHealth is unbounded for this row, and the cap comes with the next hit: 90 of 100 plus 30
// gives 120, then a hit of 5 gives 115, cut to 100.
const HealthPoolRow kHealth{
    .summary = "the player's health in a level: at zero the defeat scene, a death",
    .death = {DestroySelf, LoadDefeatScene, RaiseDeathEvent},
    .boundAfterHit = true,
    .deathEvent = &HealthEvents::updateDieCounter};
const HealthPoolRow kArrowHealth{
    .summary = "armoured target: at zero counted, and a zombie takes its place",
    .death = {RaiseDeathEvent, DestroySelf, SpawnReplacement},
    .boundAfterHit = true,
    .deathEvent = &ArrowHealthEvents::updateArmorCounter};
const HealthPoolRow kRows[] = {
    {.className = "HealthS",
     .summary = "health pool that removes its object at zero",
     .death = {DestroySelf},
     .boundOnSetHealth = true},
    {.className = "HealthDesert",
     .summary = "health pool that leads two scenes back at zero",
     .death = {LoadTwoScenesBack, DestroySelf},
     .boundOnSetHealth = true},
};

constexpr int kDefeatScene = 2;

}  // namespace

Health::Health() : HealthPool(kHealth) {}
ArrowHealth::ArrowHealth() : HealthPool(kArrowHealth) {}

std::span<const HealthPoolRow> HealthPool::rows() { return kRows; }

template <class T>
void HealthPool::describe(ClassBuilder<T>& b, const HealthPoolRow& row) {
  b.summary(row.summary)
      .field("health", &HealthPool::health)
      .field("maxHealth", &HealthPool::maxHealth)
      .operation("TakeHit", &HealthPool::takeHit)
      .operation("SetHealth", &HealthPool::setHealth);
  // Only a row whose death spawns a replacement registers the point and template, since no other
  // step reads them.
  if (std::find(row.death.begin(), row.death.end(), SpawnReplacement) != row.death.end())
    b.field("SpawnPos", &HealthPool::replacementPoint)
        .templateField("Zombie", &HealthPool::replacementTemplate);
}

// The template body lives in this source file, so the HealthPool version must be instantiated here
// for other files to link to it. The two calls below instantiate the versions for Health and
// ArrowHealth.
template void HealthPool::describe(ClassBuilder<HealthPool>& b, const HealthPoolRow& row);

void Health::describe(ClassBuilder<Health>& b) { HealthPool::describe(b, kHealth); }
void ArrowHealth::describe(ClassBuilder<ArrowHealth>& b) { HealthPool::describe(b, kArrowHealth); }

void HealthPool::takeHit(int32_t damage) {
  health = wrappingSub(health, damage);
  if (health <= 0) die();
  if (row_.boundAfterHit && health > maxHealth) health = maxHealth;
}

void HealthPool::setHealth(int32_t bonusHealth) {
  int32_t raised = wrappingAdd(health, bonusHealth);
  // Where bounded, 95 plus 10 of 100 gives 100, and a pool already above maxHealth is pulled down
  // to it.
  health = row_.boundOnSetHealth ? std::min(maxHealth, raised) : raised;
}

void HealthPool::addHealth(int32_t amount) { health = wrappingAdd(health, amount); }

void HealthPool::die() {
  // DestroySelf is only a request, so the steps listed after it still run.
  for (DeathStep step : row_.death) {
    switch (step) {
      case DestroySelf:
        destroySelf();
        break;
      case LoadDefeatScene:
        world().scenes().loadIndex(kDefeatScene);
        break;
      case LoadTwoScenesBack:
        world().scenes().loadIndex(world().scenes().activeIndex() - 2);
        break;
      case RaiseDeathEvent:
        if (row_.deathEvent) row_.deathEvent->raise(1);
        break;
      case SpawnReplacement:
        copyAt(replacementTemplate, replacementPoint);
        break;
    }
  }
}

}  // namespace horde
