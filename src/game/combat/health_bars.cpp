/*
 * Makes a slider follow a health pool. The row's member pointer selects which reference names the
 * pool, so one class serves bars bound to different pool classes. The first frame takes the scale
 * from maxHealth, and frame updates then copy only the current health.
 */
#include "game/combat/health_bars.h"

#include "engine/class_registry.h"

namespace horde {
namespace {

const HealthBarRow kRows[] = {
    {.className = "HPbar",
     .poolField = "playerHealth",
     .poolClass = "Health",
     .pool = &HealthBar::playerHealth},
    {.className = "HPbarDesert",
     .poolField = "playerHealth",
     .poolClass = "Health",
     .pool = &HealthBar::playerHealth},
    {.className = "HpBarArrow",
     .poolField = "playerHealthArrow",
     .poolClass = "ArrowHealth",
     .pool = &HealthBar::playerHealthArrow},
};

}  // namespace

std::span<const HealthBarRow> HealthBar::rows() { return kRows; }

void HealthBar::onFirstFrame() {
  if (HealthPool* p = pool()) setMaxHealth(p->maxHealth);
}

void HealthBar::onFrame() {
  if (HealthPool* p = pool()) setHealth(p->health);
}

void HealthBar::setMaxHealth(int32_t health) {
  if (Slider* s = slider.get()) {
    // Maximum and value get the same number, so the bar starts full: a pool at 40 of 100 shows 100
    // until onFrame writes 40.
    s->setMax(static_cast<float>(health));
    s->setValue(static_cast<float>(health));
  }
}

void HealthBar::setHealth(int32_t health) {
  if (Slider* s = slider.get()) s->setValue(static_cast<float>(health));
}

void HealthBar::describe(ClassBuilder<HealthBar>& b, const HealthBarRow& row) {
  b.summary(std::string("slider that follows the health of a ") + row.poolClass)
      .field("slider", &HealthBar::slider)
      .componentField(row.poolField, row.pool, row.poolClass)
      .operation("SetMaxHealth", &HealthBar::setMaxHealth)
      .operation("SetHealth", &HealthBar::setHealth);
}

}  // namespace horde
