/*
 * Works out where the save button lies on a live pause menu's panel and picks its texts by
 * language. Nothing is stored between calls, so the rectangle follows the scene as it stands.
 */
#include "frontend/share_button.h"

#include <algorithm>

#include "game/navigation/pause_menu.h"

namespace horde::frontend {
namespace {

constexpr float kWidth = 300, kHeight = 36, kMargin = 10;

}  // namespace

std::optional<LogicalRect> shareButtonRect(const World& world, const WorldView& view) {
  for (SceneObject* o : world.objects()) {
    if (!o->activeInHierarchy()) continue;
    const auto* menu = dynamic_cast<const PauseMenu*>(o->findComponent("PauseMenu"));
    if (!menu || !menu->isLive()) continue;
    SceneObject* panel = menu->pauseMenu.get();
    if (!panel || !panel->activeInHierarchy()) continue;
    const Image* picture = panel->get<Image>();
    if (!picture) continue;
    LogicalRect r = controlRect(picture->rect, *panel, view);
    // Centred, with kMargin kept free at both sides: a panel 400 wide gives a width of 300 at
    // offset 50, one 200 wide gives 180 at offset 10.
    float w = std::min(kWidth, r.w - 2 * kMargin);
    return LogicalRect{r.x + (r.w - w) / 2, r.y + kMargin, w, kHeight};
  }
  return std::nullopt;
}

const char* shareButtonCaption(int language) {
  static constexpr const char* kCaptions[] = {"Сохранить запись", "Save the run", "Зберегти запис"};
  // An index outside 0 to 2 falls back to the first entry.
  return kCaptions[language >= 0 && language <= 2 ? language : 0];
}

const char* runSavedNotice(int language) {
  static constexpr const char* kNotices[] = {"Запись сохранена", "Run saved", "Запис збережено"};
  return kNotices[language >= 0 && language <= 2 ? language : 0];
}

}  // namespace horde::frontend
