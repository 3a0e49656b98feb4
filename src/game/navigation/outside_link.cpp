/*
 * Looks the link up in the application settings on each call and passes it to the world to open; a
 * missing or empty entry gives a warning and opens nothing.
 */
#include "game/navigation/outside_link.h"

#include <string>

#include "engine/class_registry.h"
#include "engine/world.h"

namespace horde {

void ChatLink::open() {
  const auto& settings = world().app().settings;
  auto it = settings.find(kLinkSetting);
  if (it == settings.end() || it->second.empty()) {
    world().warn(std::string("Discord: no \"") + kLinkSetting + "\" in data/settings.json");
    return;
  }
  world().openLink(it->second);
}

void ChatLink::describe(ClassBuilder<ChatLink>& b) {
  b.summary("opens the players' chat link (setting \"chatLink\") in the browser")
      .operation("DiscrodURL", &ChatLink::open);
}

}  // namespace horde
