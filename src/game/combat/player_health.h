// The player's integer health pools: Health (the level's player), ArrowHealth
// (an armoured target that turns into a zombie), HealthS and HealthDesert.
// One implementation; each class is a row that says how its hits are bounded
// and what its death does, step by step.
//   TakeHit(damage):      health -= damage; at 0 or below run the death steps;
//                         then the row's bound (health at most maxHealth)
//   SetHealth(bonus):     health += bonus, bounded only where the row says so
// There is no dead flag: every hit that finds health at or below 0 before the
// object is gone runs the death again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/behaviour.h"
#include "engine/handles.h"
#include "game/progress/counter_event.h"
#include "game/progress/counter_events.h"

namespace horde {

template <class T>
class ClassBuilder;

enum class DeathStep {
  DestroySelf,        // request destruction of the pool's own object
  LoadDefeatScene,    // SceneLoader::loadIndex(2), an absolute index
  LoadTwoScenesBack,  // SceneLoader::loadIndex(active index - 2)
  RaiseDeathEvent,    // raise the row's counter event with 1
  SpawnReplacement,   // copy the replacement template at the replacement point
};

struct HealthPoolRow {
  const char* className = nullptr;  // nullptr: a class of its own registers the row
  const char* summary;
  std::vector<DeathStep> death;        // in order
  bool boundAfterHit = false;          // health capped at maxHealth after every hit
  bool boundOnSetHealth = false;       // SetHealth stops at maxHealth
  CounterEvent* deathEvent = nullptr;  // for RaiseDeathEvent
};

class HealthPool : public Behaviour {
 public:
  explicit HealthPool(const HealthPoolRow& row) : row_(row) {}

  int32_t health = 0;
  int32_t maxHealth = 0;
  // Used by rows whose death creates a replacement (ArrowHealth).
  ObjectRef replacementPoint;
  ObjectRef replacementTemplate;

  void takeHit(int32_t damage);
  void setHealth(int32_t bonusHealth);
  // Adds with no bound, as the heal sources and the health pickup do.
  void addHealth(int32_t amount);

  const HealthPoolRow& row() const { return row_; }
  // The pools that are rows only (HealthS, HealthDesert).
  static std::span<const HealthPoolRow> rows();
  // The fields of a pool of this row; T is the pool's registered C++ class.
  template <class T>
  static void describe(ClassBuilder<T>& b, const HealthPoolRow& row);

 private:
  void die();
  const HealthPoolRow& row_;
};

// The player's health in the levels; at zero the defeat scene and a death.
class Health final : public HealthPool, public HealthEvents {
 public:
  Health();
  static void describe(ClassBuilder<Health>& b);
};

// An armoured target; at zero it is counted and a zombie takes its place.
class ArrowHealth final : public HealthPool, public ArrowHealthEvents {
 public:
  ArrowHealth();
  static void describe(ClassBuilder<ArrowHealth>& b);
};

}  // namespace horde
