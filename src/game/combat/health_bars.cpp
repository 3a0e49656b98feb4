#include "game/combat/health_bars.h"

#include "engine/class_registry.h"

namespace horde {
namespace {

const HealthBarRow kRows[] = {
    {"HPbar", "playerHealth", "Health", &HealthBar::playerHealth},
    {"HPbarDesert", "playerHealth", "Health", &HealthBar::playerHealth},
    {"HpBarArrow", "playerHealthArrow", "ArrowHealth", &HealthBar::playerHealthArrow},
};

}  // namespace

void HealthBar::onFirstFrame() {
  if (HealthPool* p = pool()) SetMaxHealth(p->maxHealth);
}

void HealthBar::onFrame() {
  if (HealthPool* p = pool()) SetHealth(p->health);
}

void HealthBar::SetMaxHealth(int32_t health) {
  if (Slider* s = slider.get()) {
    s->setMax(static_cast<float>(health));
    s->setValue(static_cast<float>(health));
  }
}

void HealthBar::SetHealth(int32_t health) {
  if (Slider* s = slider.get()) s->setValue(static_cast<float>(health));
}

void registerHealthBars(ClassRegistry& r) {
  for (const HealthBarRow& row : kRows)
    r.add<HealthBar>(row.className, [&row] { return std::make_unique<HealthBar>(row); })
        .summary(std::string("slider that follows the health of a ") + row.poolClass)
        .field("slider", &HealthBar::slider)
        .componentField(row.poolField, row.pool, row.poolClass)
        .operation("SetMaxHealth", &HealthBar::SetMaxHealth)
        .operation("SetHealth", &HealthBar::SetHealth);
}

}  // namespace horde
