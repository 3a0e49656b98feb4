/*
 * Keeps a slider in step with a health pool that the row selects through a pointer to member. The
 * first frame sets the range, and later frames copy the current health; a missing pool or slider
 * turns the step into a no-op.
 */
#include "game/combat/health_bars.h"

#include "engine/class_registry.h"

namespace horde {
namespace {

// poolField and pool must describe the same member, since describe binds that name to that member.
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
  if (HealthPool* p = pool()) SetMaxHealth(p->maxHealth);
}

void HealthBar::onFrame() {
  if (HealthPool* p = pool()) SetHealth(p->health);
}

// Also fills the bar: with 80 it shows 80 of 80 until SetHealth next runs.
void HealthBar::SetMaxHealth(int32_t health) {
  if (Slider* s = slider.get()) {
    s->setMax(static_cast<float>(health));
    s->setValue(static_cast<float>(health));
  }
}

void HealthBar::SetHealth(int32_t health) {
  if (Slider* s = slider.get()) s->setValue(static_cast<float>(health));
}

void HealthBar::describe(ClassBuilder<HealthBar>& b, const HealthBarRow& row) {
  b.summary(std::string("slider that follows the health of a ") + row.poolClass)
      .field("slider", &HealthBar::slider)
      .componentField(row.poolField, row.pool, row.poolClass)
      .operation("SetMaxHealth", &HealthBar::SetMaxHealth)
      .operation("SetHealth", &HealthBar::SetHealth);
}

}  // namespace horde
