// Health bars: HPbar, HPbarDesert and HpBarArrow, a slider that follows a
// pool. One implementation; the rows differ in the field that names the pool.
//   first frame: slider maximum and value = the pool's maxHealth (taken once)
//   every frame: slider value = the pool's health
// A pool that is gone leaves the bar at the last value it showed.
#pragma once

#include <cstdint>
#include <span>

#include "engine/behaviour.h"
#include "engine/handles.h"
#include "engine/ui.h"
#include "game/combat/player_health.h"

namespace horde {

class HealthBar;
template <class T>
class ClassBuilder;

struct HealthBarRow {
  const char* className;
  const char* poolField;                      // field name in level data
  const char* poolClass;                      // registered class of the pool
  ComponentRef<HealthPool> HealthBar::*pool;  // the member that names it
};

class HealthBar : public Behaviour {
 public:
  explicit HealthBar(const HealthBarRow& row) : row_(row) {}

  ComponentRef<Slider> slider;
  ComponentRef<HealthPool> playerHealth;       // HPbar, HPbarDesert: a Health
  ComponentRef<HealthPool> playerHealthArrow;  // HpBarArrow: an ArrowHealth

  void onFirstFrame() override;
  void onFrame() override;
  void setMaxHealth(int32_t health);
  void setHealth(int32_t health);

  static std::span<const HealthBarRow> rows();
  static void describe(ClassBuilder<HealthBar>& b, const HealthBarRow& row);

 private:
  HealthPool* pool() const { return (this->*row_.pool).get(); }
  const HealthBarRow& row_;
};

}  // namespace horde
