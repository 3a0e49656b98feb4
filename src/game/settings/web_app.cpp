/*
 * Turns focus and pause notifications into one listener setting, passing volume and pause flag in
 * the same call so that they change together.
 */
#include "game/settings/web_app.h"

#include "engine/class_registry.h"
#include "engine/world.h"

namespace horde {

void WebApp::onFocus(bool hasFocus) { silence(!hasFocus); }

void WebApp::onPause(bool paused) { silence(paused); }

void WebApp::silence(bool silence) { world().setListener(silence ? 0.0f : 1.0f, silence); }

void WebApp::describe(ClassBuilder<WebApp>& b) {
  b.summary("pauses and mutes all sound while the game is in the background");
}

}  // namespace horde
