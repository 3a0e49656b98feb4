// The pause panel's "save the run" button. The window draws it itself along
// the bottom of the scene's own pause panel (no scene object: the scene and
// its dump stay as they are) and takes the pointer, the focus ring's keys
// and the save key (kSaveRunKey) for it.
#pragma once

#include <optional>

#include "frontend/screen_layout.h"

namespace horde::frontend {

// The key that saves the run so far, in play and paused alike.
inline constexpr const char* kSaveRunKey = "F9";

// The button's rectangle while a pause menu shows its panel; none otherwise.
std::optional<LogicalRect> shareButtonRect(const World& world, const WorldView& view);

// The button's caption in the interface language (0 Russian, 1 English, 2 Ukrainian).
const char* shareButtonCaption(int language);
// What the window says once the run is saved, before the file's path or the link.
const char* runSavedNotice(int language);

}  // namespace horde::frontend
